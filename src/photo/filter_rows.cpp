/*
 * Recolours 8-bit pixels in place, either by a grey or sepia formula or by a fixed shift per
 * channel. Pass checks the texture, runs the formula and uploads; Run and Shift pick the vector
 * route for four-channel pixels and otherwise work byte by byte. Shift first turns its float
 * amounts into tables, so the per-pixel work needs no float arithmetic.
 */
#include "photo/filter_rows.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/render/pixel.h"
#include "platform/render/texture.h"

namespace plumage::FilterRows {

void Scalar(Formula f, uint8_t* p, size_t count, int channels) {
    const size_t step = size_t(channels);
    for (size_t i = 0; i < count; ++i, p += step) {
        // Three-channel pixels have no fourth byte to read, so they count as opaque.
        const Color c = ToColor({p[0], p[1], p[2], channels == 4 ? p[3] : uint8_t(255)});
        float r = 0, g = 0, b = 0;
        switch (f) {
            case Formula::GreyAverage:
                // Float addition depends on its order, so rearranging this sum could change the
                // rounded byte.
                r = g = b = (c.r + c.b + c.g) / 3;
                break;
            case Formula::GreyWeighted:
                r = g = b = 0.21f * c.r + 0.71f * c.g + 0.071f * c.b;
                break;
            case Formula::GreyClassic:
                r = g = b = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
                break;
            case Formula::Sepia:
                r = 0.393f * c.r + 0.769f * c.g + 0.189f * c.b;
                g = 0.349f * c.r + 0.686f * c.g + 0.168f * c.b;
                b = 0.272f * c.r + 0.534f * c.g + 0.131f * c.b;
                if (r > 1) r = 1;
                if (g > 1) g = 1;
                if (b > 1) b = 1;
                break;
        }
        p[0] = ToByte(r), p[1] = ToByte(g), p[2] = ToByte(b);
        if (channels == 4) p[3] = 255;
    }
}

void Run(Formula f, uint8_t* pixels, size_t count, int channels) {
    if (channels == 4) return Simd(f, pixels, count);
    Scalar(f, pixels, count, channels);
}

ShiftTables MakeShiftTables(float dr, float dg, float db) {
    ShiftTables t{};
    auto shifted = [](int v, float d) {
        // With d = 0.2, which is 51 steps of 255, byte 100 becomes 151 and byte 230 stops at 255.
        float x = v / 255.0f + d;
        if (x > 1) x = 1;
        if (x < 0) x = 0;
        return ToByte(x);
    };
    for (int v = 0; v < 256; ++v) {
        t.r[v] = shifted(v, dr);
        t.g[v] = shifted(v, dg);
        t.b[v] = shifted(v, db);
    }
    return t;
}

namespace {

// The one whole number d with table[v] = clamp(v + d) for every v, if there is one.
bool UniformShift(const uint8_t table[256], int8_t& delta) {
    // A raised table shows d at entry 0, a lowered one at entry 255: for a shift of -51, table[0]
    // is 0 and table[255] is 204, and 204 - 255 gives -51.
    int d = table[0] > 0 ? table[0] : int(table[255]) - 255;
    // Larger shifts do not fit the int8_t delta and stay with the tables.
    if (d < -127 || d > 127) return false;
    // Two end entries only suggest d; rounding can make entries in between differ by one, so all
    // 256 are compared.
    for (int v = 0; v < 256; ++v)
        if (table[v] != std::clamp(v + d, 0, 255)) return false;
    delta = int8_t(d);
    return true;
}

}  // namespace

void Shift(const ShiftTables& t, uint8_t* p, size_t count, int channels) {
    int8_t delta[3];
    // delta is complete only when all three checks succeed, and is read only then.
    if (channels == 4 && UniformShift(t.r, delta[0]) && UniformShift(t.g, delta[1]) &&
        UniformShift(t.b, delta[2]))
        return SimdShift(delta, p, count);
    const size_t step = size_t(channels);
    for (size_t i = 0; i < count; ++i, p += step) {
        p[0] = t.r[p[0]];
        p[1] = t.g[p[1]];
        p[2] = t.b[p[2]];
    }
}

std::shared_ptr<Texture> Pass(std::shared_ptr<Texture> tex, Formula f, const char* who) {
    if (!tex || !Writable(*tex, who)) return tex;
    Run(f, tex->data(), size_t(tex->width()) * size_t(tex->height()), tex->channels());
    // The upload follows the last pixel write, so the finished result is what gets sent.
    tex->Apply();
    return tex;
}

bool Writable(Texture& texture, const char* filter) {
    if (texture.isReadable) return true;
    Log::Error(std::string(filter) + ": texture '" + texture.name + "' is not readable; left unfiltered");
    return false;
}

}  // namespace plumage::FilterRows
