// The photo shoot's speed against same-run baselines: the four filters of a chosen photo against a memcpy
// of it, and the grey and sepia passes by the scalar route and the vector route.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "bench_support.h"
#include "photo/color_filter.h"
#include "photo/filter_rows.h"
#include "photo/gray_scale_filter.h"
#include "photo/sepia_filter.h"

namespace plumage {
namespace {

using namespace bench;

constexpr size_t kPhotoPixels = size_t(kWidth) * kHeight;

// A photo-like picture: smooth gradients with noise, opaque.
std::shared_ptr<Texture> Photo() {
    auto t = std::make_shared<Texture>(kWidth, kHeight);
    std::mt19937 rng(3);
    uint8_t* p = t->rawPixels();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x, p += 4) {
            p[0] = uint8_t((x * 255 / kWidth + rng() % 16) & 255);
            p[1] = uint8_t((y * 255 / kHeight + rng() % 16) & 255);
            p[2] = uint8_t(((x + y) / 6 + rng() % 16) & 255);
            p[3] = 255;
        }
    t->Apply();
    return t;
}

void BM_Baseline_Memcpy(benchmark::State& state) {
    auto src = Photo(), dst = Photo();
    memcpyNs = TimeMemcpy(state, dst->rawPixels(), src->rawPixels());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFramebufferBytes));
}
BENCHMARK(BM_Baseline_Memcpy);

// All four filters of the photo shoot, each on its own copy as the filter menu makes them.
void BM_FourFilters(benchmark::State& state) {
    auto photo = Photo();
    std::shared_ptr<Texture> copies[4];
    for (auto& c : copies) c = std::make_shared<Texture>(*photo);
    ColorFilter blue(0, 0, 0.12f), warm(0.07f, -0.07f, -0.08f);
    GrayScaleFilter grey;
    SepiaFilter sepia;
    Filter* filters[4] = {&blue, &grey, &sepia, &warm};
    auto start = Clock::now();
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i) {
            state.PauseTiming();
            std::memcpy(copies[i]->rawPixels(), photo->rawPixels(), kPhotoPixels * 4);
            state.ResumeTiming();
            filters[i]->Execute(copies[i]);
        }
        benchmark::ClobberMemory();
    }
    (void)start;
}
BENCHMARK(BM_FourFilters)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One pass of a formula over the photo by each route: 0 scalar, 1 vectors.
void BM_Pass(benchmark::State& state) {
    const auto f = state.range(0) == 0 ? FilterRows::Formula::GreyAverage : FilterRows::Formula::Sepia;
    const int route = int(state.range(1));
    auto photo = Photo();
    Texture work(*photo);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(work.rawPixels(), photo->rawPixels(), kPhotoPixels * 4);
        state.ResumeTiming();
        if (route == 0) FilterRows::Scalar(f, work.rawPixels(), kPhotoPixels, 4);
        if (route == 1) FilterRows::Simd(f, work.rawPixels(), kPhotoPixels);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Pass)
    ->ArgNames({"sepia", "route"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
}  // namespace plumage

int main(int argc, char** argv) {
    plumage::bench::SummaryReporter reporter;
    if (!plumage::bench::RunBenchmarks(argc, argv, reporter, [] {})) return 1;
    const double mem = reporter.Ns("BM_Baseline_Memcpy"), four = reporter.Ns("BM_FourFilters");
    if (mem > 0 && four > 0)
        std::printf(
            "\nsummary: photo memcpy %.0f us; four filters %.0f us = %.2fx memcpy (target <= 6x: %s)\n",
            mem / 1e3, four / 1e3, four / mem, four / mem <= 6 ? "met" : "MISSED");
    return 0;
}
