/*
 * Finds an object's place on the screen; the rectangle test comes before the camera, so interface
 * objects get an answer even when there is no main camera.
 */
#include "platform/ui/screen_point.h"

#include "platform/object/game_object.h"
#include "platform/object/rect_transform.h"
#include "platform/view/camera.h"

namespace plumage {

std::optional<Vector2> ScreenPointOf(const GameObject& go) {
    if (!go.activeInHierarchy()) return std::nullopt;
    if (auto* rt = dynamic_cast<const RectTransform*>(&go.transform())) return rt->WorldRect().center();
    if (Camera* cam = Camera::main()) {
        Vector3 s = cam->WorldToScreenPoint(go.transform().position());
        return Vector2{s.x, s.y};
    }
    return std::nullopt;
}

}  // namespace plumage
