#include "app/frame_pacing.h"

#include <gtest/gtest.h>

namespace plumage {
namespace {

TEST(FramePacing, SixtyWhilePlayedFifteenAfterThreeQuietSeconds) {
    struct Case {
        double now, lastInput, period;
    };
    const Case cases[] = {
        {0.0, 0.0, 1.0 / 60},     // the start counts as input: the first screens run at full rate
        {2.9, 0.0, 1.0 / 60},     // still within the quiet time
        {3.0, 0.0, 1.0 / 15},     // quiet long enough
        {100.0, 99.5, 1.0 / 60},  // a touch brings the full rate back at once
        {100.0, 40.0, 1.0 / 15},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(FramePeriod(c.now, c.lastInput), c.period) << c.now << " " << c.lastInput;
}

}  // namespace
}  // namespace plumage
