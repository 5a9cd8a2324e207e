// Colour contrast against white, for generated text colours, and small colour helpers.
#pragma once

#include "engine/math/color.h"

namespace vexmold {

class ColourUtility {
public:
    ColourUtility() = delete;

    static constexpr float kValueStep = 0.02f;

    // 1.05 / (L + 0.05) with L the relative luminance of the linear channels.
    static float ContrastRatio(const engine::Color& colour);
    static bool HasContrast(const engine::Color& colour, float minimum) { return ContrastRatio(colour) >= minimum; }
    // The brightest colour of the same hue and saturation, stepping the value down from the
    // colour's own, that reaches `minimum`; black when none does. Alpha is kept.
    static engine::Color EnsureContrast(const engine::Color& colour, float minimum);
    static engine::Color WithAlpha(const engine::Color& colour, float alpha) {
        return {colour.r, colour.g, colour.b, alpha};
    }
    // Between the red, green and blue channels; alpha is ignored.
    static float Distance(const engine::Color& a, const engine::Color& b);
};

}  // namespace vexmold
