#pragma once
#include <array>

#include "platform/object/transform.h"

namespace plumage {

// Interface rectangle laid out against its parent's rectangle by anchors and pivot.
// A RectTransform under a non-rect parent (a canvas root) uses sizeDelta as its size.
class RectTransform : public Transform {
   public:
    static constexpr const char* kTypeName = "RectTransform";
    static void Describe(Fields<RectTransform>& f);

    const Vector2& anchorMin() const { return anchorMin_; }
    const Vector2& anchorMax() const { return anchorMax_; }
    const Vector2& pivot() const { return pivot_; }
    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v) { Set(anchorMin_, v); }
    void SetAnchorMax(Vector2 v) { Set(anchorMax_, v); }
    // Both anchors at once.
    void SetAnchors(Vector2 min, Vector2 max) {
        SetAnchorMin(min);
        SetAnchorMax(max);
    }
    void SetPivot(Vector2 v) { Set(pivot_, v); }
    void SetAnchoredPosition(Vector2 v) { Set(anchoredPosition_, v); }
    void SetSizeDelta(Vector2 v) { Set(sizeDelta_, v); }

    // The rectangle in this object's own space (pivot at 0,0).
    Rect rect() const;
    Vector2 size() const {
        Rect r = rect();
        return {r.width, r.height};
    }
    void SetSize(Vector2 size);  // keeps anchors; adjusts sizeDelta

    Vector2 offsetMin() const {
        return anchoredPosition_ - Vector2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
    }
    Vector2 offsetMax() const {
        return anchoredPosition_ + Vector2{sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y)};
    }
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // Stretches to fill the parent.
    void Fill();

    Matrix4 LocalMatrix() const override;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Axis-aligned bounds of the world corners (screen pixels for overlay canvases).
    Rect WorldRect() const;

    // rect() and LocalMatrix() given the parent's rectangle (nullptr: the parent is no RectTransform), for
    // walks that keep each object's rectangle on the way down.
    Rect RectIn(const Rect* parentRect) const;
    Matrix4 LocalMatrixIn(const Rect* parentRect) const;
    // Axis-aligned bounds of `rect`'s corners through `localToWorld`.
    static Rect BoundsOf(const Matrix4& localToWorld, const Rect& rect);

   private:
    const RectTransform* ParentRect() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
};

}  // namespace plumage
