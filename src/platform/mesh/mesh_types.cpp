#include "platform/mesh/mesh_types.h"

#include "platform/content/fields.h"
#include "platform/mesh/mesh_asset.h"
#include "platform/mesh/mesh_collider.h"
#include "platform/mesh/mesh_filter.h"

namespace plumage {

void RegisterMeshTypes() {
    auto& r = TypeRegistry::Instance();
    r.Component<MeshFilter>();
    r.Component<MeshCollider>();
    Assets::SetLoader(LoadMesh);
}

}  // namespace plumage
