/*
 * Checks the colour text in three steps: reading it, writing it, and carrying it through the
 * picker's hue, saturation and value form and back. The last test relies on both functions the
 * first two cover.
 */
#include "ui/dialogs/hex_colour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/color_conversion.h"

namespace vexmold {
namespace {

TEST(HexColourTest, ReadsSixDigitsInEitherCaseWithOrWithoutTheHash) {
    struct Case {
        const char* text;
        bool valid;
        int r, g, b;
    };
    // "0x1234" and "#12 456" have the right length and fail on a single character, while
    // "##123456" fails because only one hash is removed.
    const Case cases[] = {
        {"#3A7FC2", true, 0x3A, 0x7F, 0xC2},
        {"3a7fc2", true, 0x3A, 0x7F, 0xC2},
        {"#fFa0B1", true, 0xFF, 0xA0, 0xB1},
        {"  #000000 ", true, 0, 0, 0},
        {"FFFFFF", true, 255, 255, 255},
        {"", false, 0, 0, 0},
        {"#", false, 0, 0, 0},
        {"#FFF", false, 0, 0, 0},
        {"#12G456", false, 0, 0, 0},
        {"##123456", false, 0, 0, 0},
        {"1234567", false, 0, 0, 0},
        {"0x1234", false, 0, 0, 0},
        {"#12 456", false, 0, 0, 0},
        {"#-12345", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto colour = ParseHexColour(c.text);
        // Stops the test on a mismatch, so an empty result is never dereferenced below.
        ASSERT_EQ(colour.has_value(), c.valid) << c.text;
        if (!c.valid) continue;
        EXPECT_EQ(*colour, engine::Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f)) << c.text;
    }
}

TEST(HexColourTest, WritesUpperCaseWithChannelsClampedAndRounded) {
    EXPECT_EQ(FormatHexColour({0x3A / 255.0f, 0x7F / 255.0f, 0xC2 / 255.0f, 0.2f}), "#3A7FC2");
    // Half of 255 is 127.5, which rounds up to 128, or 80 in hexadecimal.
    EXPECT_EQ(FormatHexColour({1.0f, 0.0f, 0.5f}), "#FF0080");
    EXPECT_EQ(FormatHexColour({-1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN()}), "#00FF00");
}

// Steps of 5 include both 0 and 255, giving 52 values per channel and 140,608 colours.
TEST(HexColourTest, EveryTextSurvivesATripThroughHueSaturationAndValue) {
    for (int r = 0; r < 256; r += 5) {
        for (int g = 0; g < 256; g += 5) {
            for (int b = 0; b < 256; b += 5) {
                const engine::Color colour(r / 255.0f, g / 255.0f, b / 255.0f);
                const std::string text = FormatHexColour(colour);
                ASSERT_EQ(FormatHexColour(engine::HsvToRgb(engine::RgbToHsv(*ParseHexColour(text)))), text);
            }
        }
    }
}

}  // namespace
}  // namespace vexmold
