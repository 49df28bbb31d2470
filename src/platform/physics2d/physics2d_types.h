#pragma once

namespace plumage {

void RegisterPhysics2DTypes();

}  // namespace plumage
