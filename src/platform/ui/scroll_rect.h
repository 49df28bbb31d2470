#pragma once
#include "platform/content/action_list.h"
#include "platform/object/component.h"
#include "platform/object/rect_transform.h"

namespace plumage {

template <typename T>
class Fields;

// A list that the pointer drags: its content moves inside the viewport, keeps
// moving with inertia after release and stays within the viewport's edges.
class ScrollRect : public Behaviour {
   public:
    static constexpr const char* kTypeName = "ScrollRect";
    static void Describe(Fields<ScrollRect>& f);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object's rectangle when not set
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    ActionList onValueChanged;

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void LateUpdate() override;

    // 0 = left / bottom, 1 = right / top; 0 on an axis whose content fits.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, normalizedPosition().y}); }
    Vector2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }

   private:
    Rect ViewRect() const;
    // Moves the content by a screen-space offset, kept inside the viewport.
    void MoveContent(Vector2 screenDelta);
    Vector2 ClampOffset(Vector2 screenDelta) const;
    float Scale() const;

    bool dragging_ = false;
    Vector2 lastPointer_;
    Vector2 velocity_;  // screen pixels per second
    Vector2 movedThisFrame_;
};

}  // namespace plumage
