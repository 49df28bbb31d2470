// The ranking at a size far past the game's crowd: reading, sorting and saving 10,000 entries (the
// stored text into a real preferences file), and building the leaderboard's rows for 100 entries from
// the game's own pop-up template. A framebuffer memcpy from the same run is the baseline.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/game.h"
#include "bench_support.h"
#include "contest/global_ranking.h"
#include "contest/pop_up_leaderboard.h"
#include "contest/ranking_text.h"
#include "platform/content/object_loader.h"
#include "platform/object/game_object.h"
#include "platform/object/world.h"
#include "platform/store/prefs.h"

namespace plumage {
namespace {

using namespace bench;

BenchContent tempContent("plumage-ranking-bench", "templates/ui/PopUpLeaderboard.json");

BENCHMARK(FrameMemcpyBaseline)->Name("BM_Baseline_Memcpy")->Unit(benchmark::kMicrosecond);

// `n` entries in no particular order, as growth leaves them.
std::string RankingText(int n) {
    std::vector<NameAndScore> list;
    list.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) list.push_back({(i * 7919) % 100000, "Rival " + std::to_string(i)});
    return FormatRanking(list);
}

void BM_RankingLoadSortSave10k(benchmark::State& state) {
    testing::TempFolder data("plumage-ranking-bench-data");
    ResetEngine();
    Prefs::Open(data.path());
    const std::string text = RankingText(10000);
    for (auto _ : state) {
        state.PauseTiming();
        World::Instance().Reset();
        GlobalRanking::ResetShared();
        Prefs::SetString("GlobalRankings", text);
        Prefs::Save();
        auto* go = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Ranking"));
        auto* ranking = go->AddComponent<GlobalRanking>();
        state.ResumeTiming();
        ranking->EnsureLoaded();  // parse, sort and one save of the whole text
        benchmark::DoNotOptimize(ranking->entries.data());
    }
    World::Instance().Reset();
    GlobalRanking::ResetShared();
    Prefs::Close();
}
BENCHMARK(BM_RankingLoadSortSave10k)->Unit(benchmark::kMillisecond);

void BM_LeaderboardBuild100(benchmark::State& state) {
    if (!PrepareContent(state, tempContent)) return;
    RegisterAllTypes();
    GlobalRanking::ResetShared();
    Prefs::DeleteAll();
    Prefs::SetString("GlobalRankings", RankingText(99));
    PopUpLeaderboard* board = nullptr;
    try {
        auto* go = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Ranking"));
        go->AddComponent<GlobalRanking>()->EnsureLoaded();
        auto* canvas = World::Instance().activeScene().AddRoot(std::make_unique<GameObject>("Canvas", true));
        GameObject* popUp = Instantiate(Templates::Get("ui/PopUpLeaderboard"), canvas);
        board = popUp->GetComponent<PopUpLeaderboard>();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    board->Prepare();
    for (auto _ : state) {
        board->InstantiateList();
        state.PauseTiming();
        World::Instance().FlushDestroyed();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(GlobalRanking::Instance()->entries.size());
    World::Instance().Reset();
    GlobalRanking::ResetShared();
}
BENCHMARK(BM_LeaderboardBuild100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plumage

BENCHMARK_MAIN();
