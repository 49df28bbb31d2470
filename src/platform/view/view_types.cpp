#include "platform/view/view_types.h"

#include "platform/fields.h"
#include "platform/view/camera.h"
#include "platform/view/canvas_group.h"
#include "platform/view/sprite_renderer.h"
#include "platform/view/mesh_renderer.h"

namespace plumage {

void RegisterViewTypes() {
    auto& r = TypeRegistry::Instance();
    r.Component<MeshRenderer>();
    r.Component<CanvasGroup>();
    r.Component<Camera>();
    r.Component<SpriteRenderer>();
}

}  // namespace plumage
