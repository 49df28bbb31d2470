#include "app/frame_pacing.h"

namespace plumage {
namespace {

constexpr double kPlayRate = 60;
constexpr double kIdleRate = 30;
constexpr double kIdleAfter = 3;  // seconds without input

}  // namespace

double FramePeriod(double now, double lastInput) {
    return now - lastInput >= kIdleAfter ? 1.0 / kIdleRate : 1.0 / kPlayRate;
}

}  // namespace plumage
