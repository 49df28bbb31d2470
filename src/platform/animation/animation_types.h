#pragma once

namespace plumage {

// Makes the animation components known to the loader, Instantiate and automation.
void RegisterAnimationTypes();

}  // namespace plumage
