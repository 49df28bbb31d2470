#pragma once
#include <memory>
#include <string_view>

#include "platform/content/assets.h"
#include "platform/render/font.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace plumage {

// "texture:ui/button" -> content/art/ui/button.png
template <>
struct AssetLoader<Texture> {
    static constexpr const char* kind = "texture";
    static std::shared_ptr<Texture> Load(std::string_view path);
};

// "sprite:ui/panel" -> the same picture, with its nine-slice border and pivot from art/sprites.json
template <>
struct AssetLoader<Sprite> {
    static constexpr const char* kind = "sprite";
    static std::shared_ptr<Sprite> Load(std::string_view path);
};

// "material:chick/dress_pink" -> content/materials/chick/dress_pink.json {"texture", "color"}
template <>
struct AssetLoader<Material> {
    static constexpr const char* kind = "material";
    static std::shared_ptr<Material> Load(std::string_view path);
};

// "font:ui" -> content/fonts/ui.ttf
template <>
struct AssetLoader<Font> {
    static constexpr const char* kind = "font";
    static std::shared_ptr<Font> Load(std::string_view path);
};

}  // namespace plumage
