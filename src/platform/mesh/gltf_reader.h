#pragma once
#include <filesystem>
#include <string>

#include "platform/mesh/mesh.h"

namespace plumage {

// The first mesh of a glTF 2.0 file (JSON with embedded buffers): each triangle primitive is a
// sub-mesh, morph targets are blend shapes. Nothing in the file is trusted: wrong accessor types,
// out-of-range indices, reads past a buffer and absurd counts throw ContentError naming
// `displayName` and the place.
Mesh ReadGltfMesh(const std::string& text, const std::string& displayName);
Mesh ReadGltfMeshFile(const std::filesystem::path& file, const std::string& displayName);

}  // namespace plumage
