#pragma once
#include "platform/base/math.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;
class ScrollRect;

// An arrow that scrolls a list vertically while held: one whole scroll range a second, the position
// set every frame (a drag meanwhile is overridden), stopped at once on release or when it hides.
class ArrowScroller : public Behaviour {
   public:
    static constexpr const char* kTypeName = "ArrowScroller";
    static void Describe(Fields<ArrowScroller>& f);

    bool up = false;
    bool down = false;  // carried in the content; nothing depends on it
    Ref<ScrollRect> scroll;
    bool mouseDown = false;
    Vector2 normPos;

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override { mouseDown = false; }
    // A release that never comes (the arrow hid while held) must not scroll on when it shows again.
    void OnDisable() override { mouseDown = false; }
    void Update() override;
};

}  // namespace plumage
