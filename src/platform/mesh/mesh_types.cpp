/*
 * Passes LoadMesh to Assets as a loader.
 */
#include "platform/mesh/mesh_types.h"

#include "platform/mesh/mesh_asset.h"

namespace plumage {

void RegisterMeshTypes() { Assets::SetLoader(LoadMesh); }

}  // namespace plumage
