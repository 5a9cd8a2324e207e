/*
 * Checks that the smoothed unscaled frame time takes the first frame's length, then closes a fifth
 * of the gap per frame, even at time scale zero.
 */
#include "engine/time/time.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TimeTest, TheSmoothedFrameTimeStartsAtTheFirstFrameAndFollowsSlowly) {
    Time time;
    time.SetTimeScale(0.0f);
    time.BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(time.SmoothUnscaledDeltaTime(), 0.1f);
    time.BeginFrame(0.2f);
    // 0.1 + 0.2 * (0.2 - 0.1) = 0.12.
    EXPECT_FLOAT_EQ(time.SmoothUnscaledDeltaTime(), 0.12f);
    for (int i = 0; i < 200; ++i) time.BeginFrame(0.05f);
    EXPECT_NEAR(time.SmoothUnscaledDeltaTime(), 0.05f, 1e-6f);
}

}  // namespace
}  // namespace engine
