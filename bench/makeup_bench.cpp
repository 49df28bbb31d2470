// The make-up salon: opening a category (the list cleaned, its entries built with their lock badges)
// and a whole frame while categories fill one after another and the list's "show" animation runs,
// against pixman's full-frame OVER in the same run.
#include "bench_support.h"
#include "makeup/make_up_manager.h"
#include "makeup/make_up_pallete.h"

namespace plumage {
namespace {

using namespace bench;
using Kind = MakeUpManager::Kind;

BenchContent tempContent{"plumage-bench-makeup", "scenes/MakeUpSalon.json"};

void BM_Baseline_PixmanOver(benchmark::State& state) { FramePixmanBaseline(state); }
BENCHMARK(BM_Baseline_PixmanOver)->Unit(benchmark::kMicrosecond);

MakeUpManager* EnterSalon(benchmark::State& state) {
    if (!PrepareContent(state, tempContent) || !LoadAndSettle(state, "Splash", 2) ||
        !LoadAndSettle(state, "MakeUpSalon", 60))
        return nullptr;
    GameObject* go = World::Instance().Find("MakeUpManager");
    MakeUpManager* salon = go ? go->GetComponent<MakeUpManager>() : nullptr;
    if (!salon) state.SkipWithError("the salon has no MakeUpManager");
    return salon;
}

// The lipsticks: the longest palette with both coin and video badges.
void BM_OpenCategory(benchmark::State& state) {
    MakeUpManager* salon = EnterSalon(state);
    if (!salon) return;
    salon->OpenLipsCategory();
    for (int i = 0; i < 40 && salon->filling(); ++i) FrameLoop::RunFrame(kFrame);
    GameObject* list = salon->selectionList();
    const int expected = salon->lipstickPallete ? salon->lipstickPallete->size() : 0;
    if (!list || salon->shows() != Kind::Lipstick || expected < 8 || list->childCount() < expected) {
        state.SkipWithError("the lipstick list did not build");
        return;
    }
    auto start = Clock::now();
    for (auto _ : state) salon->RebuildList(Kind::Lipstick);
    state.counters["entries"] = list->childCount();
    state.counters["us"] = NsPerIteration(start, state) / 1e3;
    World::Instance().Reset();
}
BENCHMARK(BM_OpenCategory)->Unit(benchmark::kMicrosecond);

// Whole repainted frames while lipsticks and eye shadows take turns filling the list: each fill
// starts the scroll's "show" animation, and the next opener follows as soon as the list is built.
void BM_MakeUpFillFrame(benchmark::State& state) {
    MakeUpManager* salon = EnterSalon(state);
    if (!salon) return;
    bool lips = true;
    int opened = 0;
    auto start = Clock::now();
    for (auto _ : state) {
        if (!salon->filling()) {
            lips ? salon->OpenLipsCategory() : salon->OpenEyeShadowsCategory();
            lips = !lips;
            ++opened;
        }
        FrameRenderer::Invalidate();
        FrameLoop::RunFrame(kFrame);
    }
    SetRatios(state, NsPerIteration(start, state));
    state.counters["opened"] = opened;
    World::Instance().Reset();
}
BENCHMARK(BM_MakeUpFillFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plumage

int main(int argc, char** argv) {
    plumage::bench::SummaryReporter reporter;
    if (!plumage::bench::RunGameFrameBenchmarks(argc, argv, reporter)) return 1;
    const double pixman = reporter.Ns("BM_Baseline_PixmanOver");
    const double open = reporter.Ns("BM_OpenCategory");
    std::printf(
        "\nsummary: open the lipsticks %.0f us (target <= 2000 us: %s); %s\n", open / 1e3,
        open >= 0 && open <= 2e6 ? "met" : "MISSED",
        plumage::bench::Versus("make-up frame while filling", reporter.Ns("BM_MakeUpFillFrame"), pixman, 10)
            .c_str());
    return 0;
}
