/*
 * Derives a rectangle, a local matrix and world-space corners from the anchors, pivot,
 * anchoredPosition and sizeDelta. Nothing is cached here: rect() recurses through the parents
 * until one is not a RectTransform, so a walk that already holds the parent's rectangle can pass
 * it to RectIn and LocalMatrixIn instead. The size and offset setters work backwards from the
 * wanted result to sizeDelta and anchoredPosition, leaving the anchors alone.
 */
#include "platform/object/rect_transform.h"

#include <algorithm>

#include "platform/object/game_object.h"

namespace plumage {

const RectTransform* RectTransform::ParentRect() const {
    const GameObject* p = gameObject().parent();
    return p ? dynamic_cast<const RectTransform*>(&p->transform()) : nullptr;
}

Rect RectTransform::rect() const {
    if (const RectTransform* pr = ParentRect()) {
        const Rect prect = pr->rect();
        return RectIn(&prect);
    }
    return RectIn(nullptr);
}

Rect RectTransform::RectIn(const Rect* parentRect) const {
    Vector2 size = sizeDelta_;
    if (parentRect) {
        Vector2 ps{parentRect->width, parentRect->height};
        // The anchor span adds its share of the parent: width 800 with anchors 0 to 1 and
        // sizeDelta.x -20 gives 780. Equal anchors add nothing, so sizeDelta is then the size.
        size = size + Vector2{ps.x * (anchorMax_.x - anchorMin_.x), ps.y * (anchorMax_.y - anchorMin_.y)};
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetSize(Vector2 size) {
    Vector2 current = this->size();
    // The anchors' share does not depend on sizeDelta, so adding the missing difference lands
    // exactly on the wanted size.
    SetSizeDelta(sizeDelta_ + (size - current));
}

void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 offset = value - offsetMin();
    SetSizeDelta(sizeDelta_ - offset);
    // Shifting by the pivot's share keeps the opposite edge still. With width 100, pivot 0.5 and
    // offset 10, the width becomes 90 and the position moves 5, so the max offset stays at 50.
    SetAnchoredPosition(anchoredPosition_ + Vector2{offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y)});
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 offset = value - offsetMax();
    SetSizeDelta(sizeDelta_ + offset);
    SetAnchoredPosition(anchoredPosition_ + Vector2{offset.x * pivot_.x, offset.y * pivot_.y});
}

void RectTransform::Fill() {
    SetAnchors({0, 0}, {1, 1});
    SetOffsetMin({0, 0});
    SetOffsetMax({0, 0});
}

Matrix4 RectTransform::LocalMatrix() const {
    const RectTransform* pr = ParentRect();
    if (!pr) return Transform::LocalMatrix();
    const Rect prect = pr->rect();
    return LocalMatrixIn(&prect);
}

Matrix4 RectTransform::LocalMatrixIn(const Rect* parentRect) const {
    if (!parentRect) return Transform::LocalMatrix();
    const Rect& prect = *parentRect;
    Vector2 anchor{Lerp(anchorMin_.x, anchorMax_.x, pivot_.x), Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
    // The parent's rectangle is relative to its own pivot, so its x and y must be added. For x
    // -400, width 800 and anchor 0.5 this gives 0.
    Vector2 ref{prect.x + prect.width * anchor.x, prect.y + prect.height * anchor.y};
    // Under a rect parent only z comes from localPosition; x and y follow from the layout.
    Vector3 pos{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, localPosition().z};
    return Matrix4::TRS(pos, localEulerAngles(), localScale());
}

namespace {
std::array<Vector3, 4> Corners(const Matrix4& m, const Rect& r) {
    return {m.MultiplyPoint({r.x, r.y, 0}), m.MultiplyPoint({r.x, r.yMax(), 0}),
            m.MultiplyPoint({r.xMax(), r.yMax(), 0}), m.MultiplyPoint({r.xMax(), r.y, 0})};
}
}  // namespace

std::array<Vector3, 4> RectTransform::GetWorldCorners() const { return Corners(LocalToWorld(), rect()); }

Rect RectTransform::WorldRect() const { return BoundsOf(LocalToWorld(), rect()); }

Rect RectTransform::BoundsOf(const Matrix4& localToWorld, const Rect& rect) {
    auto c = Corners(localToWorld, rect);
    // Starts from a real corner rather than zero, which would wrongly stretch the bounds to the
    // origin. All four corners are needed because rotation can make any of them the extreme.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace plumage
