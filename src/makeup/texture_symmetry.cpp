/*
 * Scales a mirror line measured on one texture width to a canvas of another, refusing widths and
 * lines that make no sense.
 */
#include "makeup/texture_symmetry.h"

#include <cmath>

#include "platform/content/fields.h"

namespace plumage {

void TextureSymmetry::Describe(Fields<TextureSymmetry>& f) {
    f.Field("width", &TextureSymmetry::width, 0, 4096);
    f.Field("symmetryX", &TextureSymmetry::symmetryX);
}

std::optional<float> TextureSymmetry::LineFor(int canvasWidth, std::string& error) const {
    if (width <= 0 || canvasWidth <= 0) {
        error = "no texture width";
        return std::nullopt;
    }
    if (!std::isfinite(symmetryX) || symmetryX <= 0 || symmetryX >= float(width)) {
        error = "symmetryX " + std::to_string(symmetryX) + " lies outside the texture's 0.." +
                std::to_string(width);
        return std::nullopt;
    }
    return symmetryX * float(canvasWidth) / float(width);
}

}  // namespace plumage
