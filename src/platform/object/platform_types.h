#pragma once

namespace plumage {

// Makes the engine's own components known to the loader, Instantiate and automation.
void RegisterPlatformTypes();

}  // namespace plumage
