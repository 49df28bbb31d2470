#pragma once
#include <memory>

#include "platform/base/color.h"

namespace plumage {

class Texture;

// A new RGBA32 texture: `fitToTexture` with `texToFit` blended over it by the overlay's alpha (pasted
// texels get alpha 1), the overlay's lower-left corner on the first texel of `maskTex` whose alpha is
// exactly 0, bottom row first. The inputs do not change. A mask of another size than the base or
// without a transparent texel places nothing; an overlay that runs past the base's right or top edge is
// clipped there; both are logged. Null when the base is missing or unreadable.
std::shared_ptr<Texture> CombineTex(const std::shared_ptr<Texture>& fitToTexture,
                                    const std::shared_ptr<Texture>& texToFit,
                                    const std::shared_ptr<Texture>& maskTex);

// The lip pattern tinted with `c`: dark texels give a dark lipstick, mid tones the colour, the brightest
// (luminance times 1.35 above 1) a highlight toward white; the pattern's alpha is kept.
std::shared_ptr<Texture> TintLips(const Texture& lipsPattern, Color c);
// The luminance factor of one pattern texel, in the precisions the tint has always used.
float LipsLuminance(Color p);
Color TintTexel(Color p, Color c);

// The eye-shadow shape (its alpha) in colour `c`.
std::shared_ptr<Texture> ColourEyeShadow(const Texture& eyeShadowPattern, Color c);

}  // namespace plumage
