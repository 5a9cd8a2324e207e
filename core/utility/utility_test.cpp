// The utility families: guards, colour contrast, vectors, rotations, transforms, dates, shuffling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

#include "core/utility/collection_utility.h"
#include "core/utility/colour_utility.h"
#include "core/utility/date_time_utility.h"
#include "core/utility/finite_utility.h"
#include "core/utility/mathf_utility.h"
#include "core/utility/quaternion_utility.h"
#include "core/utility/random_utility.h"
#include "core/utility/transform_utility.h"
#include "core/utility/vector3_utility.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace vexmold {
namespace {

using engine::Vec3;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(FiniteUtilityTest, Guards) {
    // The extremes of the float range, the largest value and the smallest subnormal, still count
    // as finite.
    EXPECT_TRUE(FiniteUtility::IsFinite(std::numeric_limits<float>::max()));
    EXPECT_TRUE(FiniteUtility::IsFinite(std::numeric_limits<float>::denorm_min()));
    EXPECT_FALSE(FiniteUtility::IsFinite(kNaN));
    EXPECT_FALSE(FiniteUtility::IsFinite(-kInf));
    EXPECT_FALSE(FiniteUtility::IsFinite(Vec3(0, kNaN, 0)));
    EXPECT_FALSE(FiniteUtility::IsFinite(engine::Vec2(kInf, 0)));

    EXPECT_TRUE(FiniteUtility::IsFinite(engine::QuatIdentity()));
    EXPECT_FALSE(FiniteUtility::IsFinite(engine::QuatXYZW(0, 0, 0, 0)));
    // 0.0009 squared is 8.1e-7, just under the limit: for quaternions the check also refuses those
    // too short to give a direction, not just NaN and infinity.
    EXPECT_FALSE(FiniteUtility::IsFinite(engine::QuatXYZW(0, 0, 0, 0.0009f)));  // norm² below 1e-6
    EXPECT_FALSE(FiniteUtility::IsFinite(engine::QuatXYZW(kNaN, 0, 0, 1)));
    EXPECT_EQ(FiniteUtility::OrDefault(engine::QuatXYZW(0, 0, 0, 0), engine::QuatIdentity()), engine::QuatIdentity());

    // A negative scale mirrors and is accepted; zero flattens an axis and is not.
    EXPECT_TRUE(FiniteUtility::IsValidScale(Vec3(1, -2, 0.5f)));
    EXPECT_FALSE(FiniteUtility::IsValidScale(Vec3(1, 0, 1)));
    EXPECT_FALSE(FiniteUtility::IsValidScale(Vec3(1, kNaN, 1)));

    engine::Bounds huge;
    huge.extents = Vec3(std::numeric_limits<float>::max(), 1, 1);  // twice that overflows
    EXPECT_FALSE(FiniteUtility::IsFinite(huge));
    EXPECT_TRUE(FiniteUtility::IsFinite(engine::Bounds({0, 0, 0}, {1, 1, 1})));
    engine::Mat4 matrix(1.0f);
    EXPECT_TRUE(FiniteUtility::IsFinite(matrix));
    // glm indexes by column first, so this is the z part of the translation; one bad element must
    // spoil the whole matrix.
    matrix[3][2] = kInf;
    EXPECT_FALSE(FiniteUtility::IsFinite(matrix));

    EXPECT_EQ(FiniteUtility::OrDefault(Vec3(1, kNaN, 3), Vec3(7)), Vec3(7));  // the fallback whole
    EXPECT_EQ(FiniteUtility::OrDefault(2.0f, 7.0f), 2.0f);
    EXPECT_EQ(FiniteUtility::ClampOrDefault(kNaN, 0, 1, 0.5f), 0.5f);
    EXPECT_EQ(FiniteUtility::ClampOrDefault(5, 0, 1, 0.5f), 1.0f);
    // Infinity takes the fallback 0.5 instead of the nearest bound 0; only finite values, such as
    // the 5 above, are clamped.
    EXPECT_EQ(FiniteUtility::ClampOrDefault(-kInf, 0, 1, 0.5f), 0.5f);
}

TEST(ColourUtilityTest, ContrastAgainstWhite) {
    EXPECT_NEAR(ColourUtility::ContrastRatio({1, 1, 1, 1}), 1.0f, 1e-6f);
    // Contrast is (1 + 0.05) / (luminance + 0.05): white gives 1.05 / 1.05 = 1 and black 1.05 /
    // 0.05 = 21, the highest ratio possible.
    EXPECT_NEAR(ColourUtility::ContrastRatio({0, 0, 0, 1}), 21.0f, 1e-4f);
    EXPECT_TRUE(ColourUtility::HasContrast({0, 0, 0, 1}, 21.0f - 1e-3f));

    // Dark enough already, so the colour must come back unchanged, alpha included.
    const engine::Color dark{0.1f, 0.2f, 0.3f, 0.5f};
    const engine::Color kept = ColourUtility::EnsureContrast(dark, 4.5f);
    EXPECT_NEAR(kept.r, dark.r, 1e-6f);
    EXPECT_NEAR(kept.b, dark.b, 1e-6f);
    EXPECT_EQ(kept.a, 0.5f);

    const engine::Color yellow{1, 1, 0, 0.25f};
    const engine::Color darker = ColourUtility::EnsureContrast(yellow, 4.5f);
    EXPECT_GE(ColourUtility::ContrastRatio(darker), 4.5f);
    EXPECT_EQ(darker.b, 0.0f);
    EXPECT_NEAR(darker.r, darker.g, 1e-6f);  // same hue
    EXPECT_EQ(darker.a, 0.25f);
    // One step brighter would not reach it: the brightest one that does.
    const engine::Color brighter{darker.r + ColourUtility::kValueStep, darker.g + ColourUtility::kValueStep, 0, 1};
    // For this yellow, red and green are both the brightness, so adding one step to each tries the
    // next brighter candidate.
    EXPECT_LT(ColourUtility::ContrastRatio(brighter), 4.5f);

    // No colour reaches 50 against white, so the search runs down to black instead of failing.
    const engine::Color impossible = ColourUtility::EnsureContrast({1, 0, 0, 1}, 50.0f);
    EXPECT_EQ(impossible.r, 0.0f);
    // Red and alpha both differ by 1, yet the distance is 1: alpha is left out.
    EXPECT_NEAR(ColourUtility::Distance({1, 0, 0, 0}, {0, 0, 0, 1}), 1.0f, 1e-6f);
}

TEST(VectorAndMathUtilityTest, SmallOperations) {
    EXPECT_FALSE(Vector3Utility::IsFartherThan({3, 4, 0}, {0, 0, 0}, 5.0f));  // exactly at the distance
    // The comparison uses squares: 9 + 16 + 0.0001 is more than 25, while the case above gives
    // exactly 25 and is not farther.
    EXPECT_TRUE(Vector3Utility::IsFartherThan({3, 4, 0.01f}, {0, 0, 0}, 5.0f));
    EXPECT_EQ(Vector3Utility::Reciprocal({2, 4, -0.5f}), Vec3(0.5f, 0.25f, -2.0f));
    // The squared angle, 1e-12, is below the 1e-10 cut-off, so the point is returned untouched and
    // can be compared exactly.
    EXPECT_EQ(Vector3Utility::RotateAround({2, 0, 0}, {1, 0, 0}, {0, 0, 1e-6f}), Vec3(2, 0, 0));
    // The offset from the pivot, (1, 0, 0), turns by 90 degrees about Y into (0, 0, -1); adding
    // the pivot gives (1, 0, -1).
    const Vec3 turned = Vector3Utility::RotateAround({2, 0, 0}, {1, 0, 0}, {0, 90, 0});
    EXPECT_NEAR(turned.x, 1.0f, 1e-6f);
    EXPECT_NEAR(turned.z, -1.0f, 1e-6f);
    EXPECT_EQ(Vector3Utility::ClampComponents({-5, 0.5f, 5}, Vec3(0), Vec3(1)), Vec3(0, 0.5f, 1));
    EXPECT_EQ(Vector3Utility::Scale({1, 2, 3}, {2, 2, -1}), Vec3(2, 4, -3));

    // x² - 3x + 2 has the roots 1 and 2; the last argument is the sign before the square root and
    // picks (3 + 1) / 2 or (3 - 1) / 2.
    EXPECT_EQ(MathfUtility::QuadraticRoot(1, -3, 2, 1), 2.0f);
    EXPECT_EQ(MathfUtility::QuadraticRoot(1, -3, 2, -1), 1.0f);
    // The discriminant of x² + 1 is -4, so there is no real root and the result is NaN.
    EXPECT_TRUE(std::isnan(MathfUtility::QuadraticRoot(1, 0, 1, 1)));

    const std::map<std::string, int> map{{"a", 1}, {"b", 2}, {"c", 2}};
    // Both "b" and "c" hold 2; std::map runs in key order, so the first match is "b".
    EXPECT_EQ(CollectionUtility::KeyOf(map, 2), "b");
    EXPECT_EQ(CollectionUtility::KeyOf(map, 9), "");
}

TEST(QuaternionUtilityTest, ClampAngleAndSmoothing) {
    struct Case {
        float angle, min, max, expected;
    };
    // At most one full turn is added or taken away before clamping, and only beyond 360 either
    // way: -400 becomes -40, 720 becomes 360 and not 0, and -360 stays. The last two cases need no
    // turn and are simply clamped.
    const Case cases[] = {{-400, -90, 90, -40}, {400, -90, 90, 40}, {-360, -400, 400, -360},
                          {720, -400, 400, 360},  {100, -90, 90, 90}, {-10, 0, 90, 0}};
    for (const Case& c : cases) EXPECT_EQ(QuaternionUtility::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;

    // From 350 to 10 degrees about Y the short way is +20 through 0, not -340.
    Vec3 velocity(0.0f);
    engine::Quat rotation = engine::Euler(0, 350, 0);
    const engine::Quat target = engine::Euler(0, 10, 0);
    rotation = QuaternionUtility::SmoothDampRotation(rotation, target, velocity, 0.5f, 1e9f, 0.1f);
    // A positive rate about Y shows that the short way was taken.
    EXPECT_GT(velocity.y, 0.0f);
    const float y = engine::EulerAngles(rotation).y;
    // The angle read back may lie on either side of the jump from 360 to 0, so both ranges are
    // accepted.
    EXPECT_TRUE(y > 350.0f || y < 10.0f) << y;
    // The velocity is passed by reference and carries over from call to call, so the steps form
    // one continuous motion.
    for (int i = 0; i < 200; ++i) {
        rotation = QuaternionUtility::SmoothDampRotation(rotation, target, velocity, 0.5f, 1e9f, 0.1f);
    }
    // q and -q are the same rotation, so the dot product may end near 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(rotation, target)), 1.0f, 1e-5f);
}

class TransformUtilityTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
};

TEST_F(TransformUtilityTest, ScaleResetAndChildren) {
    engine::Transform* parent = engine::GameObject::Create("parent")->GetTransform();
    // Powers of two have exact reciprocals, which lets the scales below be compared without a
    // tolerance.
    parent->SetLocalScale({2, 4, 0.5f});
    engine::Transform* child = engine::GameObject::Create("child", parent)->GetTransform();
    TransformUtility::SetWorldScale(*child, {1, 1, 1});
    EXPECT_EQ(child->LocalScale(), Vec3(0.5f, 0.25f, 2.0f));
    EXPECT_EQ(child->LossyScale(), Vec3(1, 1, 1));

    engine::Transform* other = engine::GameObject::Create("other")->GetTransform();
    // Moved and scaled first, so that the reset has something to undo.
    other->SetPosition({3, 3, 3});
    other->SetLocalScale({5, 5, 5});
    TransformUtility::ResetLocal(*other, parent);
    EXPECT_EQ(other->Parent(), parent);
    EXPECT_EQ(other->LocalPosition(), Vec3(0));
    EXPECT_EQ(other->LocalScale(), Vec3(1));
    EXPECT_EQ(TransformUtility::TransformRotation(*parent, engine::QuatIdentity()), parent->Rotation());

    engine::GameObject::Create("third", parent);
    // The third child is "other", which ResetLocal placed under this parent.
    ASSERT_EQ(parent->ChildCount(), 3);
    TransformUtility::DestroyChildren(*parent);
    EXPECT_EQ(parent->ChildCount(), 0);
}

TEST_F(TransformUtilityTest, SmoothMovesUseTheFrameTime) {
    engine::Transform* t = engine::GameObject::Create("mover")->GetTransform();
    // Sets the frame time to 0.1; no further tick follows, so all the moves and turns below use
    // that value.
    runtime.Tick(0.1f);
    TransformUtility::SmoothMove(*t, {10, 0, 0}, 2.0f);  // 0.2 of the way
    EXPECT_NEAR(t->Position().x, 2.0f, 1e-5f);
    TransformUtility::SmoothMove(*t, {10, 0, 0}, 100.0f);  // clamped to all of it
    EXPECT_NEAR(t->Position().x, 10.0f, 1e-5f);
    TransformUtility::SmoothRotate(*t, engine::Euler(0, 90, 0), 5.0f);  // half way
    EXPECT_NEAR(engine::EulerAngles(t->Rotation()).y, 45.0f, 1e-3f);
    // 0.1 * 50 is 5, held to the whole way, so the turn stops at 90 degrees and does not
    // overshoot.
    TransformUtility::SmoothRotate(*t, engine::Euler(0, 90, 0), 50.0f);
    EXPECT_NEAR(engine::EulerAngles(t->Rotation()).y, 90.0f, 1e-3f);
}

// A year here is a span of 365.2425 days, not a calendar anniversary, so the count can rise a day
// after the birthday: ten years need 3652.425 days, which 3652 miss and 3653 reach.
TEST(DateTimeUtilityTest, WholeYears) {
    using namespace std::chrono;
    const local_days birthday{year{2000} / March / 1};
    EXPECT_EQ(DateTimeUtility::YearsSince(birthday, local_days{year{2001} / February / 28}), 0);  // a day short
    EXPECT_EQ(DateTimeUtility::YearsSince(birthday, local_days{year{2001} / March / 2}), 1);
    EXPECT_EQ(DateTimeUtility::YearsSince(birthday, local_days{year{2010} / March / 1}), 9);  // 3652 days < 10 * 365.2425
    EXPECT_EQ(DateTimeUtility::YearsSince(birthday, local_days{year{2010} / March / 2}), 10);
    // The birthday lies half a day ahead; the result is cut towards zero, giving 0 and not -1.
    EXPECT_EQ(DateTimeUtility::YearsSince(birthday + hours{12}, local_days{year{2000} / March / 1}), 0);
    const local_seconds epoch = DateTimeUtility::FromUnixSeconds(0);
    const local_seconds dayLater = DateTimeUtility::FromUnixSeconds(86400);
    // Only the difference is compared, because a local time can depend on the machine's time zone.
    EXPECT_EQ(dayLater - epoch, hours{24});
}

TEST(RandomUtilityTest, ShuffleIsAPermutationAndMoves) {
    engine::Runtime runtime;
    engine::Runtime::Scope scope(runtime);
    std::vector<int> items(50);
    std::iota(items.begin(), items.end(), 0);
    std::vector<int> shuffled = items;
    RandomUtility::Shuffle(runtime, shuffled);
    // An even shuffle leaves 50 items in their old order once in 50! tries, so this does not fail
    // by chance.
    EXPECT_NE(shuffled, items);
    std::vector<int> sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    // Equal after sorting means that no item was lost or doubled.
    EXPECT_EQ(sorted, items);
    // Empty and single-item lists have nothing to swap; a bound of size() - 1 would wrap to a huge
    // number on the empty one.
    std::vector<int> empty;
    RandomUtility::Shuffle(runtime, empty);
    std::vector<int> one{7};
    RandomUtility::Shuffle(runtime, one);
    EXPECT_EQ(one, std::vector<int>{7});
}

}  // namespace
}  // namespace vexmold
