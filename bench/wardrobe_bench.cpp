// The dress-up salon: opening a category (the old list destroyed, the new one built from its
// template) and a whole frame with the heroine, the list and the category bar, against pixman's
// full-frame OVER in the same run.
#include "bench_support.h"
#include "wardrobe/dress_up_manager.h"

namespace plumage {
namespace {

using namespace bench;

BenchContent tempContent{"plumage-bench-wardrobe", "scenes/DressUp.json"};

void BM_Baseline_PixmanOver(benchmark::State& state) { FramePixmanBaseline(state); }
BENCHMARK(BM_Baseline_PixmanOver)->Unit(benchmark::kMicrosecond);

bool EnterSalon(benchmark::State& state) {
    if (!PrepareContent(state, tempContent) || !LoadAndSettle(state, "Splash", 2) ||
        !LoadAndSettle(state, "DressUp", 60))
        return false;
    if (!DressUpManager::Instance) {
        state.SkipWithError("the salon has no DressUpManager");
        return false;
    }
    return true;
}

// One category opened: the list cleaned and twenty entries built (the opener's animation wait aside).
void BM_OpenCategory(benchmark::State& state) {
    if (!EnterSalon(state)) return;
    DressUpManager& salon = *DressUpManager::Instance;
    salon.OpenShirtsCategory();
    for (int i = 0; i < 40; ++i) FrameLoop::RunFrame(kFrame);
    ChoiceList& list = salon.list();
    if (list.count() < 18) {
        state.SkipWithError("the shirts list did not build");
        return;
    }
    auto category = salon.shirtsCategoryData;
    // Twenty entries: the shirts with two more appended for the run.
    category->items.push_back(category->items[0]);
    category->items.push_back(category->items[1]);
    auto start = Clock::now();
    for (auto _ : state) {
        ChoiceList& l = list;
        l.CleanScroll();
        l.DeselectChoices();
        ChoiceList::Setup s;
        s.category = category;
        s.change = [](DressUpItemRef) {};
        s.video = [](int) { return AdsManager::Callback(); };
        s.coins = [](int) { return AdsManager::Callback(); };
        s.messagePrefix = "Unlock item for ";
        l.Build(std::move(s));
    }
    state.counters["entries"] = list.count();
    state.counters["us"] = NsPerIteration(start, state) / 1e3;
    category->items.resize(category->items.size() - 2);
    World::Instance().Reset();
}
BENCHMARK(BM_OpenCategory)->Unit(benchmark::kMicrosecond);

// A whole repainted frame of the salon with the dresses open.
void BM_DressUpFrame(benchmark::State& state) {
    if (!EnterSalon(state)) return;
    DressUpManager::Instance->OpenDressesCategory();
    for (int i = 0; i < 60; ++i) FrameLoop::RunFrame(kFrame);
    TimeFrameLoop(state);
    World::Instance().Reset();
}
BENCHMARK(BM_DressUpFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plumage

int main(int argc, char** argv) {
    plumage::bench::SummaryReporter reporter;
    if (!plumage::bench::RunGameFrameBenchmarks(argc, argv, reporter)) return 1;
    const double pixman = reporter.Ns("BM_Baseline_PixmanOver");
    const double open = reporter.Ns("BM_OpenCategory");
    std::printf("\nsummary: open a category (20 entries) %.0f us (target <= 2000 us: %s); %s\n", open / 1e3,
                open >= 0 && open <= 2e6 ? "met" : "MISSED",
                plumage::bench::Versus("dress-up frame", reporter.Ns("BM_DressUpFrame"), pixman, 10).c_str());
    return 0;
}
