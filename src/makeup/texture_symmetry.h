#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/content/data_asset.h"

namespace plumage {

template <typename T>
class Fields;

// A data asset made with a texture's art: the vertical line its left and right halves mirror across.
class TextureSymmetry : public DataAsset {
   public:
    static constexpr const char* kTypeName = "TextureSymmetry";
    static void Describe(Fields<TextureSymmetry>& f);

    int32_t width = 0;     // the width of the texture it was measured on, in texels
    float symmetryX = -1;  // the line, in texels from the left edge

    // The line on a canvas `canvasWidth` texels wide (scaled when the canvas is another size); none,
    // with `error` set, when the asset names no line inside its texture.
    std::optional<float> LineFor(int canvasWidth, std::string& error) const;
};

}  // namespace plumage
