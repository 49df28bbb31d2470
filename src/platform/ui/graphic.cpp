/*
 * Holds what drawable interface elements share: colour, tint, screen rectangle and the reporting
 * of changes. A subclass's Draw can take its place from ScreenRect and its colour from DrawColor,
 * while setters built on Set end in MarkDrawn. DrawIn lends Draw a rectangle worked out beforehand
 * through drawRect_, which is null outside that call.
 */
#include "platform/ui/graphic.h"

#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/object/rect_transform.h"
#include "platform/object/transform.h"
#include "platform/object/world.h"

namespace plumage {

void Graphic::Describe(Fields<Graphic>& f) {
    f.Field("color", &Graphic::color_);
    f.Field("raycastTarget", &Graphic::raycastTarget_);
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Rect Graphic::ScreenRect() const {
    if (drawRect_) return *drawRect_;
    RectTransform* rt = rectTransform();
    return rt ? rt->WorldRect() : Rect{};
}

void Graphic::DrawIn(Painter& painter, float alpha, const Rect& screenRect) const {
    // Clears the borrowed pointer even if Draw throws, since the caller's rectangle may not
    // outlive the call.
    struct Restore {
        const Rect*& rect;
        ~Restore() { rect = nullptr; }
    } restore{drawRect_};
    drawRect_ = &screenRect;
    Draw(painter, alpha);
}

bool Graphic::Raycast(Vector2 p) const { return ScreenRect().Contains(p); }

bool Graphic::AppendDrawState(std::string&) const { return false; }

void Graphic::SetRaycastTarget(bool on) {
    if (raycastTarget_ == on) return;
    raycastTarget_ = on;
    // Which graphics the pointer finds is part of the interface's list.
    World::Instance().NoteTreeChanged();
}

void Graphic::MarkDrawn() {
    if (hasOwner()) transform().MarkDrawn();
}

void Graphic::AppendBaseState(std::string& out) const {
    // The object's address goes in first, so two graphics of equal colour still give different
    // bytes.
    const Graphic* self = this;
    out.append(reinterpret_cast<const char*>(&self), sizeof self);
    out.append(reinterpret_cast<const char*>(&color_), sizeof color_);
    out.append(reinterpret_cast<const char*>(&stateTint_), sizeof stateTint_);
}

Color Graphic::DrawColor(float alpha) const {
    Color c = color_ * stateTint_;
    c.a *= alpha;
    return c;
}

}  // namespace plumage
