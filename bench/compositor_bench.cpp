// Compositor speed against two same-run baselines: a framebuffer memcpy and pixman's SSE2 OVER.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>

#include "bench_support.h"
#include "platform/render/font.h"
#include "platform/render/painter.h"
#include "platform/render/scaled_image_cache.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace plumage {
namespace {

using namespace bench;

// Measures how fast the painter draws bitmaps, textures, a nine-slice panel and a text line into a
// framebuffer-sized bitmap, next to a memcpy and pixman from the same run. The painter benchmarks
// build their pictures before the loop and then repeat the same draw on one destination, so later
// iterations blend over what earlier ones left. Several take a PixelPath as argument, which puts
// the Simd and Scalar figures of one draw side by side. Item counts stand for pixels and are set
// after the loop, when the iteration count is final.
void SetFrameCounters(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}

// The returned time is dropped, so memcpyNs stays 0 in this program; the pixel rate is what
// compares with the full-frame draws.
void BM_BaselineMemcpy(benchmark::State& state) {
    TimeFrameMemcpy(state);
    SetFrameCounters(state);
}
BENCHMARK(BM_BaselineMemcpy);

void BM_BaselinePixmanOver(benchmark::State& state) {
    TimePixmanOver(state);
    SetFrameCounters(state);
}
BENCHMARK(BM_BaselinePixmanOver);

void BM_FullFrameOver(benchmark::State& state) {
    Bitmap src = TranslucentFrame(), dst = OpaqueFrame();
    Painter painter(dst, PixelPath(state.range(0)));
    for (auto _ : state) {
        painter.DrawBitmap(src, {0, 0, kWidth, kHeight}, Affine{});
        benchmark::ClobberMemory();
    }
    SetFrameCounters(state);
}
BENCHMARK(BM_FullFrameOver)->ArgName("scalar")->Arg(int(PixelPath::Simd))->Arg(int(PixelPath::Scalar));

void BM_ScaledBilinearBlit(benchmark::State& state) {
    std::mt19937 rng(2);
    Texture tex(256, 256);
    // Alpha 0.75 makes the blit blend at each pixel, and the fixed seed gives the same noise in
    // each run.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            tex.SetPixel(x, y, Color(float(rng() % 256) / 255, float(rng() % 256) / 255, 0.5f, 0.75f));
    tex.Apply();
    Bitmap dst = OpaqueFrame();
    Painter painter(dst, PixelPath(state.range(0)));
    // Uncached, every draw resamples (the cache is emptied before each); cached, the same picture at the
    // same scale is served from the scaled-picture cache after its second draw.
    const bool cached = state.range(1) != 0;
    for (auto _ : state) {
        // The clear sits inside the timed loop, so its own cost is part of the uncached figure.
        if (!cached) ScaledImageCache::Shared().Clear();
        painter.DrawTexture(tex, {0, 0, 256, 256}, Rect{0, 0, kWidth, kHeight});
        benchmark::ClobberMemory();
    }
    SetFrameCounters(state);
}
BENCHMARK(BM_ScaledBilinearBlit)
    ->ArgNames({"scalar", "cached"})
    ->Args({int(PixelPath::Simd), 0})
    ->Args({int(PixelPath::Scalar), 0})
    ->Args({int(PixelPath::Simd), 1});

void BM_RotatedSticker(benchmark::State& state) {
    Texture tex(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) tex.SetPixel(x, y, Color(1, float(x) / 127, float(y) / 127, 0.9f));
    tex.Apply();
    Bitmap dst = OpaqueFrame();
    Painter painter(dst, PixelPath(state.range(0)));
    // The scale turns 128 pixels into 192 and the rotation keeps the area, hence 192 x 192 = 36864
    // items per iteration below.
    Affine m =
        Affine::RotateAround({288, 512}, 25) * Affine::Translate({224, 448}) * Affine::Scale({1.5f, 1.5f});
    for (auto _ : state) {
        painter.DrawTexture(tex, {0, 0, 128, 128}, m);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 192 * 192);
}
BENCHMARK(BM_RotatedSticker)->ArgName("scalar")->Arg(int(PixelPath::Simd))->Arg(int(PixelPath::Scalar));

// A dialog: a 480x320 nine-slice panel from a 64x64 frame, and a title line on it.
void BM_PanelAndTextLine(benchmark::State& state) {
    auto frame = std::make_shared<Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The rim is 4 pixels wide and so lies within the sprite's 20-pixel borders, clear of
            // the 24 x 24 centre that 64 - 2 * 20 leaves.
            bool rim = x < 4 || y < 4 || x >= 60 || y >= 60;
            frame->SetPixel(x, y, rim ? Color(0.8f, 0.4f, 0.6f, 1) : Color(1, 0.95f, 0.97f, 0.92f));
        }
    frame->Apply();
    Sprite panel = Sprite::FromTexture(frame, {20, 20, 20, 20});
    auto font = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    Bitmap dst = OpaqueFrame();
    Painter painter(dst);
    const Rect box{48, 352, 480, 320};
    const bool withText = state.range(0) != 0;
    for (auto _ : state) {
        painter.DrawNineSlice(panel, box, Color::White());
        if (withText)
            painter.DrawText(*font, "Welcome to the salon!", 32, {72, 560, 432, 60},
                             Color(0.3f, 0.1f, 0.2f, 1), HorizontalAlign::Center, VerticalAlign::Middle,
                             false);
        benchmark::ClobberMemory();
    }
    // Both variants count just the panel's 153600 pixels, so the text shows as a lower rate and
    // not as more items.
    state.SetItemsProcessed(state.iterations() * 480 * 320);
}
BENCHMARK(BM_PanelAndTextLine)->ArgName("text")->Arg(0)->Arg(1);

// Loading the font stays outside the loop, and no item count is set: the figure is the time per
// line.
void BM_TextLine(benchmark::State& state) {
    auto font = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    Bitmap dst = OpaqueFrame();
    Painter painter(dst);
    for (auto _ : state) {
        painter.DrawText(*font, "Welcome to the salon!", 32, {72, 560, 432, 60}, Color(0.3f, 0.1f, 0.2f, 1),
                         HorizontalAlign::Center, VerticalAlign::Middle, false);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TextLine);

}  // namespace
}  // namespace plumage

BENCHMARK_MAIN();
