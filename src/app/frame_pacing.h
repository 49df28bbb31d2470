#pragma once

namespace plumage {

// The window's frame period: 60 frames a second while the player plays; after a few seconds without
// input, 15, where the heroine's breathing looks the same and a still window costs little.
double FramePeriod(double now, double lastInput);

}  // namespace plumage
