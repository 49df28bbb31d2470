// The filter passes on the widest vectors the CPU has (Highway compiles this file once per target and
// picks one at run time). The weighted greys run the scalar pass's float operations in its order, so every
// byte comes out the same; sepia, the plain average and the colour shifts use shorter forms that tests
// check against the float formula over every input.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "photo/filter_rows_simd.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
// clang-format: the two includes above must come first
#include <hwy/highway.h>

#include <cstring>

#include "photo/filter_rows.h"

HWY_BEFORE_NAMESPACE();
namespace plumage::FilterRows {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

template <int F>
void FloatPass(uint8_t* p, size_t count) {
    const hn::ScalableTag<float> df;
    const hn::RebindToSigned<decltype(df)> di;
    const hn::RebindToUnsigned<decltype(df)> du;
    const size_t n = hn::Lanes(du);
    const auto mask = hn::Set(du, 0xFFu);
    const auto k255 = hn::Set(df, 255.0f), one = hn::Set(df, 1.0f), half = hn::Set(df, 0.5f);
    // As ToByte: limited to 0..1, times 255, rounded half away from zero (truncated, plus one from .5 up;
    // the fraction x - trunc(x) is exact).
    auto byte = [&](auto v) {
        const auto x = hn::Mul(hn::Max(hn::Min(v, one), hn::Zero(df)), k255);
        const auto t = hn::ConvertTo(di, x);
        const auto up = hn::Ge(hn::Sub(x, hn::ConvertTo(df, t)), half);
        return hn::BitCast(du, hn::IfThenElse(hn::RebindMask(di, up), hn::Add(t, hn::Set(di, 1)), t));
    };
    auto sum = [&](auto r, auto g, auto b, float wr, float wg, float wb) {
        return hn::Add(hn::Add(hn::Mul(hn::Set(df, wr), r), hn::Mul(hn::Set(df, wg), g)),
                       hn::Mul(hn::Set(df, wb), b));
    };
    auto channel = [&](auto v) {
        return hn::Div(hn::ConvertTo(df, hn::BitCast(di, hn::And(v, mask))), k255);
    };
    auto pixels = [&](auto v) {
        const auto r = channel(v), g = channel(hn::ShiftRight<8>(v)), b = channel(hn::ShiftRight<16>(v));
        hn::Vec<decltype(du)> outR, outG, outB;
        if constexpr (F == int(Formula::Sepia)) {
            outR = byte(hn::Min(sum(r, g, b, 0.393f, 0.769f, 0.189f), one));
            outG = byte(hn::Min(sum(r, g, b, 0.349f, 0.686f, 0.168f), one));
            outB = byte(hn::Min(sum(r, g, b, 0.272f, 0.534f, 0.131f), one));
        } else if constexpr (F == int(Formula::GreyWeighted)) {
            outR = outG = outB = byte(sum(r, g, b, 0.21f, 0.71f, 0.071f));
        } else {
            outR = outG = outB = byte(sum(r, g, b, 0.3f, 0.59f, 0.11f));
        }
        return hn::Or(hn::Or(outR, hn::ShiftLeft<8>(outG)),
                      hn::Or(hn::ShiftLeft<16>(outB), hn::Set(du, 0xFF000000u)));
    };
    uint32_t* px = reinterpret_cast<uint32_t*>(p);
    size_t i = 0;
    if constexpr (F == int(Formula::Sepia)) {
        // Without the divides first: 255 times a sum is w_r r + w_g g + w_b b of the bytes, and that in
        // floats stays within 1/16384 of the float formula's 255 times its sum, so both round to the same
        // byte unless it lies that close to a rounding edge; a vector with any channel so close goes the
        // float way (about one in a hundred). The tests run all 2^24 colours through both routes on every
        // target, which is what holds the bound.
        const auto edge = hn::Set(df, 0.5f - 1.0f / 16384);
        const auto k255u = hn::Set(du, 255u), magicBits = hn::Set(du, 0x4B400000u);
        const auto magic = hn::Set(df, 12582912.0f);
        for (; i + n <= count; i += n) {
            const auto v = hn::LoadU(du, px + i);
            const auto r = hn::ConvertTo(df, hn::BitCast(di, hn::And(v, mask)));
            const auto g = hn::ConvertTo(df, hn::BitCast(di, hn::And(hn::ShiftRight<8>(v), mask)));
            const auto b = hn::ConvertTo(df, hn::BitCast(di, hn::And(hn::ShiftRight<16>(v), mask)));
            auto scaled = [&](float wr, float wg, float wb) {
                return hn::MulAdd(hn::Set(df, wb), b,
                                  hn::MulAdd(hn::Set(df, wg), g, hn::Mul(hn::Set(df, wr), r)));
            };
            const auto t0 = scaled(0.393f, 0.769f, 0.189f), t1 = scaled(0.349f, 0.686f, 0.168f),
                       t2 = scaled(0.272f, 0.534f, 0.131f);
            // Adding 1.5 * 2^23 leaves t rounded to a whole number in the low mantissa bits.
            const auto y0 = hn::Add(t0, magic), y1 = hn::Add(t1, magic), y2 = hn::Add(t2, magic);
            auto nearEdge = [&](auto t, auto y) {
                return hn::Gt(hn::Abs(hn::Sub(t, hn::Sub(y, magic))), edge);
            };
            if (!hn::AllFalse(df, hn::Or(hn::Or(nearEdge(t0, y0), nearEdge(t1, y1)), nearEdge(t2, y2)))) {
                hn::StoreU(pixels(v), du, px + i);
                continue;
            }
            auto out = [&](auto y) { return hn::Min(hn::Sub(hn::BitCast(du, y), magicBits), k255u); };
            hn::StoreU(hn::Or(hn::Or(out(y0), hn::ShiftLeft<8>(out(y1))),
                              hn::Or(hn::ShiftLeft<16>(out(y2)), hn::Set(du, 0xFF000000u))),
                       du, px + i);
        }
    }
    for (; i + n <= count; i += n) hn::StoreU(pixels(hn::LoadU(du, px + i)), du, px + i);
    Scalar(Formula(F), p + i * 4, count - i, 4);
}

// Byte pairs times weight pairs summed into 16-bit lanes (no sum here reaches 32767). One instruction on
// AVX2 and AVX-512; elsewhere, the 128-bit x86 targets included, the portable form, which the tests thus
// run as well.
template <class D16>
HWY_INLINE hn::Vec<D16> MulAddBytePairs(D16 d16, hn::Vec<D16> bytes, hn::Vec<D16> weights) {
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
    (void)d16;
    return hn::Vec<D16>{_mm512_maddubs_epi16(bytes.raw, weights.raw)};
#elif HWY_TARGET == HWY_AVX2
    (void)d16;
    return hn::Vec<D16>{_mm256_maddubs_epi16(bytes.raw, weights.raw)};
#else
    const auto low = hn::Set(d16, 0xFF);
    return hn::Add(hn::Mul(hn::And(bytes, low), hn::And(weights, low)),
                   hn::Mul(hn::ShiftRight<8>(bytes), hn::ShiftRight<8>(weights)));
#endif
}

// The scalar sepia formula for one RGBA pixel, rounded as lround without the library call (x - trunc(x)
// is exact below 2^23).
HWY_INLINE void SepiaPixel(uint8_t* p) {
    const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
    auto byte = [](float v) {
        const float x = (v < 1 ? v : 1) * 255.0f;
        const int t = int(x);
        return uint8_t(t + (x - float(t) >= 0.5f));
    };
    p[0] = byte(0.393f * r + 0.769f * g + 0.189f * b);
    p[1] = byte(0.349f * r + 0.686f * g + 0.168f * b);
    p[2] = byte(0.272f * r + 0.534f * g + 0.131f * b);
    p[3] = 255;
}

// Sepia in whole numbers. 255 times each sum is S / 1000 for S = 393 r + 769 g + 189 b (and the other two
// rows), to within 2e-4 of a byte, so its byte is (S + 500) div 1000 unless S ends in 500, where the float
// rounding noise decides: those pixels (about 3 in 1000) are redone by the scalar formula. n = S + 500 is
// kept as 8 A + B (16 A + B for red, whose pair sum would not fit), A and B byte-pair sums in 16-bit lanes;
// n div 8 < 59124, so n div 1000 = (n div 8) * 33555 >> 22 exactly. Two pixel vectors share one pair of
// 16-bit vectors: red-green and blue-alpha halves, one pixel of each vector per 32-bit lane.
void SepiaPass(uint8_t* p, size_t count) {
#if HWY_TARGET == HWY_SCALAR
    return FloatPass<int(Formula::Sepia)>(p, count);
#else
    const hn::ScalableTag<uint32_t> d32;
    const hn::Repartition<uint16_t, decltype(d32)> d16;
    const size_t n = hn::Lanes(d32);
    auto pair = [&](int even, int odd) { return hn::Set(d16, uint16_t(even | odd << 8)); };
    const auto low16 = hn::Set(d32, 0xFFFFu), high16 = hn::Set(d32, 0xFFFF0000u);
    const auto blueMask = hn::Set(d16, 0x00FF), alphaFour = hn::Set(d16, 0x0400);
    const auto k255 = hn::Set(d16, 255), k33555 = hn::Set(d16, 33555);
    // m is a multiple of 125 exactly when m times 125's inverse modulo 2^16 is at most 65535 / 125 = 524;
    // B's low three bits, moved to the top, keep the sum above that unless n is a multiple of 8 as well.
    const auto kInverse125 = hn::Set(d16, 30933), k525 = hn::Set(d16, 525);
    // The byte of one row of weights, and in `rest` at most 524 exactly where n is a multiple of 1000.
    auto channel = [&](auto rg, auto b4, auto aRg, auto aB, auto lRg, auto lB4, bool sixteen, auto& rest) {
        auto a = hn::Add(MulAddBytePairs(d16, rg, aRg), MulAddBytePairs(d16, b4, aB));
        const auto b = hn::Add(MulAddBytePairs(d16, rg, lRg), MulAddBytePairs(d16, b4, lB4));
        if (sixteen) a = hn::Add(a, a);
        const auto m = hn::Add(a, hn::ShiftRight<3>(b));
        const auto q = hn::ShiftRight<6>(hn::MulHigh(m, k33555));
        rest = hn::Or(hn::Mul(m, kInverse125), hn::ShiftLeft<13>(b));
        return q;
    };
    // Weight w = 8 a + l (16 a + l for red); the blue-alpha half has alpha 4, weighted 125 for the 500.
    const auto rA = pair(24, 48), rAb = pair(11, 0), rL = pair(9, 1), rLb = pair(13, 125);
    const auto gA = pair(43, 85), gAb = pair(21, 0), gL = pair(5, 6), gLb = pair(0, 125);
    const auto bA = pair(34, 66), bAb = pair(16, 0), bL = pair(0, 6), bLb = pair(3, 125);
    uint32_t* px = reinterpret_cast<uint32_t*>(p);
    size_t i = 0;
    for (; i + 2 * n <= count; i += 2 * n) {
        const auto v0 = hn::LoadU(d32, px + i), v1 = hn::LoadU(d32, px + i + n);
        const auto rg = hn::BitCast(d16, hn::OrAnd(hn::ShiftLeft<16>(v1), v0, low16));
        const auto ba = hn::BitCast(d16, hn::OrAnd(hn::ShiftRight<16>(v0), v1, high16));
        const auto b4 = hn::OrAnd(alphaFour, ba, blueMask);
        hn::Vec<decltype(d16)> restR, restG, restB;
        const auto qr = hn::Min(channel(rg, b4, rA, rAb, rL, rLb, true, restR), k255);
        const auto qg = hn::Min(channel(rg, b4, gA, gAb, gL, gLb, false, restG), k255);
        const auto qb = channel(rg, b4, bA, bAb, bL, bLb, false, restB);
        const auto outRg = hn::BitCast(d32, hn::Or(qr, hn::ShiftLeft<8>(qg)));
        const auto outBa = hn::BitCast(d32, hn::Or(qb, hn::Set(d16, 0xFF00)));
        hn::StoreU(hn::OrAnd(hn::ShiftLeft<16>(outBa), outRg, low16), d32, px + i);
        hn::StoreU(hn::OrAnd(hn::ShiftRight<16>(outRg), outBa, high16), d32, px + i + n);
        const auto tie = hn::Lt(hn::Min(hn::Min(restR, restG), restB), k525);
        if (HWY_UNLIKELY(!hn::AllFalse(d16, tie))) {
            // Even 16-bit lanes hold the first vector's pixels, odd ones the second's.
            uint8_t bytes[8] = {};
            hn::StoreMaskBits(d16, tie, bytes);
            uint64_t bits;
            std::memcpy(&bits, bytes, sizeof bits);
            uint32_t before[2][HWY_MAX_BYTES / 4];
            hn::StoreU(v0, d32, before[0]);
            hn::StoreU(v1, d32, before[1]);
            for (; bits; bits &= bits - 1) {
                const size_t lane = size_t(__builtin_ctzll(bits));
                uint32_t* at = px + i + (lane & 1) * n + lane / 2;
                *at = before[lane & 1][lane / 2];
                SepiaPixel(reinterpret_cast<uint8_t*>(at));
            }
        }
    }
    Scalar(Formula::Sepia, p + i * 4, count - i, 4);
#endif
}

// round((r + g + b) / 3): the float average is a third, two thirds or whole plus rounding noise far below
// 1/6, so it never sits near .5 and equals (sum + 1) / 3, here (sum + 1) * 43691 >> 17.
void AveragePass(uint8_t* p, size_t count) {
    const hn::ScalableTag<uint32_t> du;
    const size_t n = hn::Lanes(du);
    const auto mask = hn::Set(du, 0xFFu);
    uint32_t* px = reinterpret_cast<uint32_t*>(p);
    size_t i = 0;
    for (; i + n <= count; i += n) {
        const auto v = hn::LoadU(du, px + i);
        const auto s =
            hn::Add(hn::Add(hn::And(v, mask), hn::And(hn::ShiftRight<8>(v), mask)),
                    hn::Add(hn::ShiftRight<16>(hn::And(v, hn::Set(du, 0xFF0000u))), hn::Set(du, 1u)));
        const auto grey = hn::ShiftRight<17>(hn::Mul(s, hn::Set(du, 43691u)));
        const auto out = hn::Or(hn::Or(grey, hn::ShiftLeft<8>(grey)),
                                hn::Or(hn::ShiftLeft<16>(grey), hn::Set(du, 0xFF000000u)));
        hn::StoreU(out, du, px + i);
    }
    Scalar(Formula::GreyAverage, p + i * 4, count - i, 4);
}

void FormulaPass(int f, uint8_t* p, size_t count) {
    switch (Formula(f)) {
        case Formula::GreyAverage:
            return AveragePass(p, count);
        case Formula::GreyWeighted:
            return FloatPass<int(Formula::GreyWeighted)>(p, count);
        case Formula::GreyClassic:
            return FloatPass<int(Formula::GreyClassic)>(p, count);
        case Formula::Sepia:
            return SepiaPass(p, count);
    }
}

// Bytes plus `add`, minus `sub`, each saturating; the 16-byte patterns repeat over the vector.
void SaturatingPass(const uint8_t* add, const uint8_t* sub, uint8_t* p, size_t bytes) {
    const hn::ScalableTag<uint8_t> d8;
    const size_t n = hn::Lanes(d8);
    const auto up = hn::LoadDup128(d8, add), down = hn::LoadDup128(d8, sub);
    size_t i = 0;
    // The pattern repeats only on vectors of whole 16-byte blocks.
    if (n >= 16)
        for (; i + n <= bytes; i += n)
            hn::StoreU(hn::SaturatedSub(hn::SaturatedAdd(hn::LoadU(d8, p + i), up), down), d8, p + i);
    for (; i < bytes; ++i) {
        const int v = int(p[i]) + add[i % 16] - sub[i % 16];
        p[i] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace plumage::FilterRows
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace plumage::FilterRows {

HWY_EXPORT(FormulaPass);
HWY_EXPORT(SaturatingPass);

void Simd(Formula f, uint8_t* pixels, size_t count) {
    HWY_DYNAMIC_DISPATCH(FormulaPass)(int(f), pixels, count);
}

void SimdShift(const int8_t delta[3], uint8_t* pixels, size_t count) {
    alignas(16) uint8_t add[16], sub[16];
    for (int i = 0; i < 16; ++i) {
        const int d = (i % 4) == 3 ? 0 : delta[i % 4];
        add[i] = uint8_t(d > 0 ? d : 0);
        sub[i] = uint8_t(d < 0 ? -d : 0);
    }
    HWY_DYNAMIC_DISPATCH(SaturatingPass)(add, sub, pixels, count * 4);
}

}  // namespace plumage::FilterRows
#endif
