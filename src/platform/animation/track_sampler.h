#pragma once
#include "platform/animation/animator_controller.h"

namespace plumage {

// Shapes a 0..1 progress by an ease (quadratic in, out and in-out; step holds 0).
float ApplyEase(Ease ease, float u);

// The track's value at `t` seconds: the first key's before it, the last key's after.
TrackValue SampleTrack(const AnimationTrack& track, float t);

}  // namespace plumage
