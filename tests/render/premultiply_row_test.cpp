/*
 * Checks PremultiplyRow against PremultiplyRowScalar, and then against Premultiply one pixel at a
 * time, for every pairing of colour byte and alpha; the match is exact, so all three must round
 * alike.
 */
#include "platform/render/premultiply_row.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/pixel.h"

namespace plumage {
namespace {

// Every colour byte at every alpha, in rows whose lengths leave tails of every size.
TEST(PremultiplyRow, SimdMatchesTheScalarRoundingForEveryValue) {
    std::vector<uint8_t> rgba;
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c)
            rgba.insert(rgba.end(), {uint8_t(c), uint8_t(255 - c), uint8_t(c / 2), uint8_t(a)});
    const int n = int(rgba.size() / 4);
    for (int tail : {0, 1, 2, 3}) {
        // n is 256 * 256 = 65536, a multiple of four, so dropping 1, 2 or 3 pixels leaves 3, 2 or
        // 1 over.
        const int count = n - tail;
        std::vector<uint32_t> simd(count), scalar(count);
        PremultiplyRow(rgba.data(), simd.data(), count);
        PremultiplyRowScalar(rgba.data(), scalar.data(), count);
        ASSERT_EQ(simd, scalar) << "tail " << tail;
    }
    std::vector<uint32_t> out(n);
    PremultiplyRow(rgba.data(), out.data(), n);
    for (int i = 0; i < n; ++i) {
        const uint8_t* p = &rgba[size_t(i) * 4];
        ASSERT_EQ(out[i], PackPixel(Premultiply({p[0], p[1], p[2], p[3]}))) << "pixel " << i;
    }
}

}  // namespace
}  // namespace plumage
