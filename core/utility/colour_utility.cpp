/*
 * Measures colours and darkens them until they stand out against white. EnsureContrast works on
 * the HSV value and asks ContrastRatio again after each step.
 */
#include "core/utility/colour_utility.h"

#include <cmath>

#include "engine/math/color_conversion.h"

namespace vexmold {

// White has luminance 1 and gives 1.05 / 1.05 = 1; black gives 1.05 / 0.05 = 21, the highest
// ratio, so no larger minimum can be reached.
float ColourUtility::ContrastRatio(const engine::Color& colour) {
    const engine::Color linear = engine::GammaToLinear(colour);
    const float luminance = 0.2126f * linear.r + 0.7152f * linear.g + 0.0722f * linear.b;
    return 1.05f / (luminance + 0.05f);
}

engine::Color ColourUtility::EnsureContrast(const engine::Color& colour, float minimum) {
    engine::Hsv hsv = engine::RgbToHsv(colour);
    const auto at = [&](float value) {
        // The last step may go just below zero: that is black, not a negative colour.
        return engine::HsvToRgb(hsv.h, hsv.s, value > 0.0f ? value : 0.0f);
    };
    while (ContrastRatio(at(hsv.v)) < minimum && hsv.v > 0.0f) hsv.v -= kValueStep;
    return WithAlpha(at(hsv.v), colour.a);
}

float ColourUtility::Distance(const engine::Color& a, const engine::Color& b) {
    const float dr = a.r - b.r;
    const float dg = a.g - b.g;
    const float db = a.b - b.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

}  // namespace vexmold
