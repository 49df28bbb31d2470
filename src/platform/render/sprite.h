#pragma once
#include <memory>
#include <string>

#include "platform/base/math.h"
#include "platform/render/texture.h"

namespace plumage {

// Widths of the nine-slice frame, in texture pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

// A region of a texture: rectangle in texture pixels (origin bottom-left), nine-slice border, pivot.
struct Sprite {
    static constexpr const char* kAssetKind = "sprite";  // "sprite:ui/panel"
    std::shared_ptr<Texture> texture;
    Rect rect;
    SpriteBorder border;
    Vector2 pivot{0.5f, 0.5f};  // 0..1 of the rectangle
    std::string name;

    // The whole texture as one sprite, named after it.
    static Sprite FromTexture(std::shared_ptr<Texture> texture, SpriteBorder border = {}) {
        Sprite s;
        if (texture) {
            s.rect = {0, 0, float(texture->width()), float(texture->height())};
            s.name = texture->name;
        }
        s.texture = std::move(texture);
        s.border = border;
        return s;
    }
};

}  // namespace plumage
