#pragma once
#include <memory>
#include <string_view>

#include "platform/content/assets.h"
#include "platform/mesh/mesh.h"

namespace plumage {

// "mesh:heroine/chick_body01" -> content/meshes/heroine/chick_body01.gltf. A file that does not load
// logs one error naming it and gives an empty mesh (drawn as nothing, never hit by a ray).
std::shared_ptr<Mesh> LoadMesh(std::string_view path);

}  // namespace plumage
