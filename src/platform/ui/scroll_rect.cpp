/*
 * Moves a content rectangle inside a view by dragging, by leftover speed or to a set position. All
 * three go through MoveContent, which clamps the offset, shifts the content and adds the shift to
 * movedThisFrame_. During a drag LateUpdate turns that sum into velocity_; after release it glides
 * on velocity_ until the speed is small or an edge stops it. The sum is cleared last, once both
 * uses are done.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/base/time.h"
#include "platform/content/fields.h"
#include "platform/object/game_object.h"
#include "platform/object/pointer_event.h"

namespace plumage {

void ScrollRect::Describe(Fields<ScrollRect>& f) {
    f.Field("content", &ScrollRect::content);
    f.Field("viewport", &ScrollRect::viewport);
    f.Field("horizontal", &ScrollRect::horizontal);
    f.Field("vertical", &ScrollRect::vertical);
    f.Field("inertia", &ScrollRect::inertia);
    f.Field("decelerationRate", &ScrollRect::decelerationRate);
    f.Field("onValueChanged", &ScrollRect::onValueChanged);
}

Rect ScrollRect::ViewRect() const {
    if (viewport) return viewport->WorldRect();
    if (auto* rt = dynamic_cast<RectTransform*>(&transform())) return rt->WorldRect();
    return {};
}

// Converts screen movement to the units of the content's parent, from the x scale alone. Zero
// becomes 1 because MoveContent divides by the result.
float ScrollRect::Scale() const {
    if (!content) return 1;
    Transform* p = content->parent();
    float s = p ? p->lossyScale().x : 1;
    return s == 0 ? 1 : s;
}

Vector2 ScrollRect::ClampOffset(Vector2 d) const {
    Rect view = ViewRect();
    Rect c = content->WorldRect();
    c.x += d.x;
    c.y += d.y;
    Vector2 fix;
    if (c.width <= view.width)
        fix.x = view.x - c.x;  // short content sits at the left
    else if (c.x > view.x)
        fix.x = view.x - c.x;
    else if (c.xMax() < view.xMax())
        fix.x = view.xMax() - c.xMax();
    if (c.height <= view.height)
        fix.y = view.yMax() - c.yMax();  // and at the top
    else if (c.y > view.y)
        fix.y = view.y - c.y;
    else if (c.yMax() < view.yMax())
        fix.y = view.yMax() - c.yMax();
    return d + fix;
}

void ScrollRect::MoveContent(Vector2 d) {
    if (!content) return;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    Vector2 applied = ClampOffset(d);
    // Clamping can add movement on a locked axis, so the locks are applied a second time.
    if (!horizontal) applied.x = 0;
    if (!vertical) applied.y = 0;
    // Content resting in place must not fire onValueChanged on every frame.
    if (applied.x == 0 && applied.y == 0) return;
    float s = Scale();
    content->SetAnchoredPosition(content->anchoredPosition() + applied / s);
    movedThisFrame_ += applied;
    onValueChanged.Invoke();
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    dragging_ = true;
    velocity_ = {};
    lastPointer_ = data.position;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    // A drag that comes without a begin starts here with no movement, instead of jumping from an
    // old lastPointer_.
    if (!dragging_) OnBeginDrag(data);
    Vector2 d = data.position - lastPointer_;
    lastPointer_ = data.position;
    MoveContent(d);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = Time::unscaledDeltaTime;
    if (dt <= 0) return;
    if (dragging_) {
        // Follow the recent speed of the finger, smoothed over a few frames.
        Vector2 now = movedThisFrame_ / dt;
        // At 60 frames a second k is about 0.17; from 0.1 s upward it is 1 and the newest speed
        // replaces the old.
        float k = std::min(1.0f, dt * 10);
        velocity_ = velocity_ + (now - velocity_) * k;
    } else if (inertia && (velocity_.x != 0 || velocity_.y != 0)) {
        // decelerationRate is the share of speed left after one second, whatever the frame rate:
        // at 0.25, half a second leaves half.
        velocity_ = velocity_ * std::pow(decelerationRate, dt);
        if (velocity_.Length() < 1) velocity_ = {};
        // The sum may already hold drag movement from before the release, so only the difference
        // is looked at.
        Vector2 before = movedThisFrame_;
        MoveContent(velocity_ * dt);
        Vector2 moved = movedThisFrame_ - before;
        // Stopped by an edge: the motion ends there.
        if (std::fabs(moved.x) < 1e-4f) velocity_.x = 0;
        if (std::fabs(moved.y) < 1e-4f) velocity_.y = 0;
    } else {
        MoveContent({});  // content that shrank or grew comes back inside
    }
    movedThisFrame_ = {};
}

Vector2 ScrollRect::normalizedPosition() const {
    if (!content) return {};
    Rect view = ViewRect();
    Rect c = content->WorldRect();
    // 0 is the left or bottom end and 1 the right or top: content 300 wide in a view of 100,
    // shifted 50 to the left, gives 50 / 200 = 0.25.
    Vector2 n;
    if (c.width > view.width) n.x = (view.x - c.x) / (c.width - view.width);
    if (c.height > view.height) n.y = (view.y - c.y) / (c.height - view.height);
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    if (!content) return;
    Rect view = ViewRect();
    Rect c = content->WorldRect();
    Vector2 d;
    // The inverse of normalizedPosition: finds where the content's edge should be and takes the
    // distance from where it is now.
    if (c.width > view.width) d.x = (view.x - Clamp01(value.x) * (c.width - view.width)) - c.x;
    if (c.height > view.height) d.y = (view.y - Clamp01(value.y) * (c.height - view.height)) - c.y;
    velocity_ = {};
    // MoveContent drops movement on locked axes, but a position set here applies to both, so the
    // locks are lifted for the call.
    bool h = horizontal, v = vertical;
    horizontal = vertical = true;
    MoveContent(d);
    horizontal = h;
    vertical = v;
}

}  // namespace plumage
