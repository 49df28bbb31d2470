// The compositing loops eight pixels at a time, where the CPU has AVX2; the rest of the set, and every tail,
// is the SSE2 one. Built without -mavx2 so the game still runs on SSE2-only CPUs.
#include "platform/render/pixel_kernels.h"
#include "platform/render/textured_span.h"

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include "platform/render/avx2_lanes.h"

namespace plumage {
namespace {

using avx2::AlphaClass;
using avx2::Load;
using avx2::Store;

PLUMAGE_AVX2 void Over(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = Load(src + i);
        const int c = AlphaClass(s);
        if (c & 1) continue;
        Store(dst + i, (c & 2) ? s : avx2::Over(s, Load(dst + i)));
    }
    Sse2Kernels().over(dst + i, src + i, n - i);
}

PLUMAGE_AVX2 void OverTinted(uint32_t* dst, const uint32_t* src, int n, uint32_t tint) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i t16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(tint)), zero);
    // An opaque tint of opaque pixels stays opaque: it covers what is under it, unread.
    const bool opaqueTint = (tint >> 24) == 255;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = Load(src + i);
        const int c = AlphaClass(s);
        if (c & 1) continue;
        const __m256i lo = avx2::MulRound(_mm256_unpacklo_epi8(s, zero), t16);
        const __m256i hi = avx2::MulRound(_mm256_unpackhi_epi8(s, zero), t16);
        const __m256i tinted = _mm256_packus_epi16(lo, hi);
        Store(dst + i, opaqueTint && (c & 2) ? tinted : avx2::Over(tinted, Load(dst + i)));
    }
    Sse2Kernels().overTinted(dst + i, src + i, n - i, tint);
}

PLUMAGE_AVX2 void Fill(uint32_t* dst, int n, uint32_t color) {
    const uint32_t alpha = color >> 24;
    if (alpha == 0) return;
    const __m256i c = _mm256_set1_epi32(int(color));
    int i = 0;
    if (alpha == 255) {
        for (; i + 8 <= n; i += 8) Store(dst + i, c);
    } else {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i ia = _mm256_set1_epi16(short(255 - alpha));
        for (; i + 8 <= n; i += 8) {
            const __m256i d = Load(dst + i);
            const __m256i lo = avx2::MulRound(_mm256_unpacklo_epi8(d, zero), ia);
            const __m256i hi = avx2::MulRound(_mm256_unpackhi_epi8(d, zero), ia);
            Store(dst + i, _mm256_adds_epu8(c, _mm256_packus_epi16(lo, hi)));
        }
    }
    Sse2Kernels().fill(dst + i, n - i, color);
}

}  // namespace

const PixelKernels& Avx2Kernels() {
    if (!CpuHasAvx2()) return Sse2Kernels();
    static const PixelKernels kernels = [] {
        PixelKernels k = Sse2Kernels();
        k.over = Over;
        k.overTinted = OverTinted;
        k.fill = Fill;
        return k;
    }();
    return kernels;
}

}  // namespace plumage

#else

namespace plumage {
const PixelKernels& Avx2Kernels() { return Sse2Kernels(); }
}  // namespace plumage

#endif

namespace plumage {

const PixelKernels& SimdKernels() {
    static const PixelKernels& kernels = Avx2Kernels();
    return kernels;
}

}  // namespace plumage
