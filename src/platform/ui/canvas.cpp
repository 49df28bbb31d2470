/*
 * Sizes root canvases to the screen and keeps the set of enabled ones. OnEnable and OnDisable
 * maintain that set, which Live() hands out in tree order. Fit() takes its scale from
 * scaleFactor() and overwrites the root's size, pivot, position, scale and rotation.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/base/screen.h"
#include "platform/content/fields.h"
#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/object/live_set.h"
#include "platform/object/rect_transform.h"
#include "platform/view/camera.h"

namespace plumage {

void Canvas::Describe(Fields<Canvas>& f) {
    f.Field("referenceResolution", &Canvas::referenceResolution);
    f.Field("sortingOrder", &Canvas::sortingOrder);
    f.Field("renderMode", &Canvas::renderMode);
    f.Field("worldCamera", &Canvas::worldCamera);
}

bool Canvas::DrawnBy(const Camera* camera) const {
    // An overlay canvas, or a camera-space one with no camera, gives null here, so
    // DrawnBy(nullptr) picks those drawn over the screen.
    const Camera* own = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
    return own == camera;
}

namespace {
LiveSet<Canvas>& LiveCanvases() {
    static LiveSet<Canvas> set;
    return set;
}
}  // namespace

void Canvas::OnEnable() { LiveCanvases().Add(this); }
void Canvas::OnDisable() { LiveCanvases().Remove(this); }
const std::vector<Canvas*>& Canvas::Live() { return LiveCanvases().InTreeOrder(); }

float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // The smaller ratio keeps the whole reference area visible: 1152x1536 against 576x1024 gives
    // min(2, 1.5) = 1.5, and Fit() makes the rectangle 768x1024.
    return std::min(Screen::width / referenceResolution.x, Screen::height / referenceResolution.y);
}

void Canvas::Fit() {
    // Only a root canvas drives its rectangle; a nested one follows its parent.
    if (gameObject().parent()) return;
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt) return;
    float s = scaleFactor();
    rt->SetSizeDelta({Screen::width / s, Screen::height / s});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetLocalPosition({Screen::width / 2.0f, Screen::height / 2.0f, 0});
    rt->SetLocalScale({s, s, 1});
    rt->SetLocalEulerAngles({});
}

}  // namespace plumage
