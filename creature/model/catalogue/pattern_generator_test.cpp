/*
 * Checks generated images through their raw bytes: size, presence of both colours, seamless tiling
 * and repeatability. Each generator named in the list makes the same small non-square image, which
 * would show width and height being mixed up. A second test covers the seed and the size limit.
 */
#include "creature/model/catalogue/pattern_generator.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vexmold {
namespace {

// Sums the byte differences of two pixels over the four channels, so the result runs from 0 to
// 1020.
int Difference(const engine::Texture2D& t, int x0, int y0, int x1, int y1) {
    int sum = 0;
    const auto& data = t.RawData();
    for (int c = 0; c < 4; ++c) {
        sum += std::abs(int(data[(std::size_t(y0) * t.Width() + x0) * 4 + c]) -
                        int(data[(std::size_t(y1) * t.Width() + x1) * 4 + c]));
    }
    return sum;
}

// The seams between the last and first column and row are no rougher than the roughest step
// inside the image, so the pattern repeats without a visible edge. (Smooth patterns have small
// steps inside, so a seam that breaks them fails; hard-edged ones may step by anything.)
void ExpectTiles(const engine::Texture2D& t) {
    const int w = t.Width();
    const int h = t.Height();
    int inside = 0;
    int seam = 0;
    for (int y = 0; y < h; ++y) {
        seam = std::max(seam, Difference(t, w - 1, y, 0, y));
        for (int x = 0; x + 1 < w; ++x) inside = std::max(inside, Difference(t, x, y, x + 1, y));
    }
    for (int x = 0; x < w; ++x) {
        seam = std::max(seam, Difference(t, x, h - 1, x, 0));
        for (int y = 0; y + 1 < h; ++y) inside = std::max(inside, Difference(t, x, y, x, y + 1));
    }
    // The 8 leaves room for a seam slightly rougher than the inside, measured as a sum over four
    // channels.
    EXPECT_LE(seam, inside + 8) << t.Name();
}

TEST(PatternGeneratorTest, EveryGeneratorMakesATilingImageOfTheDeclaredSize) {
    const char* names[] = {"stripes", "spots", "scales", "gradient", "checker",
                           "rings",   "waves", "noise",  "dots"};
    for (const char* name : names) {
        PatternParameters p;
        p.generator = *ParsePatternGenerator(name);
        p.width = 64;
        p.height = 32;
        p.count = 4;
        p.angle = 30.0f;
        p.mark = {1, 0, 0, 1};
        p.base = {0, 0, 1, 1};
        const auto texture = GeneratePattern(p, name);
        ASSERT_EQ(texture->Width(), 64);
        ASSERT_EQ(texture->Height(), 32);
        EXPECT_EQ(texture->RawData().size(), 64u * 32u * 4u);
        bool sawMark = false;
        bool sawBase = false;
        // The mark is pure red and the base pure blue, so a high byte at offset 0 shows the mark
        // and one at offset 2 the base. A blend halfway reaches about 128 in both and counts for
        // neither.
        for (std::size_t o = 0; o < texture->RawData().size(); o += 4) {
            sawMark |= texture->RawData()[o] > 200;
            sawBase |= texture->RawData()[o + 2] > 200;
        }
        EXPECT_TRUE(sawMark && sawBase) << name << " must show both colours";
        ExpectTiles(*texture);
        EXPECT_EQ(GeneratePattern(p, name)->RawData(), texture->RawData()) << name << " must be repeatable";
    }
    EXPECT_EQ(ParsePatternGenerator("plaid"), std::nullopt);
}

TEST(PatternGeneratorTest, SeedChangesRandomPatterns) {
    PatternParameters p;
    p.generator = PatternGeneratorKind::Spots;
    p.width = p.height = 32;
    const auto first = GeneratePattern(p, "a");
    p.seed = 2;
    EXPECT_NE(GeneratePattern(p, "b")->RawData(), first->RawData());
    // One past the limit, so that the boundary itself is tested.
    p.width = PatternLimits::kMaxSize + 1;
    EXPECT_THROW(GeneratePattern(p, "huge"), std::invalid_argument);
}

}  // namespace
}  // namespace vexmold
