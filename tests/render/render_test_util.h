/*
 * Gives the render tests repeatable random pixels, bitmaps and textures, and counts logged errors.
 * The generators are seeded, so one seed gives the same content on every call and a test can
 * rebuild its input. The error count covers the whole shared log, so a test clears the log before
 * the step it measures.
 */
#pragma once
#include <random>
#include <string>

#include "platform/base/log.h"
#include "platform/render/bitmap.h"
#include "platform/render/texture.h"

namespace plumage::test {

// A valid premultiplied pixel; a third of them fully transparent or opaque, as real art has many of both.
inline uint32_t RandomPremultiplied(std::mt19937& rng) {
    int kind = int(rng() % 6);
    uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
    // Alpha caps each channel, as premultiplied storage requires: alpha 100 allows 0 to 100.
    auto channel = [&] { return a == 0 ? 0u : uint32_t(rng() % (a + 1)); };
    return PackPixel({uint8_t(channel()), uint8_t(channel()), uint8_t(channel()), uint8_t(a)});
}

inline Bitmap RandomBitmap(int width, int height, uint32_t seed) {
    std::mt19937 rng(seed);
    Bitmap b(width, height);
    for (int i = 0; i < width * height; ++i) b.data()[i] = RandomPremultiplied(rng);
    return b;
}

inline std::shared_ptr<Texture> RandomTexture(int width, int height, uint32_t seed) {
    std::mt19937 rng(seed);
    auto t = std::make_shared<Texture>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            t->SetPixel(x, y,
                        {float(rng() % 256) / 255, float(rng() % 256) / 255, float(rng() % 256) / 255,
                         float(rng() % 256) / 255});
    t->Apply();
    return t;
}

inline int CountErrors() {
    int n = 0;
    for (const auto& line : Log::Lines())
        if (line.rfind("Error: ", 0) == 0) ++n;
    return n;
}

}  // namespace plumage::test
