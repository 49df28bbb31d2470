#pragma once
#include <cstdint>
#include <string>

#include "platform/animation/color_target.h"
#include "platform/base/color.h"
#include "platform/base/math.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;
class Painter;
struct Sprite;
class Texture;
class RectTransform;

// Something an interface rectangle draws. The event system finds the top-most
// raycast target under the pointer among these.
class Graphic : public Behaviour, public ColorTarget {
   public:
    static void Describe(Fields<Graphic>& f);

    const Color& color() const { return color_; }
    Color GetColor() const override { return color_; }
    void SetColor(Color c) override { Set(color_, c); }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on);
    // Set by a button's press or disabled state; multiplies `color` when drawn.
    const Color& stateTint() const { return stateTint_; }
    void SetStateTint(Color c) { Set(stateTint_, c); }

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
    // Whether every change of what it draws, beyond its rectangle and the pictures it shows, goes through
    // its setters (which mark its object's transform): then a still frame need not read it at all. A kind
    // that says no is asked AppendDrawState every frame.
    virtual bool MarksChanges() const { return false; }
    // The sprite or texture a marked kind shows (nullptr: none). They are shared and may change under it
    // (pixels applied, a sprite's rectangle), so the cache looks at each one in use every frame.
    virtual const Sprite* DrawnSprite() const { return nullptr; }
    virtual const Texture* DrawnTexture() const { return nullptr; }

   protected:
    Color DrawColor(float alpha) const;
    // This graphic, its colour and tint.
    void AppendBaseState(std::string& out) const;
    // Tells the interface's cache that what it draws changed.
    void MarkDrawn();
    template <typename V>
    void Set(V& field, const V& value) {
        if (field == value) return;
        field = value;
        MarkDrawn();
    }

   private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    Color stateTint_ = Color::White();
    mutable const Rect* drawRect_ = nullptr;
};

}  // namespace plumage
