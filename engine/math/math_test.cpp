/*
 * Fixes the conventions other code relies on: Euler order, quaternion component order, comparison
 * tolerance and which way LookRotation faces. Directions are tested by rotating an axis and
 * looking at one component, which for a unit vector near 1 or -1 settles the other two.
 */
#include "engine/math/math.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(MathTest, EulerAppliesZThenXThenY) {
    const Quat q = Euler(90, 90, 0);
    // X by 90 sends forward to down; Y by 90 then sends down to down.
    const Vec3 f = q * axis::Forward;
    // The order shows here: turning by Y first would send forward to right, which the X turn
    // leaves alone, so f.y would be 0.
    EXPECT_NEAR(f.y, -1.0f, 1e-5f);
    const Quat z = Euler(0, 0, 90);
    const Vec3 r = z * axis::Right;
    EXPECT_NEAR(r.y, 1.0f, 1e-5f);
}

TEST(MathTest, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 180}, {45, 0, 300}};
    for (const Vec3& angles : cases) {
        // Compares rotations, not angles, because different triples can describe the same
        // rotation.
        const Vec3 back = EulerAngles(Euler(angles));
        const Quat a = Euler(angles);
        const Quat b = Euler(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << angles.x << "," << angles.y << "," << angles.z;
        EXPECT_GE(back.x, 0.0f);
        EXPECT_LT(back.y, 360.0f);
    }
}

TEST(MathTest, QuatTakesGameOrder) {
    const Quat q = QuatXYZW(0.1f, 0.2f, 0.3f, 0.9f);
    // Passing the arguments straight to GLM's constructor would put 0.2 in x.
    EXPECT_FLOAT_EQ(q.x, 0.1f);
    EXPECT_FLOAT_EQ(q.w, 0.9f);
}

TEST(MathTest, Approximately) {
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Approximately(0.0f, 0.0f));
    // The tolerance scales with the inputs: for 1e-30 it is about 1e-36, far below the difference.
    EXPECT_FALSE(Approximately(0.0f, 1e-30f));
    // One smallest step apart is within the floor of eight such steps.
    EXPECT_TRUE(Approximately(0.0f, std::numeric_limits<float>::denorm_min()));
}

TEST(MathTest, LookRotationFacesTheDirection) {
    const Quat q = LookRotation({1, 0, 0});
    const Vec3 f = q * axis::Forward;
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    const Vec3 u = q * axis::Up;
    EXPECT_NEAR(u.y, 1.0f, 1e-5f);
    // Up is parallel to this direction, so the result comes from the fallback that picks another
    // right axis; only the facing is determined, not the roll.
    const Quat straightUp = LookRotation({0, 1, 0});
    EXPECT_NEAR((straightUp * axis::Forward).y, 1.0f, 1e-5f);
    // Exact equality works because a zero direction returns the identity without computing
    // anything.
    EXPECT_EQ(LookRotation({0, 0, 0}), QuatIdentity());
}

}  // namespace
}  // namespace engine
