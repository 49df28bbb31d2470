#pragma once
#include <filesystem>
#include <string>

#include "platform/mesh/mesh.h"

namespace plumage {

// The first mesh of a glTF 2.0 file (JSON; buffers embedded, or `.bin` files at or below `folder`):
// each triangle primitive is a sub-mesh, morph targets are blend shapes. Nothing in the file is
// trusted: deep nesting, wrong accessor types, out-of-range indices, reads past a buffer, buffer files
// outside the folder and absurd counts throw ContentError naming `displayName` and the place. Without
// a folder every buffer must be embedded.
Mesh ReadGltfMesh(const std::string& text, const std::string& displayName,
                  const std::filesystem::path& folder = {});
Mesh ReadGltfMeshFile(const std::filesystem::path& file, const std::string& displayName);

}  // namespace plumage
