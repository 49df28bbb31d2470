// Engine core: loading and starting a 500-object scene, and a frame of 1,000 behaviours with
// 1,000 parked routines, next to a framebuffer memcpy from the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/game.h"
#include "platform/component.h"
#include "platform/content.h"
#include "platform/frame_loop.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace plumage {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr size_t kFramebufferBytes = size_t(576) * 1024 * 4;
constexpr const char* kScene500 = "BenchScene500";

double memcpyNs = 0;  // last measured framebuffer copy, for the x_memcpy counters

double NsPerIteration(Clock::time_point start, const benchmark::State& state) {
    double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    return state.iterations() > 0 ? ns / double(state.iterations()) : 0;
}

void SetRatio(benchmark::State& state, double ns) {
    if (memcpyNs > 0) state.counters["x_memcpy"] = ns / memcpyNs;
}

// A content folder of links into the built content, plus the scenes written by this program.
class BenchContent {
   public:
    ~BenchContent() {
        std::error_code ec;
        if (!root_.empty()) fs::remove_all(root_, ec);
    }
    // Empty with `error` set when the built content is missing or the folder cannot be made.
    const fs::path& Make(std::string& error) {
        if (!root_.empty()) return root_;
        const fs::path built = fs::path(PLUMAGE_BINARY_DIR) / "content";
        if (!fs::exists(built / "art/ui/panel.png") || !fs::exists(built / "templates")) {
            error = "no built content under " + built.string() + " (build the targets content and art)";
            return root_;
        }
        std::string pattern = (fs::temp_directory_path() / "plumage-engine-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a temporary folder";
            return root_;
        }
        fs::path root = pattern;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(built)) {
            const std::string name = entry.path().filename().string();
            if (name == "CMakeFiles" || name == "cmake_install.cmake" || name == "scenes") continue;
            fs::create_symlink(entry.path(), root / name, ec);
        }
        fs::create_directory(root / "scenes", ec);
        if (fs::exists(built / "scenes"))
            for (const auto& entry : fs::directory_iterator(built / "scenes"))
                fs::create_symlink(entry.path(), root / "scenes" / entry.path().filename(), ec);
        if (ec) {
            error = "cannot fill " + root.string() + ": " + ec.message();
            fs::remove_all(root, ec);
            return root_;
        }
        root_ = root;
        return root_;
    }
    bool WriteScene(const std::string& name, const Json& doc, std::string& error) const {
        std::ofstream out(root_ / "scenes" / (name + ".json"));
        out << doc.dump(1);
        if (!out) error = "cannot write scene " + name;
        return static_cast<bool>(out);
    }

   private:
    fs::path root_;
};

BenchContent& Content500() {
    static BenchContent content;
    return content;
}

Json RectJson(std::initializer_list<float> anchor, std::initializer_list<float> pos,
              std::initializer_list<float> size) {
    return Json{{"anchor", Json(anchor)}, {"pos", Json(pos)}, {"size", Json(size)}};
}

// 500 objects: a canvas, panels with a layout, rows (a nine-slice entry and a button whose target
// graphic and click target are "@" references) and the rows' icons, labels, prices and marks.
Json Scene500() {
    static const char* kIcons[] = {"sprite:ui/icon_dress", "sprite:ui/icon_hair", "sprite:ui/icon_makeup",
                                   "sprite:ui/icon_photo"};
    int count = 1;
    Json panels = Json::array();
    for (int p = 0; count < 500; ++p) {
        const std::string panelName = "Panel" + std::to_string(p);
        ++count;
        Json rows = Json::array();
        for (int r = 0; r < 7 && count < 500; ++r) {
            const std::string rowName = "Row" + std::to_string(r);
            const std::string rowPath = "@Canvas/" + panelName + "/" + rowName;
            ++count;
            Json leaves = Json::array();
            auto leaf = [&](Json j) {
                if (count < 500) {
                    leaves.push_back(std::move(j));
                    ++count;
                }
            };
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
    return Json{{"roots", {std::move(canvas)}}};
}

int CountObjects(const GameObject& go) {
    int n = 1;
    for (const auto& c : go.children()) n += CountObjects(*c);
    return n;
}

void ClearWorld() {
    World::Instance().Reset();
    Scenes::Reset();
    FrameLoop::Reset();
    Log::Clear();
}

void BM_Baseline_Memcpy(benchmark::State& state) {
    std::vector<char> from(kFramebufferBytes, 1), to(kFramebufferBytes);
    auto start = Clock::now();
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kFramebufferBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    memcpyNs = NsPerIteration(start, state);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFramebufferBytes));
}
BENCHMARK(BM_Baseline_Memcpy);

// Scenes::Load + ApplyPending + one frame (Awake, OnEnable, Start). Tearing the previous copy down
// is left out of the figure.
void BM_LoadScene500(benchmark::State& state) {
    std::string error;
    const fs::path& root = Content500().Make(error);
    if (root.empty() || !Content500().WriteScene(kScene500, Scene500(), error)) {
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
    Scenes::ApplyPending();
    FrameLoop::RunFrame(kFrame);
    const int objects = CountObjects(*World::Instance().activeScene().roots().front());
    const double behaviours = double(World::Instance().liveBehaviours().size());
    if (objects != 500) {
        error = "the bench scene has " + std::to_string(objects) + " objects, not 500";
        state.SkipWithError(error.c_str());
        return;
    }
    double timedNs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        Scenes::Load(kScene500);
        Scenes::ApplyPending();
        FrameLoop::RunFrame(kFrame);
        timedNs += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        state.PauseTiming();
        World::Instance().InstallScene(std::make_unique<Scene>(""));
        Log::Clear();
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
    state.counters["live_behaviours"] = behaviours;
    SetRatio(state, state.iterations() ? timedNs / double(state.iterations()) : 0);
    ClearWorld();
}
BENCHMARK(BM_LoadScene500)->Unit(benchmark::kMillisecond);

// Spins its transform a little every Update and keeps one routine parked: even ones sleep on a
// long Seconds wait, odd ones come back every frame.
class BenchSpinner : public Behaviour {
   public:
    const char* TypeName() const override { return "BenchSpinner"; }
    int index = 0;
    long long ticks = 0;

    void Start() override { StartRoutine(index % 2 == 0 ? Sleep() : Tick()); }
    void Update() override {
        angle_ += 90.0f * Time::deltaTime;
        if (angle_ >= 360.0f) angle_ -= 360.0f;
        Transform& t = transform();
        t.localEulerAngles.z = angle_;
        t.localPosition.x = 10.0f * std::sin(angle_ * 0.0174533f);
    }

   private:
    Routine Sleep() {
        for (;;) co_await Wait::Seconds(1000);
    }
    Routine Tick() {
        for (;;) {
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
    std::vector<BenchSpinner*> spinners;
    for (int g = 0; g < 10; ++g) {
        auto group = std::make_unique<GameObject>("Group" + std::to_string(g));
        for (int i = 0; i < 100; ++i) {
            auto go = std::make_unique<GameObject>("Spinner" + std::to_string(i));
            auto* s = go->AddComponent<BenchSpinner>();
            s->index = g * 100 + i;
            spinners.push_back(s);
            group->AddChild(std::move(go));
        }
        scene->AddRoot(std::move(group));
    }
    World::Instance().InstallScene(std::move(scene));
    FrameLoop::RunFrame(kFrame);  // Start: the routines park
    FrameLoop::RunFrame(kFrame);
    if (Routines::Count() != 1000 || World::Instance().liveBehaviours().size() != 1000) {
        state.SkipWithError("the bench world did not come up with 1,000 behaviours and 1,000 routines");
        ClearWorld();
        return;
    }
    const long long ticksBefore = spinners[1]->ticks;
    auto start = Clock::now();
    for (auto _ : state) FrameLoop::RunFrame(kFrame);
    const double ns = NsPerIteration(start, state);
    if (spinners[1]->ticks - ticksBefore != int64_t(state.iterations()) || Routines::Count() != 1000)
        state.SkipWithError("the routines did not run once a frame");
    SetRatio(state, ns);
    ClearWorld();
}
BENCHMARK(BM_Frame1000Behaviours1000Routines)->Unit(benchmark::kMicrosecond);

// Prints as the console does and keeps each benchmark's median (or mean) real time for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
   public:
    // Colours only on a terminal, as the library's own console output does.
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const double ns = r.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            const std::string& name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name == "median") medians_[name] = ns;
            } else {
                sums_[name] += ns;
                counts_[name] += 1;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Median over repetitions when there were some, else the mean; negative when it did not run.
    double Ns(const std::string& name) const {
        if (auto it = medians_.find(name); it != medians_.end()) return it->second;
        if (auto it = sums_.find(name); it != sums_.end()) return it->second / counts_.at(name);
        return -1;
    }

   private:
    std::map<std::string, double> medians_, sums_, counts_;
};

std::string Figure(double ns, double unit, const char* unitName) {
    if (ns < 0) return "not run";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f %s", ns / unit, unitName);
    return buf;
}

}  // namespace
}  // namespace plumage

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    plumage::RegisterAllTypes();
    plumage::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double mem = reporter.Ns("BM_Baseline_Memcpy");
    const double load = reporter.Ns("BM_LoadScene500");
    const double frame = reporter.Ns("BM_Frame1000Behaviours1000Routines");
    auto ratio = [mem](double ns) {
        if (mem <= 0 || ns < 0) return std::string();
        char buf[48];
        std::snprintf(buf, sizeof buf, " (%.1fx memcpy)", ns / mem);
        return std::string(buf);
    };
    std::cout << "\nsummary: memcpy " << plumage::Figure(mem, 1e3, "us") << "; load+start 500 objects "
              << plumage::Figure(load, 1e6, "ms") << ratio(load) << ", target < 5 ms"
              << (load >= 0 ? (load < 5e6 ? " (met)" : " (MISSED)") : "")
              << "; frame 1000 behaviours + 1000 routines " << plumage::Figure(frame, 1e3, "us")
              << ratio(frame) << ", target < 200 us"
              << (frame >= 0 ? (frame < 2e5 ? " (met)" : " (MISSED)") : "") << "\n";
    return 0;
}
