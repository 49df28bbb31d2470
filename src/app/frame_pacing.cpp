#include "app/frame_pacing.h"

namespace plumage {
namespace {

constexpr double kPlayRate = 60;
// Measured under Xvfb at the home screen: 4.7 % of a core at 30, 3.3 % at 20, 2.5 % at 15. Her breathing
// moves 1 % in 3.2 s, invisible at any of them, and a blink (0.19 s) still takes three frames.
constexpr double kIdleRate = 15;
constexpr double kIdleAfter = 3;  // seconds without input

}  // namespace

double FramePeriod(double now, double lastInput) {
    return now - lastInput >= kIdleAfter ? 1.0 / kIdleRate : 1.0 / kPlayRate;
}

}  // namespace plumage
