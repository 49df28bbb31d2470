#pragma once

namespace plumage {

// The window's frame period: 60 frames a second while the player plays; after a few seconds without
// input, 30, which keeps the heroine's breathing and blinking smooth at half the cost.
double FramePeriod(double now, double lastInput);

}  // namespace plumage
