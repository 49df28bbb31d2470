#pragma once
#include <memory>

#include "platform/animation/color_target.h"
#include "platform/object/component.h"
#include "platform/render/sprite.h"

namespace plumage {

template <typename T>
class Fields;
class Painter;
class Camera;
struct Matrix4;

// A sprite standing in the world, drawn by cameras (backgrounds, props).
class SpriteRenderer : public Behaviour, public ColorTarget {
   public:
    static constexpr const char* kTypeName = "SpriteRenderer";
    static void Describe(Fields<SpriteRenderer>& f);

    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    int32_t sortingOrder = 0;
    float pixelsPerUnit = 100;

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    void Draw(Painter& painter, const Camera& camera) const;
    // Through a world-to-target map that scales x and y alike (a camera's, or one offset from it).
    void Draw(Painter& painter, const Matrix4& worldToTarget) const;
};

}  // namespace plumage
