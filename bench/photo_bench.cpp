// The photo shoot's speed against same-run baselines: the four filters of a chosen photo against a memcpy
// of it, and the grey and sepia passes by the scalar route and the vector route.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "bench_support.h"
#include "photo/color_filter.h"
#include "photo/filter_rows.h"
#include "photo/gray_scale_filter.h"
#include "photo/photo_shooting_manager.h"
#include "photo/sepia_filter.h"
#include "platform/object/world.h"
#include "platform/ui/button.h"

namespace plumage {
namespace {

using namespace bench;

// Times the photo shoot's work at three levels: raw filter passes over a synthetic picture, single
// captures, and whole frames of the live scene. The pixel benchmarks work on copies of one
// generated photo and need no game content, while the scene benchmarks go through EnterShoot,
// which loads the shoot and hands back its manager. Each result is registered under its function's
// name, and main looks those names up after the run to print ratios against baselines measured in
// the same process.
constexpr size_t kPhotoPixels = size_t(kWidth) * kHeight;

// A photo-like picture: smooth gradients with noise, opaque.
std::shared_ptr<Texture> Photo() {
    auto t = std::make_shared<Texture>(kWidth, kHeight);
    // The fixed seed gives every call the same pixels, so benchmarks and repeated runs work on
    // identical input.
    std::mt19937 rng(3);
    uint8_t* p = t->data();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x, p += 4) {
            p[0] = uint8_t((x * 255 / kWidth + rng() % 16) & 255);
            p[1] = uint8_t((y * 255 / kHeight + rng() % 16) & 255);
            // The mask wraps rather than clamps: at x + y = 1598 the gradient alone is 266, which
            // is stored as 10 before noise.
            p[2] = uint8_t(((x + y) / 6 + rng() % 16) & 255);
            p[3] = 255;
        }
    t->Apply();
    return t;
}

void BM_Baseline_Memcpy(benchmark::State& state) {
    auto src = Photo(), dst = Photo();
    memcpyNs = TimeMemcpy(state, dst->data(), src->data());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFramebufferBytes));
}
// Registered first, so in the default order memcpyNs is set before the later benchmarks run.
BENCHMARK(BM_Baseline_Memcpy);

// All four filters of the photo shoot, each on its own copy as the filter menu makes them.
void BM_FourFilters(benchmark::State& state) {
    auto photo = Photo();
    std::shared_ptr<Texture> copies[4];
    for (auto& c : copies) c = std::make_shared<Texture>(*photo);
    ColorFilter blue(0, 0, 0.12f), warm(0.07f, -0.07f, -0.08f);
    GrayScaleFilter grey;
    SepiaFilter sepia;
    Filter* filters[4] = {&blue, &grey, &sepia, &warm};
    auto start = Clock::now();
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i) {
            // Filters change their copy in place, so each one is refilled first; otherwise later
            // iterations would filter already filtered pixels. The refill stays off the clock,
            // leaving one iteration as the sum of four filter runs.
            state.PauseTiming();
            std::memcpy(copies[i]->data(), photo->data(), kPhotoPixels * 4);
            state.ResumeTiming();
            filters[i]->Execute(copies[i]);
        }
        benchmark::ClobberMemory();
    }
    (void)start;
}
BENCHMARK(BM_FourFilters)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One pass of a formula over the photo by each route: 0 scalar, 1 vectors.
void BM_Pass(benchmark::State& state) {
    // The first argument picks the formula, 0 for grey and 1 for sepia; the second picks the
    // route.
    const auto f = state.range(0) == 0 ? FilterRows::Formula::GreyAverage : FilterRows::Formula::Sepia;
    const int route = int(state.range(1));
    auto photo = Photo();
    Texture work(*photo);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(work.data(), photo->data(), kPhotoPixels * 4);
        state.ResumeTiming();
        if (route == 0) FilterRows::Scalar(f, work.data(), kPhotoPixels, 4);
        if (route == 1) FilterRows::Simd(f, work.data(), kPhotoPixels);
        benchmark::ClobberMemory();
    }
}
// The product yields four runs; 1/0, for example, is sepia by the scalar route.
BENCHMARK(BM_Pass)
    ->ArgNames({"sepia", "route"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_Baseline_PixmanOver(benchmark::State& state) { FramePixmanBaseline(state); }
BENCHMARK(BM_Baseline_PixmanOver)->Unit(benchmark::kMicrosecond);

BenchContent shootContent("plumage-photo-bench", "scenes/PhotoShootingScene.json");

// Returns null when content, scene or manager is unavailable, so callers must leave before their
// timing loop. Content has to be prepared before the scene can load, hence the order of the
// short-circuited test.
PhotoShootingManager* EnterShoot(benchmark::State& state) {
    if (!PrepareContent(state, shootContent) || !LoadAndSettle(state, "PhotoShootingScene", 40))
        return nullptr;
    GameObject* go = World::Instance().Find("PhotoShoot");
    auto* m = go ? go->GetComponent<PhotoShootingManager>() : nullptr;
    if (!m) state.SkipWithError("the photo shoot has no PhotoShootingManager");
    return m;
}

// A whole frame of the shoot, as the capture's yardstick.
void BM_ShootFrame(benchmark::State& state) {
    if (!EnterShoot(state)) return;
    TimeFrameLoop(state);
}
BENCHMARK(BM_ShootFrame)->Unit(benchmark::kMicrosecond);

// One capture: the camera rendered into a texture and the photo area read back.
void BM_Capture(benchmark::State& state) {
    PhotoShootingManager* m = EnterShoot(state);
    if (!m) return;
    auto start = Clock::now();
    for (auto _ : state) {
        // Resetting the count keeps captures from accumulating across iterations.
        m->picturesTaken = 0;
        m->TakePhoto();
        // No frame runs inside this loop, so LateUpdate is called by hand after TakePhoto.
        m->LateUpdate();
    }
    SetRatios(state, NsPerIteration(start, state));
}
BENCHMARK(BM_Capture)->Unit(benchmark::kMicrosecond);

// A frame of the sticker stage with eight stickers on the chosen photo.
void BM_StickerStageFrame(benchmark::State& state) {
    PhotoShootingManager* m = EnterShoot(state);
    if (!m) return;
    // Setup follows the player's path: four photos, a selection, then the sticker menu, with
    // untimed frames between the steps.
    for (int i = 0; i < 4; ++i) m->TakePhoto(), m->LateUpdate();
    for (int i = 0; i < 70; ++i) FrameLoop::RunFrame(kFrame);
    m->SelectPhoto(1);
    for (int i = 0; i < 60; ++i) FrameLoop::RunFrame(kFrame);
    m->OpenStickersMenu();
    FrameLoop::RunFrame(kFrame);
    GameObject* content = World::Instance().FindPath("Canvas/AnimationHolder/Stickers/Content");
    int placed = 0;
    // Child i of the content is paired with stickers[i], so the two must keep the same order.
    // Locked stickers are passed over, and a missing content object leaves placed at 0, which ends
    // in the error below.
    for (int i = 0; content && i < content->childCount() && placed < 8; ++i)
        if (m->stickerData && !m->stickerData->stickers[size_t(i)].locked) {
            content->GetChild(i)->GetComponent<Button>()->onClick.Invoke();
            ++placed;
        }
    if (placed < 8) return state.SkipWithError("fewer than eight unlocked stickers");
    for (int i = 0; i < 10; ++i) FrameLoop::RunFrame(kFrame);
    TimeFrameLoop(state);
}
BENCHMARK(BM_StickerStageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plumage

int main(int argc, char** argv) {
    plumage::bench::SummaryReporter reporter;
    if (!plumage::bench::RunGameFrameBenchmarks(argc, argv, reporter)) return 1;
    // A ratio is printed only if both timings are positive, which also avoids dividing by zero.
    // With 200 us for memcpy and 1100 us for the filters it shows 5.50x and "met"; the verdict
    // uses the unrounded ratio, so 6.004 prints as 6.00x yet "MISSED".
    const double mem = reporter.Ns("BM_Baseline_Memcpy"), four = reporter.Ns("BM_FourFilters");
    if (mem > 0 && four > 0)
        std::printf(
            "\nsummary: photo memcpy %.0f us; four filters %.0f us = %.2fx memcpy (target <= 6x: %s)\n",
            mem / 1e3, four / 1e3, four / mem, four / mem <= 6 ? "met" : "MISSED");
    const double frame = reporter.Ns("BM_ShootFrame"), capture = reporter.Ns("BM_Capture");
    if (frame > 0 && capture > 0)
        std::printf("capture %.0f us = %.2fx the shoot's frame of %.0f us (target <= 3x: %s)\n",
                    capture / 1e3, capture / frame, frame / 1e3, capture / frame <= 3 ? "met" : "MISSED");
    std::printf("%s\n",
                plumage::bench::Versus("sticker stage, eight stickers", reporter.Ns("BM_StickerStageFrame"),
                                       reporter.Ns("BM_Baseline_PixmanOver"), 10)
                    .c_str());
    // A missed target only shows in the text; the exit code stays 0.
    return 0;
}
