// Colour space conversions: hue/saturation/value and the sRGB transfer functions.
#pragma once

#include "engine/math/color.h"

namespace engine {

struct Hsv {
    float h = 0.0f;  // 0..1 around the colour wheel
    float s = 0.0f;
    float v = 0.0f;
};

Hsv RgbToHsv(const Color& colour);
// Alpha 1.
Color HsvToRgb(const Hsv& hsv);
inline Color HsvToRgb(float h, float s, float v) { return HsvToRgb(Hsv{h, s, v}); }

// The exact sRGB formulas, per channel.
float GammaToLinear(float channel);
float LinearToGamma(float channel);
// Red, green and blue converted; alpha kept.
Color GammaToLinear(const Color& colour);
Color LinearToGamma(const Color& colour);

}  // namespace engine
