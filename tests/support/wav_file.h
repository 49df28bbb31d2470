#pragma once
// Sound files for tests that need a clip without the game's content.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace plumage::testing {

// A RIFF/WAVE file; `dataBytes` of silence, unless the data chunk is left out.
inline std::vector<unsigned char> WavFile(int channels, int rate, int bits, uint32_t dataBytes,
                                          bool withData = true) {
    const size_t header = withData ? 44 : 36;
    std::vector<unsigned char> b(header + (withData ? dataBytes : 0), 0);
    auto put = [&b](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    auto tag = [&b](size_t at, const char* t) { std::copy(t, t + 4, b.begin() + std::ptrdiff_t(at)); };
    const uint32_t block = uint32_t(channels * bits / 8);
    tag(0, "RIFF");
    put(4, uint32_t(b.size() - 8), 4);
    tag(8, "WAVE");
    tag(12, "fmt ");
    put(16, 16, 4);
    put(20, 1, 2);
    put(22, uint32_t(channels), 2);
    put(24, uint32_t(rate), 4);
    put(28, uint32_t(rate) * block, 4);
    put(32, block, 2);
    put(34, uint32_t(bits), 2);
    if (withData) {
        tag(36, "data");
        put(40, dataBytes, 4);
    }
    return b;
}

}  // namespace plumage::testing
