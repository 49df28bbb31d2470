#pragma once

namespace plumage {

// Registers the salon controllers with the content loader.
void RegisterWardrobeTypes();

}  // namespace plumage
