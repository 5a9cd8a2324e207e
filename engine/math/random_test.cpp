/*
 * Tests that seeds reproduce, that ranges keep their bounds, that runtimes do not share a
 * generator, and how boxes grow and overlap.
 */
#include "engine/math/random.h"

#include <gtest/gtest.h>

#include "engine/math/bounds.h"
#include "engine/runtime/runtime.h"

namespace engine {
namespace {

TEST(RandomTest, SeedsRepeatAndRangesHold) {
    Random a(42);
    Random b(42);
    Random c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        // The non-short-circuiting |= keeps c drawing once per round, in step with a and b, even
        // after a difference is found.
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);
    int counts[3] = {};
    for (int i = 0; i < 3000; ++i) {
        const float v = a.Range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        const int k = a.Range(0, 3);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 3);
        ++counts[k];
    }
    // 3000 draws over three values average 1000 apiece; 800 leaves ample room for chance while
    // still catching a lopsided mapping.
    for (int count : counts) EXPECT_GT(count, 800);
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(RandomTest, SharedGeneratorIsPerRuntime) {
    Runtime first;
    Runtime second;
    first.Get<Random>().InitState(7);
    second.Get<Random>().InitState(7);
    // The second runtime draws first on purpose: with one shared state, the first runtime would
    // then get the second number of the sequence and the comparison would fail.
    const std::uint32_t fromSecond = second.Get<Random>().NextUInt();
    EXPECT_EQ(first.Get<Random>().NextUInt(), fromSecond);
}

TEST(BoundsTest, EncapsulateAndContain) {
    // The arguments are centre and full size, so this box spans -1 to 1 and the corner (1, 1, 1)
    // counts as inside.
    Bounds box({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(box.Contains({1, 1, 1}));
    EXPECT_FALSE(box.Contains({1.01f, 0, 0}));
    // Growing to x = 3 leaves the minimum at -1, so the centre moves to (-1 + 3) / 2 = 1.
    box.Encapsulate(Vec3(3, 0, 0));
    EXPECT_EQ(box.Min(), Vec3(-1, -1, -1));
    EXPECT_EQ(box.Max(), Vec3(3, 1, 1));
    EXPECT_EQ(box.center, Vec3(1, 0, 0));
    // This box spans 3 to 5 in x and shares just the face at 3, which counts as intersecting; the
    // next one starts at 4.5.
    EXPECT_TRUE(box.Intersects(Bounds({4, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(box.Intersects(Bounds({5, 0, 0}, {1, 1, 1})));
}

}  // namespace
}  // namespace engine
