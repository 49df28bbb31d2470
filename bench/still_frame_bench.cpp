// A screen of N widgets (N the argument: 1,000, 10,000, 49,000) under one canvas, in panels of rows: a
// still frame (nothing changed) against the same screen's full repaint, and the cost per widget of each,
// which should not grow with N. Every fourth widget is a label, the rest coloured rectangles.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench_support.h"
#include "platform/frame/frame_renderer.h"
#include "platform/object/rect_transform.h"
#include "platform/object/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace plumage {
namespace {

using namespace bench;

constexpr int kPerRow = 10, kRowsPerPanel = 10;

GameObject* Box(GameObject* parent, const std::string& name, Rect r) {
    auto go = std::make_unique<GameObject>(name, true);
    auto& rt = static_cast<RectTransform&>(go->transform());
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition({r.x, r.y});
    rt.SetSizeDelta({r.width, r.height});
    return parent->AddChild(std::move(go));
}

// Panels of 10 rows of 10 widgets, laid over the screen in a grid that wraps (so they overlap at large N).
void BuildScreen(int widgets) {
    ResetEngine();
    Content::SetRoot(fs::path(PLUMAGE_BINARY_DIR) / "content");
    GameObject* canvas =
        World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Canvas", true));
    canvas->AddComponent<Canvas>();
    int made = 0;
    for (int p = 0; made < widgets; ++p) {
        const float px = float((p * 53) % 500), py = float((p * 97) % 940);
        GameObject* panel = Box(canvas, "Panel" + std::to_string(p), {px, py, 80, 84});
        for (int r = 0; r < kRowsPerPanel && made < widgets; ++r) {
            GameObject* row = Box(panel, "Row" + std::to_string(r), {0, float(r * 8), 80, 8});
            for (int i = 0; i < kPerRow && made < widgets; ++i, ++made) {
                GameObject* w = Box(row, "W" + std::to_string(i), {float(i * 8), 0, 7, 7});
                if (made % 4 == 3) {
                    auto* t = w->AddComponent<Text>();
                    t->SetText(std::to_string(made % 10));
                    t->SetFontSize(6);
                } else {
                    auto* img = w->AddComponent<Image>();
                    img->SetColor(Color(0.3f + 0.1f * float(i % 5), 0.4f, 0.2f + 0.05f * float(r), 1));
                }
            }
        }
    }
    FrameLoop::RunFrame(kFrame);
    FrameLoop::RunFrame(kFrame);
}

std::map<int, double> stillNs, repaintNs;

void Finish(benchmark::State& state, double ns, std::map<int, double>& into) {
    const int n = int(state.range(0));
    into[n] = ns;
    state.counters["ns_per_widget"] = ns / n;
    SetRatios(state, ns);
    World::Instance().Reset();
}

void BM_FullRepaint(benchmark::State& state) {
    BuildScreen(int(state.range(0)));
    auto start = Clock::now();
    // Recorded and composited from nothing: every widget drawn again.
    for (auto _ : state) {
        FrameRenderer::InvalidateRecording();
        FrameLoop::RunFrame(kFrame);
    }
    Finish(state, NsPerIteration(start, state), repaintNs);
}

void BM_StillFrame(benchmark::State& state) {
    BuildScreen(int(state.range(0)));
    auto start = Clock::now();
    for (auto _ : state) FrameLoop::RunFrame(kFrame);
    const double ns = NsPerIteration(start, state);
    if (FrameRenderer::lastDamage().any()) state.SkipWithError("the still frame composited something");
    Finish(state, ns, stillNs);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgName("widgets")->Arg(1000)->Arg(10000)->Arg(49000)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(FrameMemcpyBaseline)->Name("BM_Baseline_Memcpy")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaint)->Apply(Sizes);
BENCHMARK(BM_StillFrame)->Apply(Sizes);

}  // namespace
}  // namespace plumage

int main(int argc, char** argv) {
    using namespace plumage;
    bench::SummaryReporter reporter;
    if (!bench::RunGameFrameBenchmarks(argc, argv, reporter)) return 1;
    std::printf("\nsummary:");
    for (auto [n, still] : stillNs) {
        auto it = repaintNs.find(n);
        if (it == repaintNs.end() || it->second <= 0) continue;
        const double x = still / it->second;
        std::printf(
            " %d widgets: still %.2f us = %.5fx its repaint (target <= 0.1x: %s), %.3f ns per widget "
            "(repaint %.0f ns);",
            n, still / 1e3, x, x <= 0.1 ? "met" : "MISSED", still / n, it->second / n);
    }
    std::printf("\n");
    return 0;
}
