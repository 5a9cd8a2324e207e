/*
 * Converts colours between RGB and HSV, with hue as a 0..1 turn, and between sRGB-encoded and
 * linear channels. Alpha is not part of HSV and comes back as 1, while the gamma conversions pass
 * it through.
 */
#include "engine/math/color_conversion.h"

#include <algorithm>
#include <cmath>

namespace engine {

Hsv RgbToHsv(const Color& colour) {
    const float maxChannel = std::max({colour.r, colour.g, colour.b});
    const float minChannel = std::min({colour.r, colour.g, colour.b});
    const float delta = maxChannel - minChannel;
    Hsv hsv;
    hsv.v = maxChannel;
    // Greys and black have no defined hue, and this also avoids dividing by zero.
    if (delta <= 0.0f || maxChannel <= 0.0f) return hsv;
    hsv.s = delta / maxChannel;
    float hue;
    if (colour.r == maxChannel) {
        hue = (colour.g - colour.b) / delta;
    } else if (colour.g == maxChannel) {
        hue = 2.0f + (colour.b - colour.r) / delta;
    } else {
        hue = 4.0f + (colour.r - colour.g) / delta;
    }
    hue /= 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, which wraps to about
    // 0.917.
    if (hue < 0.0f) hue += 1.0f;
    hsv.h = hue;
    return hsv;
}

Color HsvToRgb(const Hsv& hsv) {
    const float v = hsv.v;
    const float s = std::clamp(hsv.s, 0.0f, 1.0f);
    if (s <= 0.0f) return {v, v, v, 1.0f};
    // Wraps any hue into one turn, so 1.25 and -0.75 both act as 0.25.
    float h = hsv.h - std::floor(hsv.h);
    h *= 6.0f;
    // A tiny negative hue can round up to a full 1.0, giving sector 6; the cap keeps it in the
    // last one.
    const int sector = std::min(static_cast<int>(h), 5);
    const float f = h - static_cast<float>(sector);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        default: return {v, p, q, 1.0f};
    }
}

float GammaToLinear(float channel) {
    // The sRGB curve is linear near black and a power above that.
    if (channel <= 0.04045f) return channel / 12.92f;
    return std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

float LinearToGamma(float channel) {
    if (channel <= 0.0031308f) return channel * 12.92f;
    return 1.055f * std::pow(channel, 1.0f / 2.4f) - 0.055f;
}

Color GammaToLinear(const Color& colour) {
    return {GammaToLinear(colour.r), GammaToLinear(colour.g), GammaToLinear(colour.b), colour.a};
}

Color LinearToGamma(const Color& colour) {
    return {LinearToGamma(colour.r), LinearToGamma(colour.g), LinearToGamma(colour.b), colour.a};
}

}  // namespace engine
