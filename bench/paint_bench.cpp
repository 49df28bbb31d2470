// The make-up painting: combineTex on the face texture against a same-run copy of it, one brush stamp
// of radius 20 with its upload (drawing copy and mip texels under it), and frames of the make-up salon
// while the pointer rubs lipstick over her lips, against pixman's OVER of a full frame.
#include "bench_support.h"
#include "makeup/make_up_manager.h"
#include "makeup/makeup_textures.h"
#include "platform/content/assets.h"
#include "platform/frame/frame_renderer.h"
#include "platform/input/input.h"
#include "platform/object/world.h"
#include "platform/paint/lock_mask.h"
#include "platform/paint/paint_brush.h"
#include "platform/render/mip_chain.h"
#include "platform/render/texture.h"

namespace plumage {
namespace {

using namespace bench;

BenchContent tempContent("plumage-paint-bench", "scenes/MakeUpSalon.json");

// Returns null once the case has to stop, so callers only test the pointer and leave. A
// placeholder is turned into a skip, since timing one would measure some picture other than the
// requested art.
std::shared_ptr<Texture> Art(benchmark::State& state, const char* path) {
    if (!PrepareContent(state, tempContent)) return nullptr;
    auto t = Assets::Get<Texture>(path);
    if (t->isPlaceholder()) {
        state.SkipWithError((std::string("no texture ") + path).c_str());
        return nullptr;
    }
    return t;
}

void BM_Baseline_Memcpy(benchmark::State& state) { FrameMemcpyBaseline(state); }
BENCHMARK(BM_Baseline_Memcpy)->Unit(benchmark::kMicrosecond);

void BM_Baseline_PixmanOver(benchmark::State& state) { FramePixmanBaseline(state); }
BENCHMARK(BM_Baseline_PixmanOver)->Unit(benchmark::kMicrosecond);

// Its time is the divisor for the combineTex ratio printed by main, so both cases load the same
// face texture and both fetch it before their loops start.
void BM_FaceTextureCopy(benchmark::State& state) {
    auto face = Art(state, "heroine/face");
    if (!face) return;
    for (auto _ : state) benchmark::DoNotOptimize(face->WritableCopy());
}
BENCHMARK(BM_FaceTextureCopy)->Unit(benchmark::kMicrosecond);

void BM_CombineTexFacePaint(benchmark::State& state) {
    auto face = Art(state, "heroine/face");
    if (!face) return;
    auto design = Assets::Get<Texture>("heroine/makeup/face_paint_stars");
    auto mask = Assets::Get<Texture>("heroine/masks/face_paint");
    for (auto _ : state) benchmark::DoNotOptimize(CombineTex(face, design, mask));
}
BENCHMARK(BM_CombineTexFacePaint)->Unit(benchmark::kMicrosecond);

// A stamp of the face-paint brush (radius 20, a pattern, restricted) and its upload, at a new place
// each time over the cheek.
void BM_StampSize20WithUpload(benchmark::State& state) {
    auto face = Art(state, "heroine/face");
    if (!face) return;
    auto canvas = face->WritableCopy();
    std::string error;
    LockMask mask =
        LockMask::FromTexture(Assets::Get<Texture>("heroine/masks/face_paint").get(), 1024, 1024, error);
    PaintBrush brush;
    brush.width = brush.height = 20;
    // The pattern is combined once, ahead of the loop, so the stamp's time holds no CombineTex
    // work.
    brush.pattern = CombineTex(face, Assets::Get<Texture>("heroine/makeup/face_paint_stars"),
                               Assets::Get<Texture>("heroine/masks/face_paint"));
    brush.restrictedToMask = true;
    brush.mayPaintOnBlack = true;
    // Asking for the mips here keeps their first request out of the timed loop, which should show
    // only the cost of bringing them up to date after a stamp.
    TextureMips(canvas);
    int i = 0;
    for (auto _ : state) {
        // The centre stays within x 250..369 and y 400..489: stamp 0 lands on (250, 400), stamp 1
        // on (257, 413), and stamp 18 wraps to (256, 454). The pair of coordinates repeats only
        // after 360 stamps.
        const PixelRect r = StampBrush(*canvas, &mask, brush, 250 + (i * 7) % 120, 400 + (i * 13) % 90, 1);
        // Only the rectangle the stamp returned is applied, so the upload is timed for the brush's
        // area and not for the whole face.
        canvas->Apply(r);
        benchmark::DoNotOptimize(TextureMips(canvas).levelCount());
        ++i;
    }
}
BENCHMARK(BM_StampSize20WithUpload)->Unit(benchmark::kMicrosecond);

// The salon with a lipstick armed and the pointer rubbing across her lips every frame; without `rub`, the
// same frames with the pointer up (what painting adds to drawing her).
void SalonPainting(benchmark::State& state, bool repaintAll, bool rub = true) {
    if (!PrepareContent(state, tempContent) || !LoadAndSettle(state, "MakeUpSalon", 90)) return;
    GameObject* holder = World::Instance().Find("MakeUpManager");
    MakeUpManager* manager = holder ? holder->GetComponent<MakeUpManager>() : nullptr;
    if (!manager) {
        state.SkipWithError("the salon has no MakeUpManager");
        return;
    }
    manager->SetLipstick({0.78f, 0.16f, 0.35f, 1}, {});
    for (int i = 0; i < 30; ++i) FrameLoop::RunFrame(kFrame);
    // The press gets a frame of its own before the clock starts, so the timed frames contain only
    // moves of a pointer that is already down.
    if (rub) Input::Push({InputEvent::Kind::PointerDown, {288, 420}, {}});
    FrameLoop::RunFrame(kFrame);
    int i = 0;
    double damaged = 0;
    auto start = Clock::now();
    for (auto _ : state) {
        // Moves are pushed with the pointer up as well, so both variants carry the same input and
        // differ only in the press. The path stays within x 250..325 and y 410..429; step 7, for
        // example, is (251, 419).
        Input::Push(
            {InputEvent::Kind::PointerMove, {float(250 + (i * 11) % 76), float(410 + (i * 7) % 20)}, {}});
        // Must come before RunFrame to affect this iteration's frame; without it the frame
        // composites only what changed.
        if (repaintAll) FrameRenderer::Invalidate();
        FrameLoop::RunFrame(kFrame);
        damaged += double(FrameRenderer::lastDamage().pixels());
        ++i;
    }
    SetRatios(state, NsPerIteration(start, state));
    // Mean composited pixels per frame over the frame's area: 1 means every frame was redrawn
    // whole, 0.25 a quarter of it on average.
    state.counters["screen_share_composited"] =
        damaged / double(state.iterations()) / (double(kWidth) * kHeight);
    // The release is run through a frame while the salon still exists, so no held pointer carries
    // over into the next run.
    Input::Push({InputEvent::Kind::PointerUp, {288, 420}, {}});
    FrameLoop::RunFrame(kFrame);
    World::Instance().Reset();
}

void BM_MakeUpSalonPaintingFrame(benchmark::State& state) { SalonPainting(state, false); }
BENCHMARK(BM_MakeUpSalonPaintingFrame)->Unit(benchmark::kMicrosecond);

void BM_MakeUpSalonPaintingFrameFullRepaint(benchmark::State& state) { SalonPainting(state, true); }
BENCHMARK(BM_MakeUpSalonPaintingFrameFullRepaint)->Unit(benchmark::kMicrosecond);

void BM_MakeUpSalonFrameFullRepaintNotPainting(benchmark::State& state) { SalonPainting(state, true, false); }
BENCHMARK(BM_MakeUpSalonFrameFullRepaintNotPainting)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plumage

// Results are looked up by benchmark name, so the strings here must match the registered
// functions. A missed target only changes the printed text; the exit code is 1 only when the run
// itself fails.
int main(int argc, char** argv) {
    plumage::bench::SummaryReporter reporter;
    if (!plumage::bench::RunGameFrameBenchmarks(argc, argv, reporter)) return 1;
    const double copy = reporter.Ns("BM_FaceTextureCopy"), combine = reporter.Ns("BM_CombineTexFacePaint");
    const double stamp = reporter.Ns("BM_StampSize20WithUpload"),
                 pixman = reporter.Ns("BM_Baseline_PixmanOver");
    // Needs both times, and the check on copy also guards the division. A copy of 300 us and a
    // combine of 750 us print 2.50x, which meets the target.
    if (copy > 0 && combine > 0)
        std::printf("\nsummary: combineTex %.0f us = %.2fx the face copy (target <= 3x: %s)\n", combine / 1e3,
                    combine / copy, combine / copy <= 3 ? "met" : "MISSED");
    // Times are in nanoseconds, so 50e3 is the 50 us limit.
    if (stamp > 0)
        std::printf("stamp of radius 20 with upload %.1f us (target < 50 us: %s)\n", stamp / 1e3,
                    stamp < 50e3 ? "met" : "MISSED");
    std::printf("salon painting frame %s\n",
                plumage::bench::Versus("", reporter.Ns("BM_MakeUpSalonPaintingFrame"), pixman, 10).c_str());
    std::printf("salon painting frame, all repainted %s\n",
                plumage::bench::Versus("", reporter.Ns("BM_MakeUpSalonPaintingFrameFullRepaint"), pixman, 10)
                    .c_str());
    std::printf(
        "salon frame, all repainted, not painting %s\n",
        plumage::bench::Versus("", reporter.Ns("BM_MakeUpSalonFrameFullRepaintNotPainting"), pixman, 10)
            .c_str());
    return 0;
}
