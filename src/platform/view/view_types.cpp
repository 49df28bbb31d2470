/*
 * Registers the view components with the shared type registry in a single call, and runs the
 * registration of mesh types and asset loaders along the way, so a caller of RegisterViewTypes
 * needs no separate calls for those two.
 */
#include "platform/view/view_types.h"

#include "platform/assets/asset_loaders.h"
#include "platform/content/fields.h"
#include "platform/mesh/mesh_types.h"
#include "platform/view/cached_group.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_collider.h"
#include "platform/view/mesh_filter.h"
#include "platform/view/mesh_renderer.h"
#include "platform/view/skinned_mesh_renderer.h"
#include "platform/view/sprite_renderer.h"

namespace plumage {

void RegisterViewTypes() {
    auto& r = TypeRegistry::Instance();
    r.Component<MeshFilter>();
    r.Component<MeshCollider>();
    RegisterMeshTypes();
    r.Component<MeshRenderer>();
    r.Component<SkinnedMeshRenderer>();
    r.Component<Camera>();
    r.Component<SpriteRenderer>();
    r.Component<CachedGroup>();
    RegisterAssetLoaders();
}

}  // namespace plumage
