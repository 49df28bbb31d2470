// The heroine drawn through her cached layer: the home frame, whole-screen repaint, while she only breathes
// (the layer resampled) and while her layer is drawn again every frame (a paint stamp on her face), each
// against the same run's pixman full-frame OVER; the layer's memory; and what the layer does to the
// picture, cached against direct, at rest and mid-breath, split into her interior, her outline (the pixels
// within two of an edge of her coverage) and the rest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "platform/animation/animator.h"
#include "platform/base/date_time.h"
#include "platform/frame/frame_renderer.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/object/world.h"
#include "platform/paint/paint_brush.h"
#include "platform/render/bitmap.h"
#include "platform/render/image_blitter.h"
#include "platform/render/material.h"
#include "platform/render/png.h"
#include "platform/store/prefs.h"
#include "platform/view/cached_group.h"
#include "platform/view/mesh_renderer.h"
#include "platform/view/skinned_mesh_renderer.h"

namespace plumage {
namespace {

using namespace bench;

BenchContent content("plumage-layer-bench", "scenes/HomeScene.json");

CachedGroup* Heroine() {
    GameObject* holder = World::Instance().FindPath("Stage/ChickHolder");
    return holder ? holder->GetComponent<CachedGroup>() : nullptr;
}

// The home screen as a player at rest sees it: today's gift claimed, so that its pop-up does not dim the
// screen and cover her; `gift` leaves it to open, as on the first run of a day.
bool LoadHome(benchmark::State& state, bool gift = false) {
    if (!PrepareContent(state, content)) return false;
    if (gift)
        Prefs::DeleteKey("DailyRewardClaimed");
    else
        Prefs::SetString("DailyRewardClaimed", FormatLocalDateTime(WallClock::Now()));
    if (!LoadAndSettle(state, "HomeScene", 60)) return false;
    if (!Heroine()) {
        state.SkipWithError("the home scene's heroine has no CachedGroup");
        return false;
    }
    return true;
}

void BM_Baseline_Memcpy(benchmark::State& state) { FrameMemcpyBaseline(state); }
BENCHMARK(BM_Baseline_Memcpy)->Unit(benchmark::kMicrosecond);
void BM_Baseline_PixmanOver(benchmark::State& state) { FramePixmanBaseline(state); }
BENCHMARK(BM_Baseline_PixmanOver)->Unit(benchmark::kMicrosecond);

GameObject* Body() {
    return World::Instance().FindPath(
        "Stage/ChickHolder/AnimationHolder/chick_dressUp/grp_CHICK_CTRL/grp_chickMesh/chick_body01");
}

// The ratios of a timed loop of layer frames and how much of the layer each redrew.
void EndLayerFrames(benchmark::State& state, Clock::time_point start, const CachedGroup& group,
                    uint64_t redrawsBefore) {
    SetRatios(state, NsPerIteration(start, state));
    state.counters["layer_redraws_per_frame"] =
        double(group.redraws() - redrawsBefore) / double(state.iterations());
    state.counters["layer_rows_redrawn"] = group.lastRedrawRows();
    state.counters["layer_rows"] = group.layer().height();
    World::Instance().Reset();
}

// She breathes, her blinks held back; nothing else changes: the layer is resampled every frame, drawn once.
void HomeFrameBreathing(benchmark::State& state, bool gift) {
    if (!LoadHome(state, gift)) return;
    if (Animator* blink = Body() ? Body()->GetComponent<Animator>() : nullptr) blink->SetEnabled(false);
    CachedGroup* group = Heroine();
    FrameLoop::RunFrame(kFrame);
    const uint64_t redraws = group->redraws();
    TimeFrameLoop(state);
    state.counters["layer_redraws_per_frame"] =
        double(group->redraws() - redraws) / double(state.iterations());
    state.counters["layer_MB"] = double(group->layerBytes()) / (1024 * 1024);
    World::Instance().Reset();
}
void BM_HomeFrameBreathing(benchmark::State& state) { HomeFrameBreathing(state, false); }
BENCHMARK(BM_HomeFrameBreathing)->Unit(benchmark::kMicrosecond);
// The same under the gift's pop-up: the whole screen dimmed, a panel over most of it.
void BM_HomeFrameBreathingGiftPopUp(benchmark::State& state) { HomeFrameBreathing(state, true); }
BENCHMARK(BM_HomeFrameBreathingGiftPopUp)->Unit(benchmark::kMicrosecond);

// A blink that never ends: her eyelids' blend shape moves every frame, so the layer is drawn again every
// frame, only the rows the eyelids cross unless `whole`.
void HomeFrameBlinking(benchmark::State& state, bool whole) {
    if (!LoadHome(state)) return;
    auto* body = Body() ? Body()->GetComponent<SkinnedMeshRenderer>() : nullptr;
    if (!body || body->blendShapeTargetCount() == 0) {
        state.SkipWithError("the heroine's body has no blend shapes");
        return;
    }
    if (Animator* blink = Body()->GetComponent<Animator>()) blink->SetEnabled(false);
    CachedGroup* group = Heroine();
    group->partialRedraw = !whole;
    FrameLoop::RunFrame(kFrame);
    const uint64_t redraws = group->redraws();
    int i = 0;
    auto start = Clock::now();
    for (auto _ : state) {
        body->SetBlendShapeWeight(0, float(i++ % 100));
        FrameRenderer::Invalidate();
        FrameLoop::RunFrame(kFrame);
    }
    EndLayerFrames(state, start, *group, redraws);
}
void BM_HomeFrameBlinking(benchmark::State& state) { HomeFrameBlinking(state, false); }
BENCHMARK(BM_HomeFrameBlinking)->Unit(benchmark::kMicrosecond);
void BM_HomeFrameBlinkingWholeRedraw(benchmark::State& state) { HomeFrameBlinking(state, true); }
BENCHMARK(BM_HomeFrameBlinkingWholeRedraw)->Unit(benchmark::kMicrosecond);

// The whole face texture applied every frame (one texel written, the premultiplied copy and mip chain made
// again in full): the layer is drawn again every frame.
void BM_HomeFrameLayerRedrawn(benchmark::State& state) {
    if (!LoadHome(state)) return;
    GameObject* body = Body();
    auto* renderer = body ? body->GetComponent<MeshRenderer>() : nullptr;
    Texture* face = renderer && !renderer->materials.empty() && renderer->materials[0]
                        ? renderer->materials[0]->mainTexture().get()
                        : nullptr;
    if (!face) {
        state.SkipWithError("the heroine's body has no face texture");
        return;
    }
    CachedGroup* group = Heroine();
    FrameLoop::RunFrame(kFrame);
    const uint64_t redraws = group->redraws();
    int i = 0;
    auto start = Clock::now();
    for (auto _ : state) {
        face->SetPixel(i % face->width(), face->height() / 2, Color(0.9f, 0.4f, 0.5f, 1));
        ++i;
        face->Apply();
        FrameRenderer::Invalidate();
        FrameLoop::RunFrame(kFrame);
    }
    EndLayerFrames(state, start, *group, redraws);
}
BENCHMARK(BM_HomeFrameLayerRedrawn)->Unit(benchmark::kMicrosecond);

// A paint stamp of radius 20 on her lips every frame, applied by its rectangle as the painter does: the
// face's drawing copies are renewed under it and her layer is drawn again where it shows.
void HomeFramePaintStamp(benchmark::State& state, bool repaintAll) {
    if (!LoadHome(state)) return;
    GameObject* body = Body();
    auto* renderer = body ? body->GetComponent<MeshRenderer>() : nullptr;
    Texture* face = renderer && !renderer->materials.empty() && renderer->materials[0]
                        ? renderer->materials[0]->mainTexture().get()
                        : nullptr;
    if (!face) {
        state.SkipWithError("the heroine's body has no face texture");
        return;
    }
    if (Animator* blink = body->GetComponent<Animator>()) blink->SetEnabled(false);
    PaintBrush brush;
    brush.width = brush.height = 20;
    brush.mayPaintOnBlack = true;
    CachedGroup* group = Heroine();
    FrameLoop::RunFrame(kFrame);
    const uint64_t redraws = group->redraws();
    int i = 0;
    auto start = Clock::now();
    for (auto _ : state) {
        brush.color = Color(0.9f, 0.3f + 0.01f * float(i % 40), 0.5f, 1);
        // Across the lips of the face layout, back and forth.
        const int x = 300 + (i * 7) % 100, y = 345 + (i * 3) % 40;
        face->Apply(StampBrush(*face, nullptr, brush, x, y, 1));
        ++i;
        if (repaintAll) FrameRenderer::Invalidate();
        FrameLoop::RunFrame(kFrame);
    }
    EndLayerFrames(state, start, *group, redraws);
}
void BM_HomeFramePaintStamp(benchmark::State& state) { HomeFramePaintStamp(state, true); }
BENCHMARK(BM_HomeFramePaintStamp)->Unit(benchmark::kMicrosecond);
// The same with only what changed composited: the frame as the game shows it.
void BM_HomeFramePaintStampDamageOnly(benchmark::State& state) { HomeFramePaintStamp(state, false); }
BENCHMARK(BM_HomeFramePaintStampDamageOnly)->Unit(benchmark::kMicrosecond);

// The resample alone: her layer at mid-breath onto a frame, the general bilinear row then OVER (0) against
// the one-pass rows of a scale near one (1).
void BM_LayerResample(benchmark::State& state) {
    if (!LoadHome(state)) return;
    FrameLoop::RunFrame(kFrame);
    const Bitmap layer = Heroine()->layer();
    const PixelRect at = Heroine()->layerRect();
    Bitmap frame(kWidth, kHeight);
    frame.Clear({0.8f, 0.7f, 0.9f, 1});
    ImageBlitter blitter(SimdKernels());
    blitter.nearOneRows = state.range(0) == 1;
    const Rect src{0, 0, float(layer.width()), float(layer.height())};
    const Rect dst{at.x - layer.width() * 0.003f, float(at.y), layer.width() * 1.006f,
                   layer.height() * 1.011f};
    const Affine map = Affine::RectToRect(src, dst);
    for (auto _ : state) {
        blitter.Draw(frame, {0, 0, kWidth, kHeight}, layer, src, map, {255, 255, 255, 255});
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["layer_px"] = double(layer.width()) * layer.height();
    World::Instance().Reset();
}
BENCHMARK(BM_LayerResample)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---- the picture

struct Difference {
    int interior = 0, outline = 0, outside = 0;  // largest channel difference in each region
    long outlinePixels = 0, interiorPixels = 0;  // pixels that differ at all
    long interiorOver2 = 0;                      // interior pixels more than 2 away
    int worstX = 0, worstY = 0;                  // where the interior differs most
};

// Regions from her coverage in the direct frame against the frame without her.
Difference Compare(const Bitmap& cached, const Bitmap& direct, const Bitmap& without) {
    const int w = direct.width(), h = direct.height();
    std::vector<uint8_t> covered(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            covered[size_t(y) * w + x] = direct.PixelAt(x, y) != without.PixelAt(x, y);
    Difference d;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba8 a = cached.PixelAt(x, y), b = direct.PixelAt(x, y);
            const int diff = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            bool any = false, all = true;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int xx = std::clamp(x + dx, 0, w - 1), yy = std::clamp(y + dy, 0, h - 1);
                    const bool c = covered[size_t(yy) * w + xx];
                    any = any || c, all = all && c;
                }
            if (all) {
                if (diff > d.interior) d.interior = diff, d.worstX = x, d.worstY = y;
                d.interiorPixels += diff > 0;
                d.interiorOver2 += diff > 2;
            } else if (any) {
                d.outline = std::max(d.outline, diff);
                d.outlinePixels += diff > 0;
            } else {
                d.outside = std::max(d.outside, diff);
            }
        }
    return d;
}

Bitmap Frame() {
    FrameRenderer::Invalidate();
    FrameRenderer::Render();
    return FrameRenderer::framebuffer();
}

void Print(const char* when, const Difference& d) {
    std::printf(
        "cached vs direct, %s: interior max %d (%ld px differ, %ld by more than 2, worst at %d,%d), "
        "outline max %d (%ld px), elsewhere max %d\n",
        when, d.interior, d.interiorPixels, d.interiorOver2, d.worstX, d.worstY, d.outline, d.outlinePixels,
        d.outside);
}

// Not timed: one pass that prints the differences.
void BM_LayerPictureDifference(benchmark::State& state) {
    if (!LoadHome(state)) return;
    World& world = World::Instance();
    GameObject* holder = world.FindPath("Stage/ChickHolder");
    GameObject* breathing = world.FindPath(
        "Stage/ChickHolder/AnimationHolder/chick_dressUp/grp_CHICK_CTRL/"
        "grp_chickMesh");
    if (!breathing) {
        state.SkipWithError("no grp_chickMesh");
        return;
    }
    std::vector<Animator*> animators;
    holder->GetComponentsInChildren<Animator>(animators);
    for (Animator* a : animators) a->SetEnabled(false);
    CachedGroup* group = Heroine();
    Difference rest, mid;
    for (auto _ : state) {
        breathing->transform().SetLocalScale({1, 1, 1});
        group->SetEnabled(true);
        group->Invalidate();  // drawn at rest, not resampled from the last breath
        const Bitmap cachedRest = Frame();
        breathing->transform().SetLocalScale({1.006f, 1.011f, 1});
        const Bitmap cachedMid = Frame();
        group->SetEnabled(false);
        const Bitmap directMid = Frame();
        breathing->transform().SetLocalScale({1, 1, 1});
        const Bitmap directRest = Frame();
        holder->SetActive(false);
        const Bitmap without = Frame();
        holder->SetActive(true);
        rest = Compare(cachedRest, directRest, without);
        mid = Compare(cachedMid, directMid, without);
        if (const char* dir = std::getenv("PLUMAGE_BENCH_SHOTS"); dir && *dir) {
            SavePng(std::string(dir) + "/layer_cached_mid.png", cachedMid);
            SavePng(std::string(dir) + "/layer_cached_rest.png", cachedRest);
            SavePng(std::string(dir) + "/layer_direct_rest.png", directRest);
            SavePng(std::string(dir) + "/layer_only.png", group->layer());
            SavePng(std::string(dir) + "/layer_direct_mid.png", directMid);
        }
    }
    state.counters["rest_interior_max"] = rest.interior;
    state.counters["rest_outline_max"] = rest.outline;
    state.counters["mid_interior_max"] = mid.interior;
    state.counters["mid_outline_max"] = mid.outline;
    static bool printed = false;
    if (!printed) {
        printed = true;
        Print("at rest", rest);
        Print("mid-breath (layer drawn at rest, scaled 1.006 x 1.011)", mid);
    }
    World::Instance().Reset();
}
BENCHMARK(BM_LayerPictureDifference)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plumage

int main(int argc, char** argv) {
    plumage::bench::SummaryReporter reporter;
    if (!plumage::bench::RunGameFrameBenchmarks(argc, argv, reporter)) return 1;
    const double pixman = reporter.Ns("BM_Baseline_PixmanOver");
    std::printf(
        "\nsummary: %s; %s\n",
        plumage::bench::Versus("home, breathing", reporter.Ns("BM_HomeFrameBreathing"), pixman, 1.5).c_str(),
        plumage::bench::Versus("home, blinking", reporter.Ns("BM_HomeFrameBlinking"), pixman, 8).c_str());
    std::printf(
        "home, breathing, under the gift's pop-up %s\n",
        plumage::bench::Versus("", reporter.Ns("BM_HomeFrameBreathingGiftPopUp"), pixman, 1.5).c_str());
    std::printf(
        "home, blinking, whole layer redrawn %s\n",
        plumage::bench::Versus("", reporter.Ns("BM_HomeFrameBlinkingWholeRedraw"), pixman, 8).c_str());
    std::printf("home, whole face texture applied every frame %s\n",
                plumage::bench::Versus("", reporter.Ns("BM_HomeFrameLayerRedrawn"), pixman, 8).c_str());
    std::printf("home, paint stamp every frame %s\n",
                plumage::bench::Versus("", reporter.Ns("BM_HomeFramePaintStamp"), pixman, 8).c_str());
    std::printf(
        "home, paint stamp every frame, changes only %s\n",
        plumage::bench::Versus("", reporter.Ns("BM_HomeFramePaintStampDamageOnly"), pixman, 8).c_str());
    return 0;
}
