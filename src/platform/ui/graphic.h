#pragma once
#include <string>

#include "platform/animation/color_target.h"
#include "platform/base/color.h"
#include "platform/base/math.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;
class Painter;
class RectTransform;

// Something an interface rectangle draws. The event system finds the top-most
// raycast target under the pointer among these.
class Graphic : public Behaviour, public ColorTarget {
   public:
    static void Describe(Fields<Graphic>& f);

    Color color = Color::White();
    bool raycastTarget = true;
    // Set by a button's press or disabled state; multiplies `color` when drawn.
    Color stateTint = Color::White();

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }

    RectTransform* rectTransform() const;
    // Screen rectangle (axis-aligned bounds of the world corners).
    Rect ScreenRect() const;
    // `alpha`: the product of the canvas groups above.
    virtual void Draw(Painter& painter, float alpha) const = 0;
    // Draw, its ScreenRect() meanwhile `screenRect` (the frame's own, kept while no transform changes).
    void DrawIn(Painter& painter, float alpha, const Rect& screenRect) const;
    virtual bool Raycast(Vector2 screenPoint) const;
    // Appends the bytes of everything its drawing reads beyond its rectangle, alpha and clip, so that a frame
    // whose bytes are those of the frame before may keep that frame's drawing. False: it cannot tell, and
    // it is drawn again every frame (the default, so a new kind of graphic is never shown stale).
    virtual bool AppendDrawState(std::string& out) const;

   protected:
    Color DrawColor(float alpha) const;
    // This graphic, its colour and tint.
    void AppendBaseState(std::string& out) const;

   private:
    mutable const Rect* drawRect_ = nullptr;
};

}  // namespace plumage
