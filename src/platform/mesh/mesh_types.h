#pragma once

namespace plumage {

void RegisterMeshTypes();

}  // namespace plumage
