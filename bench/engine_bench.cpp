// Engine core: loading and starting a 500-object scene, and a frame of 1,000 behaviours with
// 1,000 parked routines, next to a framebuffer memcpy from the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "bench_support.h"
#include "platform/base/log.h"
#include "platform/base/time.h"
#include "platform/content/content.h"
#include "platform/content/document_cache.h"
#include "platform/content/scenes.h"
#include "platform/loop/frame_loop.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/routine.h"
#include "platform/object/scene.h"
#include "platform/object/transform.h"
#include "platform/object/world.h"

namespace plumage {
namespace {

using namespace bench;

// Times the engine without drawing: loading and starting a generated JSON scene, and running
// frames over a world of spinning objects built in code. Benchmarks run in the order they are
// registered, so the memcpy baseline comes first and leaves memcpyNs for the ratios of the later
// ones. They share the process-wide world, routines and content root, which is why a benchmark
// resets the engine before it builds its world and again after its timing. The reporter keeps the
// times, and main turns them into one summary line with targets.
constexpr const char* kScene500 = "BenchScene500";

// Shared by both load benchmarks and their repeated calls: the folder is made on the first Make
// and lives until the program ends.
BenchContent content500("plumage-engine-bench", "templates");

// 500 objects: a canvas, panels with a layout, rows (a nine-slice entry and a button whose target
// graphic and click target are "@" references) and the rows' icons, labels, prices and marks.
Json Scene500() {
    static const char* kIcons[] = {"sprite:ui/icon_dress", "sprite:ui/icon_hair", "sprite:ui/icon_makeup",
                                   "sprite:ui/icon_photo"};
    // Starts at 1 for the canvas and goes up with each object added. A full panel is 1 + 7 * (1 +
    // 6) = 50 objects, so nine panels bring the count to 451; the tenth stops at 500, its last row
    // lacking the final leaf.
    int count = 1;
    Json panels = Json::array();
    for (int p = 0; count < 500; ++p) {
        const std::string panelName = "Panel" + std::to_string(p);
        ++count;
        Json rows = Json::array();
        for (int r = 0; r < 7 && count < 500; ++r) {
            const std::string rowName = "Row" + std::to_string(r);
            // Absolute path from the root object down. It has to match the names and nesting built
            // below, or the button's references would point at nothing.
            const std::string rowPath = "@Canvas/" + panelName + "/" + rowName;
            ++count;
            Json leaves = Json::array();
            // Drops a leaf once the count has reached 500, so the order of the calls below decides
            // which leaves a cut-off row keeps.
            auto leaf = [&](Json j) {
                if (count < 500) {
                    leaves.push_back(std::move(j));
                    ++count;
                }
            };
            // Comes first because the row's button names it as its target graphic; the last row
            // starts at count 495 and so still gets its icon.
            leaf({{"name", "Icon"},
                  {"rect", RectJson({0, 0.5f}, {60, 0}, {96, 96})},
                  {"components",
                   {{{"type", "Image"},
                     {"sprite", kIcons[(p + r) % 4]},
                     {"preserveAspect", true},
                     {"raycastTarget", false}}}}});
            leaf({{"name", "Label"},
                  {"rect", RectJson({0.5f, 0.5f}, {0, 12}, {260, 40})},
                  {"components",
                   {{{"type", "Text"},
                     {"text", "Item " + std::to_string(p * 7 + r)},
                     {"fontSize", 26},
                     {"color", "#5B2A5E"}}}}});
            leaf({{"name", "Price"},
                  {"rect", RectJson({0.5f, 0.5f}, {0, -24}, {200, 32})},
                  {"components", {{{"type", "Text"}, {"text", "120"}, {"fontSize", 22}}}}});
            leaf({{"name", "Coin"},
                  {"rect", RectJson({1, 0.5f}, {-60, 0}, {48, 48})},
                  {"components",
                   {{{"type", "Image"}, {"sprite", "sprite:ui/coin"}, {"preserveAspect", true}}}}});
            leaf({{"name", "Selected"},
                  {"active", r == 0},
                  {"rect", RectJson({1, 1}, {-20, -20}, {40, 40})},
                  {"components", {{{"type", "Image"}, {"sprite", "sprite:ui/selection_mark"}}}}});
            // Active in rows 2 and 5 of a panel. Inactive objects count towards the 500 as well.
            leaf({{"name", "Lock"},
                  {"active", r % 3 == 2},
                  {"rect", RectJson({0, 1}, {20, -20}, {40, 40})},
                  {"components", {{{"type", "Image"}, {"sprite", "sprite:ui/lock_coins"}}}}});
            rows.push_back(
                {{"name", rowName},
                 {"rect", {{"size", {500, 120}}}},
                 {"components",
                  {{{"type", "Image"}, {"sprite", "sprite:ui/list_entry"}},
                   {{"type", "Button"},
                    {"targetGraphic", rowPath + "/Icon"},
                    {"onClick",
                     {{{"target", rowPath}, {"call", "Button.SetInteractable"}, {"arg", true}}}}}}},
                 {"children", std::move(leaves)}});
        }
        panels.push_back({{"name", panelName},
                          {"rect", {{"fill", true}}},
                          {"components",
                           {{{"type", "Image"}, {"sprite", "sprite:ui/panel"}},
                            {{"type", "VerticalLayoutGroup"},
                             {"spacing", 8},
                             {"paddingTop", 16},
                             {"paddingLeft", 16},
                             {"paddingRight", 16}}}},
                          {"children", std::move(rows)}});
    }
    Json canvas = {{"name", "Canvas"},
                   {"rect", Json::object()},
                   {"components", {{{"type", "Canvas"}}}},
                   {"children", std::move(panels)}};
    // The whole scene hangs under a single root, which LoadScene500 relies on when it counts from
    // the first root.
    return Json{{"roots", {std::move(canvas)}}};
}

// Counts the object itself and its descendants, whether they are active or not.
int CountObjects(const GameObject& go) {
    int n = 1;
    for (const auto& c : go.children()) n += CountObjects(*c);
    return n;
}

void ClearWorld() { ResetEngine(); }

// Registered before the others so that memcpyNs is set when they compute their ratios. The name
// has to match the one main looks up.
BENCHMARK(FrameMemcpyBaseline)->Name("BM_Baseline_Memcpy");

// Scenes::Load + ApplyPending + one frame (Awake, OnEnable, Start). Tearing the previous copy down
// is left out of the figure. A scene file is parsed once per run; `firstRead` forgets the parsed file
// before every load, the cost of a scene's first visit.
void LoadScene500(benchmark::State& state, bool firstRead) {
    std::string error;
    const fs::path& root = content500.Make(error);
    // The folder must exist before the scene is written, since WriteScene writes below the root
    // that Make has set.
    if (root.empty() || !content500.WriteScene(kScene500, Scene500(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Content::SetRoot(root);
    ClearWorld();
    try {
        Scenes::Load(kScene500);
    } catch (const std::exception& e) {
        error = std::string("the bench scene does not load: ") + e.what();
        state.SkipWithError(error.c_str());
        return;
    }
    // This first load is outside the timing. It shows that the scene loads and lets the objects
    // and behaviours be counted before the loop.
    Scenes::ApplyPending();
    FrameLoop::RunFrame(kFrame);
    const int objects = CountObjects(*World::Instance().activeScene().roots().front());
    const double behaviours = double(World::Instance().liveBehaviours().size());
    // A scene of another size would give a figure that does not belong to the 500-object target,
    // so the benchmark is skipped.
    if (objects != 500) {
        error = "the bench scene has " + std::to_string(objects) + " objects, not 500";
        state.SkipWithError(error.c_str());
        return;
    }
    // Summed by hand around the three calls, because NsPerIteration would include the teardown
    // between PauseTiming and ResumeTiming in the ratio.
    double timedNs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        Scenes::Load(kScene500);
        Scenes::ApplyPending();
        FrameLoop::RunFrame(kFrame);
        timedNs += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        state.PauseTiming();
        // An empty scene takes the loaded one's place while the clock is paused, so the next timed
        // load does not pay for destroying 500 objects.
        World::Instance().InstallScene(std::make_unique<Scene>(""));
        Log::Clear();
        // With the cache emptied, the next load has to read and parse the file again.
        if (firstRead) DocumentCache::Clear();
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
    state.counters["live_behaviours"] = behaviours;
    SetRatios(state, state.iterations() ? timedNs / double(state.iterations()) : 0);
    ClearWorld();
}
void BM_LoadScene500(benchmark::State& state) { LoadScene500(state, false); }
BENCHMARK(BM_LoadScene500)->Unit(benchmark::kMillisecond);
void BM_LoadScene500FirstRead(benchmark::State& state) { LoadScene500(state, true); }
BENCHMARK(BM_LoadScene500FirstRead)->Unit(benchmark::kMillisecond);

// Spins its transform a little every Update and keeps one routine parked: even ones sleep on a
// long Seconds wait, odd ones come back every frame.
class BenchSpinner : public Behaviour {
   public:
    static constexpr const char* kTypeName = "BenchSpinner";
    // Has to be set before the first frame, as Start picks the routine by its parity.
    int index = 0;
    // Resumes of the Tick routine; stays 0 for even indexes.
    long long ticks = 0;

    void Start() override { StartRoutine(index % 2 == 0 ? Sleep() : Tick()); }
    void Update() override {
        // At 1/60 s a frame this is 1.5 degrees, a full turn in 240 frames. The wrap below keeps
        // the angle under 360.
        angle_ += 90.0f * Time::deltaTime;
        if (angle_ >= 360.0f) angle_ -= 360.0f;
        Transform& t = transform();
        t.SetLocalEulerAngles({t.localEulerAngles().x, t.localEulerAngles().y, angle_});
        // 0.0174533 converts degrees to radians, so x swings between -10 and 10; y and z are kept.
        t.SetLocalPosition({10.0f * std::sin(angle_ * 0.0174533f), t.localPosition().y, t.localPosition().z});
    }

   private:
    // 1000 s are 60000 frames of 1/60 s. The endless loop starts a new wait if a run lasts longer,
    // so the routine never ends and the count holds.
    Routine Sleep() {
        for (;;) co_await Wait::Seconds(1000);
    }
    Routine Tick() {
        for (;;) {
            // Waits before it counts, so the pass that starts the routine adds no tick.
            co_await Wait::NextFrame();
            ++ticks;
        }
    }
    float angle_ = 0;
};

// One frame without drawing: 1,000 Updates and 1,000 routines (500 sleeping, 500 due every frame).
void BM_Frame1000Behaviours1000Routines(benchmark::State& state) {
    ClearWorld();
    auto scene = std::make_unique<Scene>("BenchBehaviours");
    // Borrowed pointers: the scene owns the objects, so these may be read only until ClearWorld
    // drops it.
    std::vector<BenchSpinner*> spinners;
    for (int g = 0; g < 10; ++g) {
        auto group = std::make_unique<GameObject>("Group" + std::to_string(g));
        for (int i = 0; i < 100; ++i) {
            auto go = std::make_unique<GameObject>("Spinner" + std::to_string(i));
            auto* s = go->AddComponent<BenchSpinner>();
            // Indexes run from 0 to 999 across the ten groups, which gives 500 sleeping and 500
            // ticking routines.
            s->index = g * 100 + i;
            spinners.push_back(s);
            group->AddChild(std::move(go));
        }
        scene->AddRoot(std::move(group));
    }
    World::Instance().InstallScene(std::move(scene));
    FrameLoop::RunFrame(kFrame);  // Start: the routines park
    FrameLoop::RunFrame(kFrame);
    // The groups carry no behaviour of their own, so both counts must be exactly 1,000.
    if (Routines::Count() != 1000 || World::Instance().liveBehaviours().size() != 1000) {
        state.SkipWithError("the bench world did not come up with 1,000 behaviours and 1,000 routines");
        ClearWorld();
        return;
    }
    // Spinner 1 has an odd index and so ticks; an even one would stay at 0 and prove nothing.
    const long long ticksBefore = spinners[1]->ticks;
    auto start = Clock::now();
    for (auto _ : state) FrameLoop::RunFrame(kFrame);
    const double ns = NsPerIteration(start, state);
    // One tick is due per frame: 5000 iterations must raise the counter by exactly 5000. A lost or
    // doubled resume, or a routine that ended, voids the figure.
    if (spinners[1]->ticks - ticksBefore != int64_t(state.iterations()) || Routines::Count() != 1000)
        state.SkipWithError("the routines did not run once a frame");
    SetRatios(state, ns);
    ClearWorld();
}
BENCHMARK(BM_Frame1000Behaviours1000Routines)->Unit(benchmark::kMicrosecond);

// Negative is the reporter's mark for a benchmark that did not run. With a unit of 1e6, 3512000 ns
// reads "3.512 ms".
std::string Figure(double ns, double unit, const char* unitName) {
    if (ns < 0) return "not run";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f %s", ns / unit, unitName);
    return buf;
}

}  // namespace
}  // namespace plumage

int main(int argc, char** argv) {
    plumage::bench::SummaryReporter reporter;
    // Only the types are registered, not the UI frame hooks that the whole-frame programs install.
    if (!plumage::bench::RunBenchmarks(argc, argv, reporter, [] { plumage::RegisterAllTypes(); })) return 1;

    const double mem = reporter.Ns("BM_Baseline_Memcpy");
    const double load = reporter.Ns("BM_LoadScene500");
    const double firstLoad = reporter.Ns("BM_LoadScene500FirstRead");
    const double frame = reporter.Ns("BM_Frame1000Behaviours1000Routines");
    // Empty when either figure is missing, so the summary leaves the ratio out. A load of 3000000
    // ns against a memcpy of 200000 ns gives " (15.0x memcpy)".
    auto ratio = [mem](double ns) {
        if (mem <= 0 || ns < 0) return std::string();
        char buf[48];
        std::snprintf(buf, sizeof buf, " (%.1fx memcpy)", ns / mem);
        return std::string(buf);
    };
    // The limits are in nanoseconds: 4e6 is 4 ms and 2e5 is 200 us. A figure exactly on its limit
    // counts as missed, and one that did not run gets no verdict.
    std::cout << "\nsummary: memcpy " << plumage::Figure(mem, 1e3, "us") << "; load+start 500 objects "
              << plumage::Figure(load, 1e6, "ms") << ratio(load) << ", target < 4 ms"
              << (load >= 0 ? (load < 4e6 ? " (met)" : " (MISSED)") : "") << " (first read of the file "
              << plumage::Figure(firstLoad, 1e6, "ms") << ratio(firstLoad) << ")"
              << "; frame 1000 behaviours + 1000 routines " << plumage::Figure(frame, 1e3, "us")
              << ratio(frame) << ", target < 200 us"
              << (frame >= 0 ? (frame < 2e5 ? " (met)" : " (MISSED)") : "") << "\n";
    return 0;
}
