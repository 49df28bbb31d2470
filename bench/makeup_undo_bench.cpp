// The make-up salon's undo, mirror and zoom: undoing and redoing one blush stroke, the memory of thirty
// strokes kept, and a whole frame of the salon zoomed in 2.5 times, against pixman's full-frame OVER in
// the same run.
#include "bench_support.h"
#include "makeup/make_up_manager.h"
#include "makeup/make_up_undo.h"
#include "makeup/mirror_brush.h"
#include "makeup/salon_zoom.h"
#include "makeup/stroke_history.h"
#include "platform/input/input.h"

namespace plumage {
namespace {

using namespace bench;

BenchContent tempContent{"plumage-bench-makeup-undo", "scenes/MakeUpSalon.json"};
double historyMb = -1;  // for the summary

void BM_Baseline_PixmanOver(benchmark::State& state) { FramePixmanBaseline(state); }
BENCHMARK(BM_Baseline_PixmanOver)->Unit(benchmark::kMicrosecond);

GameObject* EnterSalon(benchmark::State& state) {
    if (!PrepareContent(state, tempContent) || !LoadAndSettle(state, "Splash", 2) ||
        !LoadAndSettle(state, "MakeUpSalon", 60))
        return nullptr;
    GameObject* go = World::Instance().Find("MakeUpManager");
    if (!go || !go->GetComponent<MakeUpManager>() || !go->GetComponent<MakeUpUndo>()) {
        state.SkipWithError("the salon has no MakeUpManager with its undo");
        return nullptr;
    }
    // A blush on the pointer's own ray, mirrored: each stroke paints both cheeks.
    go->GetComponent<MakeUpManager>()->SetBlush({0.78f, 0.2f, 0.45f, 0.7f}, {});
    if (auto* mirror = go->GetComponent<MirrorBrush>()) mirror->SetOn(true);
    return go;
}

// A stroke as a player rubs a cheek: some 60 px across it over a dozen frames.
void Stroke(Vector2 from) {
    const Vector2 to = from + Vector2{60, 14};
    Input::Push({InputEvent::Kind::PointerDown, from, {}});
    FrameLoop::RunFrame(kFrame);
    for (int i = 1; i <= 12; ++i) {
        Input::Push({InputEvent::Kind::PointerMove, from + (to - from) * (float(i) / 12), {}});
        FrameLoop::RunFrame(kFrame);
    }
    Input::Push({InputEvent::Kind::PointerUp, to, {}});
    FrameLoop::RunFrame(kFrame);
}

// One undo or one redo of a mirrored stroke (the two take turns).
void BM_UndoRedoStroke(benchmark::State& state) {
    GameObject* go = EnterSalon(state);
    if (!go) return;
    auto* undo = go->GetComponent<MakeUpUndo>();
    Stroke({150, 480});
    if (undo->history().undoCount() != 1) {
        state.SkipWithError("the stroke was not kept");
        return;
    }
    bool back = true;
    auto start = Clock::now();
    for (auto _ : state) {
        back ? undo->Undo() : undo->Redo();
        back = !back;
    }
    state.counters["us"] = NsPerIteration(start, state) / 1e3;
    World::Instance().Reset();
}
BENCHMARK(BM_UndoRedoStroke)->Unit(benchmark::kMicrosecond);

// Thirty mirrored strokes across the cheeks, then what the history holds.
void BM_HistoryOfThirtyStrokes(benchmark::State& state) {
    double mb = 0;
    for (auto _ : state) {
        GameObject* go = EnterSalon(state);
        if (!go) return;
        for (int i = 0; i < 30; ++i) Stroke({140.0f + float(i % 4) * 8, 470.0f + float(i % 5) * 6});
        const StrokeHistory& history = go->GetComponent<MakeUpUndo>()->history();
        if (history.undoCount() != 30) {
            state.SkipWithError("not every stroke was kept");
            return;
        }
        mb = double(history.bytes()) / (1 << 20);
        World::Instance().Reset();
    }
    state.counters["MB"] = mb;
    historyMb = mb;
}
BENCHMARK(BM_HistoryOfThirtyStrokes)->Unit(benchmark::kMillisecond)->Iterations(1);

// Whole repainted frames of the salon at 2.5 times, her face filling the screen.
void BM_ZoomedSalonFrame(benchmark::State& state) {
    GameObject* go = EnterSalon(state);
    if (!go) return;
    auto* zoom = go->GetComponent<SalonZoom>();
    if (!zoom) {
        state.SkipWithError("the salon has no zoom");
        return;
    }
    zoom->ZoomAbout({288, 530}, 2.5f);
    TimeFrameLoop(state);
    World::Instance().Reset();
}
BENCHMARK(BM_ZoomedSalonFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plumage

int main(int argc, char** argv) {
    plumage::bench::SummaryReporter reporter;
    if (!plumage::bench::RunGameFrameBenchmarks(argc, argv, reporter)) return 1;
    const double pixman = reporter.Ns("BM_Baseline_PixmanOver");
    const double step = reporter.Ns("BM_UndoRedoStroke");
    const double mb = plumage::historyMb;
    std::printf(
        "\nsummary: undo or redo of a stroke %.1f us (target < 1000 us: %s); thirty strokes kept in %.2f MB "
        "(target < 8 MB: %s); %s\n",
        step / 1e3, step >= 0 && step < 1e6 ? "met" : "MISSED", mb, mb >= 0 && mb < 8 ? "met" : "MISSED",
        plumage::bench::Versus("zoomed salon frame", reporter.Ns("BM_ZoomedSalonFrame"), pixman, 10).c_str());
    return 0;
}
