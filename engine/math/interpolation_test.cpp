/*
 * Pins down the path, clamping and unit length of the rotation blends, and the step results of
 * SmoothDamp. Rotations are compared by the absolute dot product, which is 1 for both q and -q, so
 * the sign a blend happens to return does not matter.
 */
#include "engine/math/interpolation.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(InterpolationTest, SlerpClampsAndTakesTheShorterArc) {
    const Quat a = QuatIdentity();
    const Quat b = Euler(0, 90, 0);
    EXPECT_NEAR(std::abs(glm::dot(Slerp(a, b, 0.5f), Euler(0, 45, 0))), 1.0f, 1e-6f);
    EXPECT_NEAR(std::abs(glm::dot(Slerp(a, b, 7.0f), b)), 1.0f, 1e-6f);
    EXPECT_NEAR(std::abs(glm::dot(Slerp(a, b, -1.0f), a)), 1.0f, 1e-6f);
    // Without clamping, t = 2 carries on past b: twice the 90 degree turn is 180.
    EXPECT_NEAR(std::abs(glm::dot(SlerpUnclamped(a, b, 2.0f), Euler(0, 180, 0))), 1.0f, 1e-5f);
    // -b is the same rotation: the path must still be the 45 degree one.
    EXPECT_NEAR(std::abs(glm::dot(Slerp(a, -b, 0.5f), Euler(0, 45, 0))), 1.0f, 1e-6f);
    // b is scaled to length 3 to show that inputs are normalised before blending.
    EXPECT_NEAR(glm::length(Slerp(a, b * 3.0f, 0.3f)), 1.0f, 1e-6f);
}

TEST(InterpolationTest, SmoothDampIsCriticallyDampedAndNeverOvershoots) {
    float velocity = 0.0f;
    // The very large maxSpeed keeps the speed limit out of play, so these numbers come from the
    // spring step alone.
    const float first = SmoothDamp(0.0f, 10.0f, velocity, 1.0f, 1e9f, 0.1f);
    EXPECT_NEAR(first, 0.172636f, 1e-5f);
    EXPECT_NEAR(velocity, 3.275788f, 1e-5f);

    float value = 0.0f;
    velocity = 0.0f;
    // 600 steps of 1/60 s are 10 seconds, over thirty times smoothTime, so the value must have
    // settled; the assertion inside the loop catches a single step above the target.
    for (int i = 0; i < 600; ++i) {
        value = SmoothDamp(value, 10.0f, velocity, 0.3f, 1e9f, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f);
    }
    EXPECT_NEAR(value, 10.0f, 1e-4f);

    velocity = 0.0f;
    const float limited = SmoothDamp(0.0f, 100.0f, velocity, 1.0f, 2.0f, 0.1f);
    EXPECT_LE(limited, 0.2f + 1e-5f);  // at most maxSpeed * dt

    velocity = 0.0f;
    // Starting on the target takes the snapping branch, so the result is exact and can be compared
    // with EXPECT_EQ.
    EXPECT_EQ(SmoothDamp(5.0f, 5.0f, velocity, 1.0f, 1e9f, 0.1f), 5.0f);
    EXPECT_EQ(velocity, 0.0f);
}

}  // namespace
}  // namespace engine
