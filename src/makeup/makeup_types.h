#pragma once

namespace plumage {

// Registers the make-up salon's painting, tools, targets, effects and canvas for content.
void RegisterMakeUpTypes();

}  // namespace plumage
