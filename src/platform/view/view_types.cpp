#include "platform/view/view_types.h"

#include "platform/content/fields.h"
#include "platform/mesh/mesh_types.h"
#include "platform/view/asset_loaders.h"
#include "platform/view/cached_group.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_renderer.h"
#include "platform/view/skinned_mesh_renderer.h"
#include "platform/view/sprite_renderer.h"

namespace plumage {

void RegisterViewTypes() {
    // Mesh filters and colliders go with the renderers that use them.
    RegisterMeshTypes();
    auto& r = TypeRegistry::Instance();
    r.Component<MeshRenderer>();
    r.Component<SkinnedMeshRenderer>();
    r.Component<Camera>();
    r.Component<SpriteRenderer>();
    r.Component<CachedGroup>();
    RegisterAssetLoaders();
}

}  // namespace plumage
