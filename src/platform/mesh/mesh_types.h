#pragma once

namespace plumage {

// The loader of "mesh:" assets; the mesh components register with the view types.
void RegisterMeshTypes();

}  // namespace plumage
