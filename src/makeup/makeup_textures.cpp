#include "makeup/makeup_textures.h"

#include <algorithm>
#include <array>

#include "platform/base/log.h"
#include "platform/render/pixel.h"
#include "platform/render/texture.h"

namespace plumage {
namespace {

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

const std::array<float, 256>& ByteFloats() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[size_t(i)] = float(i) / 255.0f;
        return t;
    }();
    return table;
}

// ToByte without the library call: for the non-negative floats here the double sum is exact, so the
// result is lround's.
uint8_t Byte(float v) {
    const float c = v > 0 ? (v < 1 ? v : 1) : 0;
    return uint8_t(int(double(c * 255.0f) + 0.5));
}

}  // namespace

std::shared_ptr<Texture> CombineTex(const std::shared_ptr<Texture>& fitToTexture,
                                    const std::shared_ptr<Texture>& texToFit,
                                    const std::shared_ptr<Texture>& maskTex) {
    if (!Readable(fitToTexture, "base")) return nullptr;
    std::shared_ptr<Texture> out = fitToTexture->WritableCopy();
    out->name = fitToTexture->name + "+" + (texToFit ? texToFit->name : std::string("?"));
    if (!Readable(texToFit, "overlay") || !Readable(maskTex, "placement mask")) return out;
    const int w = out->width(), h = out->height();
    if (maskTex->width() != w || maskTex->height() != h) {
        Log::Error("combineTex: placement mask '" + maskTex->name + "' is " +
                   std::to_string(maskTex->width()) + "x" + std::to_string(maskTex->height()) +
                   ", the base '" + fitToTexture->name + "' " + std::to_string(w) + "x" + std::to_string(h) +
                   "; overlay '" + texToFit->name + "' not placed");
        return out;
    }
    // The first texel with alpha exactly 0, bottom row first.
    int ox = -1, oy = -1;
    const uint8_t* m = maskTex->data();
    const int mc = maskTex->channels();
    if (mc == 4) {
        for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i)
            if (m[i * 4 + 3] == 0) {
                ox = int(i % size_t(w)), oy = int(i / size_t(w));
                break;
            }
    }
    if (ox < 0) {
        Log::Error("combineTex: placement mask '" + maskTex->name + "' has no transparent texel; overlay '" +
                   texToFit->name + "' not placed");
        return out;
    }
    const int sw = texToFit->width(), sh = texToFit->height();
    const int cw = std::min(sw, w - ox), ch = std::min(sh, h - oy);
    if (cw < sw || ch < sh)
        Log::Error("combineTex: overlay '" + texToFit->name + "' (" + std::to_string(sw) + "x" +
                   std::to_string(sh) + ") placed at (" + std::to_string(ox) + ", " + std::to_string(oy) +
                   ") runs past the edge of '" + fitToTexture->name + "'; clipped to " + std::to_string(cw) +
                   "x" + std::to_string(ch));
    const auto& f = ByteFloats();
    const uint8_t* src = texToFit->data();
    const int sc = texToFit->channels();
    uint8_t* dst = out->data();
    for (int y = 0; y < ch; ++y) {
        const uint8_t* s = src + size_t(y) * size_t(sw) * size_t(sc);
        uint8_t* d = dst + (size_t(oy + y) * size_t(w) + size_t(ox)) * 4;
        for (int x = 0; x < cw; ++x, s += sc, d += 4) {
            const uint8_t sa = sc == 4 ? s[3] : 255;
            if (sa == 255) {
                d[0] = s[0], d[1] = s[1], d[2] = s[2];
            } else if (sa != 0) {
                const float a = f[sa], keep = 1 - a;
                for (int c = 0; c < 3; ++c) d[c] = Byte(f[d[c]] * keep + f[s[c]] * a);
            }
            d[3] = 255;
        }
    }
    out->Apply();
    return out;
}

float LipsLuminance(Color p) {
    const float redGreen = 0.2126f * p.r + 0.7152f * p.g;
    const double total = double(redGreen) + 0.0722 * double(p.b);
    return 1.35f * float(total);
}

Color TintTexel(Color p, Color c) {
    const float l = LipsLuminance(p);
    Color t;
    if (l < 1) {
        t = {0 + (c.r - 0) * l, 0 + (c.g - 0) * l, 0 + (c.b - 0) * l, 0 + (c.a - 0) * l};
    } else {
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
    for (int y = 0; y < eyeShadowPattern.height(); ++y)
        for (int x = 0; x < eyeShadowPattern.width(); ++x)
            out->SetPixel(x, y, {c.r, c.g, c.b, eyeShadowPattern.GetPixel(x, y).a});
    out->Apply();
    return out;
}

}  // namespace plumage
