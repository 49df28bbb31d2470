#pragma once

namespace plumage {

// Registers the texture painter for content.
void RegisterPaintTypes();

}  // namespace plumage
