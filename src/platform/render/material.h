#pragma once
#include <memory>
#include <string>

#include "platform/base/color.h"
#include "platform/render/texture.h"

namespace plumage {

// What a mesh is drawn with: a texture multiplied by a colour.
struct Material {
    static constexpr const char* kAssetKind = "material";  // "material:chick/dress_pink"
    std::shared_ptr<Texture> mainTexture;
    Color color = Color::White();
    std::string name;
};

}  // namespace plumage
