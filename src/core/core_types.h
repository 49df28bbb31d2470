#pragma once

namespace plumage {

// Makes the game-state components and records known to content and automation.
void RegisterCoreTypes();

}  // namespace plumage
