#pragma once
#include <memory>

#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace plumage {

// A sprite in a rectangle: nine-sliced when the sprite has a border, a plain
// coloured rectangle when there is no sprite.
class Image : public Graphic {
   public:
    static constexpr const char* kTypeName = "Image";
    static void Describe(Fields<Image>& f);

    std::shared_ptr<Sprite> sprite;
    bool preserveAspect = false;
    bool fillCenter = true;

    void Draw(Painter& painter, float alpha) const override;
    bool AppendDrawState(std::string& out) const override;
};

// A texture (or part of one, by `uvRect` in 0..1) in a rectangle.
class RawImage : public Graphic {
   public:
    static constexpr const char* kTypeName = "RawImage";
    static void Describe(Fields<RawImage>& f);

    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    void Draw(Painter& painter, float alpha) const override;
    bool AppendDrawState(std::string& out) const override;
};

}  // namespace plumage
