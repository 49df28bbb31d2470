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

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { Set(preserveAspect_, on); }
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool on) { Set(fillCenter_, on); }

    void Draw(Painter& painter, float alpha) const override;
    bool AppendDrawState(std::string& out) const override;
    bool MarksChanges() const override;
    const Sprite* DrawnSprite() const override { return sprite_.get(); }

   private:
    std::shared_ptr<Sprite> sprite_;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
};

// A texture (or part of one, by `uvRect` in 0..1) in a rectangle.
class RawImage : public Graphic {
   public:
    static constexpr const char* kTypeName = "RawImage";
    static void Describe(Fields<RawImage>& f);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture);
    const Rect& uvRect() const { return uvRect_; }
    void SetUvRect(Rect r) { Set(uvRect_, r); }

    void Draw(Painter& painter, float alpha) const override;
    bool AppendDrawState(std::string& out) const override;
    bool MarksChanges() const override;
    const Texture* DrawnTexture() const override { return texture_.get(); }

   private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace plumage
