#pragma once

namespace plumage {

void RegisterParticlesTypes();

}  // namespace plumage
