// The built game as a player meets it: wall time from exec to the exit after the first frame, and
// the peak resident memory of a run that reaches the home scene and stays there a second. Each run
// gets a fresh data folder. Baselines from the same run: exec of /bin/true and a framebuffer memcpy.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "bench_support.h"
#include "support/engine_support.h"

namespace {

namespace fs = std::filesystem;
using plumage::testing::TempFolder;
using Clock = std::chrono::steady_clock;

const fs::path kGame = fs::path(PLUMAGE_BINARY_DIR) / "src" / "plumage";
const fs::path kContent = fs::path(PLUMAGE_BINARY_DIR) / "content";

// Every single run's figure, over all repetitions, for the medians of the summary.
std::vector<double> firstFrameMs, spawnTrueMs, homeRssMb;

// A temporary folder for scripts, data folders and the child's stderr; removed with the object.
class Scratch {
   public:
    bool ok() const { return !root_.empty(); }
    const fs::path& root() const { return root_; }
    fs::path Write(const std::string& name, const std::string& text) const {
        std::ofstream(root_ / name) << text;
        return root_ / name;
    }
    // A data folder that does not exist yet, so the game makes it as on a first start.
    fs::path FreshDataDir() { return root_ / ("data-" + std::to_string(++runs_)); }

   private:
    TempFolder folder_{"plumage-startup-bench"};
    const fs::path& root_ = folder_.path();
    int runs_ = 0;
};

struct ChildRun {
    bool ok = false;
    double wallMs = 0;
    long maxRssKb = 0;
    std::string error;
};

// fork + exec + wait4, timed from just before the fork to the reaped exit. The child's stderr goes to
// `errFile` so a failing run can say why.
ChildRun Spawn(const std::vector<std::string>& argv, const fs::path& errFile) {
    ChildRun run;
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = fork();
    if (pid < 0) {
        run.error = std::string("fork failed: ") + std::strerror(errno);
        return run;
    }
    if (pid == 0) {
        int devNull = open("/dev/null", O_RDWR);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
        }
        if (err >= 0) dup2(err, STDERR_FILENO);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        run.error = std::string("wait4 failed: ") + std::strerror(errno);
        return run;
    }
    run.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    run.maxRssKb = usage.ru_maxrss;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        run.ok = true;
        return run;
    }
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string why = ss.str().substr(0, 300);
    run.error = argv[0] +
                (WIFEXITED(status) ? " exited with " + std::to_string(WEXITSTATUS(status))
                                   : std::string(" was killed by a signal")) +
                (why.empty() ? "" : ": " + why);
    return run;
}

std::vector<std::string> GameArgs(Scratch& scratch, const fs::path& script) {
    return {kGame.string(), "--headless",      "--data-dir", scratch.FreshDataDir().string(),
            "--content",    kContent.string(), "--script",   script.string()};
}

bool GameBuilt(benchmark::State& state) {
    if (access(kGame.c_str(), X_OK) != 0 || !fs::exists(kContent / "scenes" / "HomeScene.json")) {
        std::string error =
            "no built game at " + kGame.string() + " with content (build plumage and content)";
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void SetMedianCounters(benchmark::State& state, const std::vector<double>& ms) {
    if (ms.empty()) return;
    state.counters["median_ms"] = Median(ms);
    state.counters["min_ms"] = *std::min_element(ms.begin(), ms.end());
}

BENCHMARK(plumage::bench::FrameMemcpyBaseline)->Name("BM_Baseline_Memcpy")->Unit(benchmark::kMicrosecond);

// Runs `args` once per iteration as the timed part; the wall times join `sink`.
void TimeSpawns(benchmark::State& state, const std::vector<std::string>& args, Scratch& scratch,
                std::vector<double>& sink) {
    std::vector<double> ms;
    for (auto _ : state) {
        ChildRun run = Spawn(args, scratch.root() / "stderr.txt");
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        state.SetIterationTime(run.wallMs / 1e3);
        ms.push_back(run.wallMs);
    }
    sink.insert(sink.end(), ms.begin(), ms.end());
    SetMedianCounters(state, ms);
}

// What starting any process costs on this machine.
void BM_Baseline_SpawnTrue(benchmark::State& state) {
    Scratch scratch;
    TimeSpawns(state, {"/bin/true"}, scratch, spawnTrueMs);
}
BENCHMARK(BM_Baseline_SpawnTrue)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// exec to exit of `plumage --headless` playing "frames 1" then "quit": the splash's first frame.
void BM_FirstFrame(benchmark::State& state) {
    if (!GameBuilt(state)) return;
    Scratch scratch;
    if (!scratch.ok()) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    const fs::path script = scratch.Write("first_frame.txt", "frames 1\nquit\n");
    TimeSpawns(state, GameArgs(scratch, script), scratch, firstFrameMs);
}
BENCHMARK(BM_FirstFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// Splash, then the home scene for a second; the figure is the child's peak resident set (wait4's
// ru_maxrss, which is what getrusage(RUSAGE_CHILDREN) reports for the largest child).
void BM_HomeSceneResidentMemory(benchmark::State& state) {
    if (!GameBuilt(state)) return;
    Scratch scratch;
    if (!scratch.ok()) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    const fs::path script = scratch.Write("home.txt", "until-scene HomeScene 5\nwait 1\nquit\n");
    double peakMb = 0;
    for (auto _ : state) {
        ChildRun run = Spawn(GameArgs(scratch, script), scratch.root() / "stderr.txt");
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        state.SetIterationTime(run.wallMs / 1e3);
        const double mb = double(run.maxRssKb) / 1024.0;
        homeRssMb.push_back(mb);
        peakMb = std::max(peakMb, mb);
    }
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    state.counters["peak_rss_MB"] = peakMb;
    state.counters["children_maxrss_MB"] = double(children.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_HomeSceneResidentMemory)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double first = Median(firstFrameMs), spawn = Median(spawnTrueMs);
    const double rss = homeRssMb.empty() ? -1 : *std::max_element(homeRssMb.begin(), homeRssMb.end());
    std::printf(
        "\nsummary: exec of /bin/true median %.2f ms (%zu runs); first frame median %.1f ms over %zu runs "
        "(target <= 60 ms: %s); home scene peak resident %.1f MB over %zu runs (target < 80 MB: %s)\n",
        spawn, spawnTrueMs.size(), first, firstFrameMs.size(),
        first < 0     ? "not measured"
        : first <= 60 ? "met"
                      : "MISSED",
        rss, homeRssMb.size(),
        rss < 0    ? "not measured"
        : rss < 80 ? "met"
                   : "MISSED");
    return 0;
}
