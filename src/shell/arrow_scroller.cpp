#include "shell/arrow_scroller.h"

#include "platform/base/time.h"
#include "platform/content/fields.h"
#include "platform/ui/scroll_rect.h"

namespace plumage {

void ArrowScroller::Describe(Fields<ArrowScroller>& f) {
    f.Field("up", &ArrowScroller::up);
    f.Field("down", &ArrowScroller::down);
    f.Field("scroll", &ArrowScroller::scroll);
    f.Field("mouseDown", &ArrowScroller::mouseDown);
    f.Field("normPos", &ArrowScroller::normPos);
}

void ArrowScroller::OnPointerDown(PointerEventData&) {
    mouseDown = true;
    if (scroll) normPos = scroll->normalizedPosition();
}

// The bound is tested before the step, so the position may pass 0 or 1 by one frame's step.
void ArrowScroller::Update() {
    if (!mouseDown || !scroll) return;
    if (up) {
        if (normPos.y < 1) normPos.y += Time::deltaTime;
    } else if (normPos.y > 0) {
        normPos.y -= Time::deltaTime;
    }
    scroll->SetNormalizedPosition(normPos);
}

}  // namespace plumage
