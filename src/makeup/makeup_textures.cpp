/*
 * Builds make-up textures texel by texel on the CPU: an overlay pasted into a base at a spot read
 * from a mask, a pattern tinted by its own brightness, and a shape filled with a flat colour.
 * CombineTex checks its inputs, takes the corner and the clipped size from Placement, then blends
 * row by row through BlendOverlay. A failed placement still yields a copy of the base, so null
 * means that the base itself could not be read. Textures written here get Apply after their last
 * texel.
 */
#include "makeup/makeup_textures.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "makeup/overlay_row.h"
#include "platform/base/log.h"
#include "platform/render/pixel.h"
#include "platform/render/texture.h"

namespace plumage {
namespace {

// The null test has to come first, because the second message reads the texture's name. Callers
// chain this with && and dereference only after it returns true.
bool Readable(const std::shared_ptr<Texture>& t, const char* role) {
    if (!t) {
        Log::Error(std::string("combineTex: no ") + role + " texture");
        return false;
    }
    if (!t->isReadable) {
        Log::Error(std::string("combineTex: ") + role + " texture '" + t->name + "' is not readable");
        return false;
    }
    return true;
}

// Index of the first texel whose alpha byte is 0, or -1. Most masks are opaque for a long way.
long FirstClear(const uint8_t* rgba, size_t count) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Steps 16 texels at a time and stops at the first block with a hit; the scalar loop then
    // starts at that block and finds the exact texel. It also takes the tail: of 20 texels, the
    // last 4.
    for (; i + 16 <= count; i += 16) {
        int hits = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i v =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba + (i + size_t(k) * 4) * 4));
            // The compare marks zero colour bytes too, so without the mask an opaque black texel
            // would count as clear.
            hits |= _mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)) & 0x8888;  // the alpha bytes
        }
        if (hits) break;
    }
#endif
    for (; i < count; ++i)
        if (rgba[i * 4 + 3] == 0) return long(i);
    return -1;
}

// Row y of the overlay (its first `count` texels) over the base texels, into `out`.
void BlendOverlay(uint8_t* out, const uint8_t* base, const Texture& overlay, int y, int count) {
    // The source row is found with the overlay's full width, even when only `count` texels of it
    // are used after clipping.
    const uint8_t* s = overlay.data() + size_t(y) * size_t(overlay.width()) * size_t(overlay.channels());
    if (overlay.channels() == 4) return BlendOverlayRow(out, base, s, size_t(count));
    // No alpha: the overlay covers the base.
    for (int x = 0; x < count; ++x, s += 3, out += 4)
        out[0] = s[0], out[1] = s[1], out[2] = s[2], out[3] = 255;
}

// Where the overlay's lower-left corner goes and how much of it fits; false (logged) when it is not placed.
bool Placement(const Texture& base, const Texture& overlay, const Texture& mask, int& ox, int& oy, int& cw,
               int& ch) {
    const int w = base.width(), h = base.height();
    if (mask.width() != w || mask.height() != h) {
        Log::Error("combineTex: placement mask '" + mask.name + "' is " + std::to_string(mask.width()) + "x" +
                   std::to_string(mask.height()) + ", the base '" + base.name + "' " + std::to_string(w) +
                   "x" + std::to_string(h) + "; overlay '" + overlay.name + "' not placed");
        return false;
    }
    // The first texel with alpha exactly 0, bottom row first.
    const long first = mask.channels() == 4 ? FirstClear(mask.data(), size_t(w) * size_t(h)) : -1;
    if (first < 0) {
        Log::Error("combineTex: placement mask '" + mask.name + "' has no transparent texel; overlay '" +
                   overlay.name + "' not placed");
        return false;
    }
    // With a base 512 wide, index 1034 gives ox 10 and oy 2.
    ox = int(first % w), oy = int(first / w);
    const int sw = overlay.width(), sh = overlay.height();
    // The corner lies inside the base, so w - ox and h - oy are at least 1. A 64 wide overlay at
    // ox 500 of 512 keeps 12 columns.
    cw = std::min(sw, w - ox), ch = std::min(sh, h - oy);
    if (cw < sw || ch < sh)
        Log::Error("combineTex: overlay '" + overlay.name + "' (" + std::to_string(sw) + "x" +
                   std::to_string(sh) + ") placed at (" + std::to_string(ox) + ", " + std::to_string(oy) +
                   ") runs past the edge of '" + base.name + "'; clipped to " + std::to_string(cw) + "x" +
                   std::to_string(ch));
    return true;
}

}  // namespace

std::shared_ptr<Texture> CombineTex(const std::shared_ptr<Texture>& fitToTexture,
                                    const std::shared_ptr<Texture>& texToFit,
                                    const std::shared_ptr<Texture>& maskTex) {
    if (!Readable(fitToTexture, "base")) return nullptr;
    const std::string name = fitToTexture->name + "+" + (texToFit ? texToFit->name : std::string("?"));
    int ox = 0, oy = 0, cw = 0, ch = 0;
    // The order matters: Placement dereferences the overlay and the mask, and && reaches it only
    // when both are present and readable.
    const bool placed = Readable(texToFit, "overlay") && Readable(maskTex, "placement mask") &&
                        Placement(*fitToTexture, *texToFit, *maskTex, ox, oy, cw, ch);
    const Texture& base = *fitToTexture;
    if (!placed || base.channels() != 4) {
        std::shared_ptr<Texture> out = base.WritableCopy();
        out->name = name;
        if (!placed) return out;
        // A base without alpha: blend in place over its copy.
        for (int y = 0; y < ch; ++y) {
            // The copy is addressed at 4 bytes a texel although this base has another channel
            // count. Passing `d` as both output and base works because each texel is read before
            // it is written.
            uint8_t* d = out->data() + (size_t(oy + y) * size_t(out->width()) + size_t(ox)) * 4;
            BlendOverlay(d, d, *texToFit, y, cw);
        }
        out->Apply();
        return out;
    }
    // One pass: each row is the base's, with the overlay blended in where it lies.
    const int w = base.width(), h = base.height();
    auto out = std::make_shared<Texture>(w, h);
    out->name = name;
    const size_t rowBytes = size_t(w) * 4;
    for (int y = 0; y < h; ++y) {
        const uint8_t* from = base.data() + size_t(y) * rowBytes;
        uint8_t* to = out->data() + size_t(y) * rowBytes;
        if (y < oy || y >= oy + ch) {
            std::memcpy(to, from, rowBytes);
            continue;
        }
        // Since cw was clipped to w - ox, left + pasted never exceeds rowBytes and the last copy's
        // size cannot wrap below zero. At ox 500 and cw 12 of 512 that is 2000 + 48 = 2048,
        // leaving 0 bytes.
        const size_t left = size_t(ox) * 4, pasted = size_t(cw) * 4;
        std::memcpy(to, from, left);
        BlendOverlay(to + left, from + left, *texToFit, y - oy, cw);
        std::memcpy(to + left + pasted, from + left + pasted, rowBytes - left - pasted);
    }
    out->Apply();
    return out;
}

float LipsLuminance(Color p) {
    // Red and green are summed in float and blue is added in double; evaluating it all in one
    // precision can change the last bits of the result.
    const float redGreen = 0.2126f * p.r + 0.7152f * p.g;
    const double total = double(redGreen) + 0.0722 * double(p.b);
    return 1.35f * float(total);
}

Color TintTexel(Color p, Color c) {
    const float l = LipsLuminance(p);
    Color t;
    // Grey 0.5 has l = 0.675 and gives 0.675 of the colour; white has l = 1.35 and moves 35% of
    // the way to white. Both branches give exactly `c` at l = 1, so there is no visible step
    // between them.
    if (l < 1) {
        t = {0 + (c.r - 0) * l, 0 + (c.g - 0) * l, 0 + (c.b - 0) * l, 0 + (c.a - 0) * l};
    } else {
        // The cap matters for input brighter than 1, where l could pass 2 and push the mix beyond
        // white.
        const float k = std::min(l - 1, 1.0f);
        t = {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a + (1 - c.a) * k};
    }
    return {t.r, t.g, t.b, p.a};
}

std::shared_ptr<Texture> TintLips(const Texture& lipsPattern, Color c) {
    auto out = std::make_shared<Texture>(lipsPattern.width(), lipsPattern.height());
    out->name = lipsPattern.name + "_tinted";
    for (int y = 0; y < lipsPattern.height(); ++y)
        for (int x = 0; x < lipsPattern.width(); ++x)
            out->SetPixel(x, y, TintTexel(lipsPattern.GetPixel(x, y), c));
    out->Apply();
    return out;
}

std::shared_ptr<Texture> ColourEyeShadow(const Texture& eyeShadowPattern, Color c) {
    auto out = std::make_shared<Texture>(eyeShadowPattern.width(), eyeShadowPattern.height());
    out->name = eyeShadowPattern.name + "_coloured";
    // Only the pattern's alpha is read; its colours and the alpha of `c` have no effect.
    for (int y = 0; y < eyeShadowPattern.height(); ++y)
        for (int x = 0; x < eyeShadowPattern.width(); ++x)
            out->SetPixel(x, y, {c.r, c.g, c.b, eyeShadowPattern.GetPixel(x, y).a});
    out->Apply();
    return out;
}

}  // namespace plumage
