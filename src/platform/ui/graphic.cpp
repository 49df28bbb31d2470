#include "platform/ui/graphic.h"

#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/object/rect_transform.h"

namespace plumage {

void Graphic::Describe(Fields<Graphic>& f) {
    f.Field("color", &Graphic::color);
    f.Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Rect Graphic::ScreenRect() const {
    if (drawRect_) return *drawRect_;
    RectTransform* rt = rectTransform();
    return rt ? rt->WorldRect() : Rect{};
}

void Graphic::DrawIn(Painter& painter, float alpha, const Rect& screenRect) const {
    struct Restore {
        const Rect*& rect;
        ~Restore() { rect = nullptr; }
    } restore{drawRect_};
    drawRect_ = &screenRect;
    Draw(painter, alpha);
}

bool Graphic::Raycast(Vector2 p) const { return ScreenRect().Contains(p); }

bool Graphic::AppendDrawState(std::string&) const { return false; }

void Graphic::AppendBaseState(std::string& out) const {
    const Graphic* self = this;
    out.append(reinterpret_cast<const char*>(&self), sizeof self);
    out.append(reinterpret_cast<const char*>(&color), sizeof color);
    out.append(reinterpret_cast<const char*>(&stateTint), sizeof stateTint);
}

Color Graphic::DrawColor(float alpha) const {
    Color c = color * stateTint;
    c.a *= alpha;
    return c;
}

}  // namespace plumage
