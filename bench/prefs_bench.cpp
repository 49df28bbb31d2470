// Preferences: a typical Save() (10 changed keys, one transaction with its fsyncs) on a real
// file, and the in-memory Get/Set the game calls every frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/base/log.h"
#include "platform/store/prefs.h"
#include "support/engine_support.h"

namespace {

using plumage::Prefs;
using plumage::testing::TempFolder;

// Same-run baseline: a framebuffer-sized copy (576 x 1024 RGBA8).
BENCHMARK(plumage::bench::FrameMemcpyBaseline)->Name("BM_BaselineMemcpy");

std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back("Item" + std::to_string(i) + "Unlocked");
    return keys;
}

// $TMPDIR picks the disk: fsync costs what that disk makes it cost.
void BM_SaveTenChangedKeys(benchmark::State& state) {
    const TempFolder folder("plumage-bench");
    const std::filesystem::path& dir = folder.path();
    plumage::Log::SetEnabled(false);
    if (!Prefs::Open(dir)) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const auto keys = Keys(200);  // a store of realistic size; each save changes 10 of them
    for (const auto& k : keys) Prefs::SetInt(k, 0);
    Prefs::Save();
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) Prefs::SetInt(keys[static_cast<size_t>((round * 10 + i) % 200)], round);
        if (!Prefs::Save()) state.SkipWithError("save failed");
        ++round;
    }
    Prefs::Close();
}
BENCHMARK(BM_SaveTenChangedKeys)->Unit(benchmark::kMicrosecond);

void BM_GetIntInMemory(benchmark::State& state) {
    Prefs::Close();
    const auto keys = Keys(200);
    for (const auto& k : keys) Prefs::SetInt(k, 1);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Prefs::GetInt(keys[i], 0));
        i = (i + 1) % keys.size();
    }
    Prefs::Close();
}
BENCHMARK(BM_GetIntInMemory);

void BM_SetIntInMemory(benchmark::State& state) {
    Prefs::Close();
    const auto keys = Keys(200);
    size_t i = 0;
    int v = 0;
    for (auto _ : state) {
        Prefs::SetInt(keys[i], ++v);
        i = (i + 1) % keys.size();
    }
    Prefs::Close();
}
BENCHMARK(BM_SetIntInMemory);

void BM_GetStringInMemory(benchmark::State& state) {
    Prefs::Close();
    const auto keys = Keys(200);
    for (const auto& k : keys) Prefs::SetString(k, "2024-02-29 12:34:56");
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Prefs::GetString(keys[i]));
        i = (i + 1) % keys.size();
    }
    Prefs::Close();
}
BENCHMARK(BM_GetStringInMemory);

}  // namespace

BENCHMARK_MAIN();
