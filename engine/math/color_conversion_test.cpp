/*
 * Converts a handful of known colours to HSV and back, then exercises the sRGB transfer functions
 * on both sides of their linear toe. The expected values are worked out by hand, so the HSV round
 * trip cannot hide an error shared by both directions.
 */
#include "engine/math/color_conversion.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ColorConversionTest, HsvOfKnownColours) {
    struct Case {
        Color rgb;
        Hsv hsv;
    };
    // The last row follows the general path: green is the largest channel and the spread is 0.4 -
    // 0.1 = 0.3, so hue is (2 + (0.1 - 0.2) / 0.3) / 6 = 5/18 and saturation is 0.3 / 0.4 = 0.75.
    // Grey and black have no spread, so their hue is expected to be 0; black must also give
    // saturation 0 although its value is 0.
    const Case cases[] = {
        {{1, 0, 0, 1}, {0, 1, 1}},          {{0, 1, 0, 1}, {1.0f / 3, 1, 1}}, {{0, 0, 1, 1}, {2.0f / 3, 1, 1}},
        {{1, 0, 1, 1}, {5.0f / 6, 1, 1}},   {{0.5f, 0.5f, 0.5f, 1}, {0, 0, 0.5f}}, {{0, 0, 0, 1}, {0, 0, 0}},
        {{0.2f, 0.4f, 0.1f, 1}, {5.0f / 18, 0.75f, 0.4f}},
    };
    for (const Case& c : cases) {
        const Hsv hsv = RgbToHsv(c.rgb);
        EXPECT_NEAR(hsv.h, c.hsv.h, 1e-6f);
        EXPECT_NEAR(hsv.s, c.hsv.s, 1e-6f);
        EXPECT_NEAR(hsv.v, c.hsv.v, 1e-6f);
        const Color back = HsvToRgb(hsv);
        EXPECT_NEAR(back.r, c.rgb.r, 1e-6f);
        EXPECT_NEAR(back.g, c.rgb.g, 1e-6f);
        EXPECT_NEAR(back.b, c.rgb.b, 1e-6f);
        EXPECT_EQ(back.a, 1.0f);
    }
}

TEST(ColorConversionTest, SrgbTransferFunctions) {
    // 0.04045 is the last input of the straight segment, where the curve is a plain division by
    // 12.92.
    EXPECT_FLOAT_EQ(GammaToLinear(0.04045f), 0.04045f / 12.92f);
    EXPECT_NEAR(GammaToLinear(0.5f), 0.21404114f, 1e-6f);
    EXPECT_FLOAT_EQ(GammaToLinear(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(LinearToGamma(0.002f), 0.002f * 12.92f);
    for (float c = 0.0f; c <= 1.0f; c += 0.05f) EXPECT_NEAR(LinearToGamma(GammaToLinear(c)), c, 1e-5f);
    const Color linear = GammaToLinear(Color{0.5f, 0.5f, 0.5f, 0.5f});
    // Alpha is coverage, not light: had it gone through the curve it would be about 0.214.
    EXPECT_EQ(linear.a, 0.5f);
}

}  // namespace
}  // namespace engine
