// What the bench programs share: same-run baselines (a framebuffer memcpy and pixman's OVER of a
// full translucent frame) and the ratio counters against them, a temporary content folder, scenes
// loaded and their frames timed, and a console reporter that keeps each benchmark's time for a
// closing summary line. Header only: every bench/*.cpp is its own program.
#pragma once
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/game.h"
#include "platform/content/content.h"
#include "platform/content/scenes.h"
#include "platform/content/type_info.h"
#include "platform/frame/frame_renderer.h"
#include "platform/frame/ui_frame.h"
#include "platform/loop/frame_loop.h"
#include "platform/render/bitmap.h"
#include "support/engine_support.h"

namespace plumage::bench {

using plumage::testing::ResetEngine;
using plumage::testing::TempFolder;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 576, kHeight = 1024;
constexpr size_t kFramebufferBytes = size_t(kWidth) * kHeight * 4;
constexpr float kFrame = 1.0f / 60.0f;  // the delta time of a frame at 60 fps

// Per-iteration times of the baselines measured last in this run, for the ratio counters.
inline double memcpyNs = 0, pixmanNs = 0;

inline double NsPerIteration(Clock::time_point start, const benchmark::State& state) {
    double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    return state.iterations() > 0 ? ns / double(state.iterations()) : 0;
}

// x_memcpy and x_pixman for a figure of `ns`, each once its baseline has run.
inline void SetRatios(benchmark::State& state, double ns) {
    if (memcpyNs > 0) state.counters["x_memcpy"] = ns / memcpyNs;
    if (pixmanNs > 0) state.counters["x_pixman"] = ns / pixmanNs;
}

// Translucent everywhere (alpha 64..191), so neither pixman nor the compositor can take an
// all-opaque or all-clear shortcut.
inline Bitmap TranslucentFrame() {
    std::mt19937 rng(1);
    Bitmap b(kWidth, kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i) {
        uint32_t a = 64 + rng() % 128;
        b.data()[i] = PackPixel(
            {uint8_t(rng() % (a + 1)), uint8_t(rng() % (a + 1)), uint8_t(rng() % (a + 1)), uint8_t(a)});
    }
    return b;
}

inline Bitmap OpaqueFrame() {
    Bitmap b(kWidth, kHeight);
    b.Clear(Color(0.9f, 0.8f, 0.85f, 1));
    return b;
}

// Copies kFramebufferBytes from `src` to `dst` every iteration; the ns per iteration.
inline double TimeMemcpy(benchmark::State& state, void* dst, const void* src) {
    auto start = Clock::now();
    for (auto _ : state) {
        std::memcpy(dst, src, kFramebufferBytes);
        benchmark::DoNotOptimize(dst);
        benchmark::ClobberMemory();
    }
    return NsPerIteration(start, state);
}

// A translucent frame copied over an opaque one.
inline double TimeFrameMemcpy(benchmark::State& state) {
    Bitmap src = TranslucentFrame(), dst = OpaqueFrame();
    return TimeMemcpy(state, dst.data(), src.data());
}

// pixman's OVER of a translucent frame onto an opaque one; the ns per iteration.
inline double TimePixmanOver(benchmark::State& state) {
    Bitmap src = TranslucentFrame(), dst = OpaqueFrame();
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, src.data(), kWidth * 4);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, dst.data(), kWidth * 4);
    auto start = Clock::now();
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    const double ns = NsPerIteration(start, state);
    pixman_image_unref(s);
    pixman_image_unref(d);
    return ns;
}

// The frame baselines as benchmarks (register them under the names the summaries look for, first):
// a translucent frame's memcpy with its bandwidth, and pixman's OVER with its ratio to the memcpy.
inline void FrameMemcpyBaseline(benchmark::State& state) {
    memcpyNs = TimeFrameMemcpy(state);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFramebufferBytes));
}
inline void FramePixmanBaseline(benchmark::State& state) {
    pixmanNs = TimePixmanOver(state);
    if (memcpyNs > 0) state.counters["x_memcpy"] = pixmanNs / memcpyNs;
}

// A content folder of links into the built content, plus the scenes written by the program; removed
// with the object.
class BenchContent {
   public:
    // `prefix` names the temporary folder; `required` (relative to the built content) must exist.
    BenchContent(std::string prefix, fs::path required)
        : prefix_(std::move(prefix)), required_(std::move(required)) {}
    BenchContent(const BenchContent&) = delete;
    BenchContent& operator=(const BenchContent&) = delete;
    // Empty with `error` set when the built content is missing or the folder cannot be made.
    const fs::path& Make(std::string& error) {
        if (!root_.empty()) return root_;
        const fs::path built = fs::path(PLUMAGE_BINARY_DIR) / "content";
        if (!fs::exists(built / "art/ui/panel.png") || !fs::exists(built / required_)) {
            error = "no built content under " + built.string() + " (build the targets content and art)";
            return root_;
        }
        folder_ = std::make_unique<TempFolder>(prefix_);
        const fs::path& root = folder_->path();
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
            folder_.reset();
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
    std::string prefix_;
    fs::path required_;
    std::unique_ptr<TempFolder> folder_;
    fs::path root_;
};

// A scene object's "rect": anchored at `anchor`, offset by `pos`, `size` big.
inline Json RectJson(std::initializer_list<float> anchor, std::initializer_list<float> pos,
                     std::initializer_list<float> size) {
    return Json{{"anchor", Json(anchor)}, {"pos", Json(pos)}, {"size", Json(size)}};
}

// The folder's content as the root of a fresh engine; false, with the benchmark skipped, when the
// folder cannot be made.
inline bool PrepareContent(benchmark::State& state, BenchContent& content) {
    std::string error;
    const fs::path& root = content.Make(error);
    if (root.empty()) {
        state.SkipWithError(error.c_str());
        return false;
    }
    Content::SetRoot(root);
    ResetEngine();
    return true;
}

// Loads `scene` and runs `frames` frames; false, with the benchmark skipped, when it does not load
// or another scene is active after.
inline bool LoadAndSettle(benchmark::State& state, const std::string& scene, int frames) {
    try {
        Scenes::Load(scene);
    } catch (const std::exception& e) {
        std::string error = "scene " + scene + " does not load: " + e.what();
        state.SkipWithError(error.c_str());
        return false;
    }
    Scenes::ApplyPending();
    for (int i = 0; i < frames; ++i) FrameLoop::RunFrame(kFrame);
    if (Scenes::ActiveName() != scene) {
        std::string error = "the active scene is " + Scenes::ActiveName() + ", not " + scene;
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

// Runs the timed frames, with the ratios to the baselines. Each frame repaints the whole screen: a
// still picture would otherwise skip the compositing and time an empty frame.
inline void TimeFrameLoop(benchmark::State& state) {
    auto start = Clock::now();
    for (auto _ : state) {
        FrameRenderer::Invalidate();
        FrameLoop::RunFrame(kFrame);
    }
    SetRatios(state, NsPerIteration(start, state));
}

// "what N us = Xx pixman (target <= Tx: met)", or why it was not measured.
inline std::string Versus(const char* what, double ns, double pixman, double target) {
    char buf[160];
    if (ns < 0 || pixman <= 0) {
        std::snprintf(buf, sizeof buf, "%s not measured (it needs BM_Baseline_PixmanOver in the same run)",
                      what);
    } else {
        double x = ns / pixman;
        std::snprintf(buf, sizeof buf, "%s %.0f us = %.2fx pixman (target <= %gx: %s)", what, ns / 1e3, x,
                      target, x <= target ? "met" : "MISSED");
    }
    return buf;
}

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

// Runs what the command line picks into `reporter`, calling `setUp` once the arguments are read;
// false when an argument is not the library's.
template <class SetUp>
bool RunBenchmarks(int argc, char** argv, SummaryReporter& reporter, SetUp setUp) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    setUp();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

// RunBenchmarks for the programs that time the game's whole frames: every type of the game, its own
// frame hooks (input, event system, drawing) and the framebuffer made before the first benchmark.
inline bool RunGameFrameBenchmarks(int argc, char** argv, SummaryReporter& reporter) {
    return RunBenchmarks(argc, argv, reporter, [] {
        RegisterAllTypes();
        InstallUiFrameHooks();
        FrameRenderer::framebuffer();
    });
}

}  // namespace plumage::bench
