/*
 * Computes for each pixel a mix value m between 0 and 1 and blends the base colour towards the
 * mark colour by it. GeneratePattern checks its parameters, prepares the stripe direction and the
 * random spots once, then picks the formula for m per pixel. Repetition rests on directions
 * rounded to whole periods, distances measured to the nearest copy of a point, and noise cells
 * that wrap around. Randomness comes from a hash of indices and the seed, so the same parameters
 * give the same image.
 */
#include "creature/model/catalogue/pattern_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace vexmold {

namespace {

constexpr float kPi = 3.14159265358979f;

// Floor rounds down, so negative input wraps as well: -0.25 gives 0.75, where std::fmod would give
// -0.25.
float Fract(float x) { return x - std::floor(x); }

std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}
// Keeps the top 24 bits, which a float holds exactly, and divides by 2^24, so the result lies in
// [0, 1) and cannot round up to 1.
float Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return static_cast<float>(Hash(a, b, c) >> 8) / static_cast<float>(1u << 24);
}

// 1 inside [0, coverage) of a period, 0 outside, blended over about one pixel (`pixel` in periods).
float Band(float t, float coverage, float pixel) {
    const float x = Fract(t);
    // Signed distance to the nearest band edge, positive inside. With coverage 0.5 and pixel 0.1,
    // x = 0.25 gives 0.25 and a full 1, x = 0.5 lies on the edge and gives 0.5, and x = 0.75 gives
    // -0.25 and so 0.
    const float inside = x < coverage ? std::min(x, coverage - x) : -std::min(x - coverage, 1.0f - x);
    return std::clamp(inside / std::max(pixel, 1e-6f) + 0.5f, 0.0f, 1.0f);
}

// 1 inside a disc of `radius`, blended over about one pixel.
float Disc(float distance, float radius, float pixel) {
    return std::clamp((radius - distance) / std::max(pixel, 1e-6f) + 0.5f, 0.0f, 1.0f);
}

// The shortest offset between two points of a tile that repeats every 1 in u and v.
float TileDistance(float du, float dv) {
    // Goes the short way round the tile: an offset of 0.9 becomes -0.1.
    du -= std::round(du);
    dv -= std::round(dv);
    return std::sqrt(du * du + dv * dv);
}

// An integer direction of about `count` periods across the tile, so that the pattern repeats.
std::array<float, 2> LatticeDirection(int count, float angleDegrees) {
    const float a = angleDegrees * kPi / 180.0f;
    // Whole components make the phase change by a whole number from one tile edge to the other. A
    // count of 4 at 30 degrees gives (3.46, 2), rounded to (3, 2), so count and angle are met
    // approximately.
    float x = std::round(static_cast<float>(count) * std::cos(a));
    float y = std::round(static_cast<float>(count) * std::sin(a));
    if (x == 0.0f && y == 0.0f) x = 1.0f;
    return {x, y};
}

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

float ValueNoise(float u, float v, int cells, std::uint32_t seed) {
    const float x = u * static_cast<float>(cells);
    const float y = v * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = Smooth(x - static_cast<float>(x0));
    const float fy = Smooth(y - static_cast<float>(y0));
    auto at = [&](int i, int j) {
        // The second modulo lifts negative remainders. With 4 cells, corner 4 wraps to 0 and
        // corner -1 to 3, so the right edge of the tile reads the same corners as the left.
        const auto wrap = [cells](int k) {
            return static_cast<std::uint32_t>(((k % cells) + cells) % cells);
        };
        return Hash01(wrap(i), wrap(j), seed);
    };
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return a + (b - a) * fy;
}

struct Spot {
    float u;
    float v;
    float radius;
};

}  // namespace

std::optional<PatternGeneratorKind> ParsePatternGenerator(std::string_view name) {
    static constexpr std::pair<std::string_view, PatternGeneratorKind> kNames[] = {
        {"stripes", PatternGeneratorKind::Stripes}, {"spots", PatternGeneratorKind::Spots},
        {"scales", PatternGeneratorKind::Scales},   {"gradient", PatternGeneratorKind::Gradient},
        {"checker", PatternGeneratorKind::Checker}, {"rings", PatternGeneratorKind::Rings},
        {"waves", PatternGeneratorKind::Waves},     {"noise", PatternGeneratorKind::Noise},
        {"dots", PatternGeneratorKind::Dots},
    };
    for (const auto& [text, kind] : kNames) {
        if (text == name) return kind;
    }
    return std::nullopt;
}

std::shared_ptr<engine::Texture2D> GeneratePattern(const PatternParameters& p, std::string name) {
    const bool ok = p.width >= PatternLimits::kMinSize && p.width <= PatternLimits::kMaxSize &&
                    p.height >= PatternLimits::kMinSize && p.height <= PatternLimits::kMaxSize &&
                    p.count >= 1 && p.count <= PatternLimits::kMaxCount && p.octaves >= 1 &&
                    p.octaves <= PatternLimits::kMaxOctaves && std::isfinite(p.coverage) &&
                    std::isfinite(p.angle) && std::isfinite(p.amplitude);
    if (!ok) throw std::invalid_argument("pattern parameters are outside their limits");

    auto texture = std::make_shared<engine::Texture2D>(p.width, p.height, std::move(name));
    const float pixelU = 1.0f / static_cast<float>(p.width);
    const float pixelV = 1.0f / static_cast<float>(p.height);
    const float pixel = std::max(pixelU, pixelV);
    const float coverage = std::clamp(p.coverage, 0.0f, 1.0f);
    const auto k = LatticeDirection(p.count, p.angle);

    std::vector<Spot> spots;
    if (p.generator == PatternGeneratorKind::Spots) {
        // Spot size shrinks with the square root of the count, so more spots cover a similar
        // share. Coverage 0.5 and count 4 give 0.125, and the hash scales each radius to between
        // 0.6 and 1 of that. The constants 1, 2 and 3 draw separate values for u, v and radius.
        const float size = 0.5f * coverage / std::sqrt(static_cast<float>(p.count));
        for (int i = 0; i < p.count; ++i) {
            const auto n = static_cast<std::uint32_t>(i);
            spots.push_back(
                {Hash01(n, 1, p.seed), Hash01(n, 2, p.seed), size * (0.6f + 0.4f * Hash01(n, 3, p.seed))});
        }
    }

    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) * pixelU;
            const float v = (static_cast<float>(y) + 0.5f) * pixelV;
            float m = 0.0f;
            switch (p.generator) {
                case PatternGeneratorKind::Stripes: {
                    // How many periods one pixel step can span, which sets the width of the soft
                    // edge: direction (3, 2) at 64 by 32 pixels gives 3/64 + 2/32, about 0.11.
                    const float perPixel = std::abs(k[0]) * pixelU + std::abs(k[1]) * pixelV;
                    m = Band(k[0] * u + k[1] * v, coverage, perPixel);
                    break;
                }
                case PatternGeneratorKind::Gradient: {
                    const float t = Fract(k[0] * u + k[1] * v);
                    // A triangle wave, 0 at t = 0, 1 at t = 0.5 and back to 0 at t = 1, so the
                    // gradient meets itself without a jump where t wraps.
                    m = Smooth(1.0f - std::abs(2.0f * t - 1.0f));
                    break;
                }
                case PatternGeneratorKind::Waves: {
                    // The coordinate along the wave crests, rounded to whole steps so that the
                    // ripple also repeats. At angle 0 it is simply v, and the sine below then
                    // makes two full swings over the tile's height.
                    const float across = -std::round(std::sin(p.angle * kPi / 180.0f)) * u +
                                         std::round(std::cos(p.angle * kPi / 180.0f)) * v;
                    const float t = k[0] * u + k[1] * v + p.amplitude * std::sin(2.0f * kPi * 2.0f * across);
                    m = Band(t, coverage,
                             (std::abs(k[0]) + std::abs(k[1])) * pixel * (1.0f + std::abs(p.amplitude)));
                    break;
                }
                case PatternGeneratorKind::Checker: {
                    const int cu = static_cast<int>(std::floor(u * static_cast<float>(p.count)));
                    const int cv = static_cast<int>(std::floor(v * static_cast<float>(p.count)));
                    m = ((cu + cv) % 2 == 0) ? 1.0f : 0.0f;
                    break;
                }
                case PatternGeneratorKind::Rings: {
                    const float d = TileDistance(u - 0.5f, v - 0.5f);
                    m = Band(d * static_cast<float>(p.count) * 2.0f, coverage,
                             pixel * static_cast<float>(p.count) * 2.0f);
                    break;
                }
                case PatternGeneratorKind::Dots: {
                    const float cells = static_cast<float>(p.count);
                    const float du = Fract(u * cells) - 0.5f;
                    const float dv = Fract(v * cells) - 0.5f;
                    m = Disc(std::sqrt(du * du + dv * dv), 0.5f * coverage, pixel * cells);
                    break;
                }
                case PatternGeneratorKind::Spots: {
                    for (const Spot& s : spots)
                        m = std::max(m, Disc(TileDistance(u - s.u, v - s.v), s.radius, pixel));
                    break;
                }
                case PatternGeneratorKind::Scales: {
                    // Overlapping discs in offset rows; the upper row lies on top. The mark is the rim.
                    const float cells = static_cast<float>(p.count);
                    const float radius = 0.6f / cells;
                    const int row = static_cast<int>(std::floor(v * cells));
                    const int column = static_cast<int>(std::floor(u * cells));
                    float rim = 0.0f;
                    bool found = false;
                    // Rows are tried from the highest down, and the first disc that holds the
                    // pixel ends the search, which is what puts the upper row on top. A radius of
                    // 0.6 of a cell exceeds half a cell, so neighbouring discs overlap.
                    for (int r = row + 1; r >= row - 1 && !found; --r) {
                        // Odd rows shift by half a cell; the double modulo keeps row -1 odd, where
                        // -1 % 2 alone is -1.
                        const float offset = (((r % 2) + 2) % 2) * 0.5f;
                        for (int c = column - 1; c <= column + 1; ++c) {
                            const float d = TileDistance(u - (static_cast<float>(c) + offset + 0.5f) / cells,
                                                         v - static_cast<float>(r) / cells);
                            if (d < radius) {
                                const float width = std::max(coverage * 0.25f / cells, pixel);
                                rim = std::clamp((d - (radius - width)) / pixel + 0.5f, 0.0f, 1.0f);
                                found = true;
                                break;
                            }
                        }
                    }
                    m = found ? rim : 1.0f;
                    break;
                }
                case PatternGeneratorKind::Noise: {
                    float sum = 0.0f;
                    float weight = 0.5f;
                    float total = 0.0f;
                    int cells = p.count;
                    // Each octave halves the weight and doubles the cells, which stay whole and so
                    // keep wrapping. Three octaves weigh 0.5, 0.25 and 0.125; dividing by their
                    // total of 0.875 brings the sum back to 0..1.
                    for (int o = 0; o < p.octaves; ++o) {
                        sum += weight * ValueNoise(u, v, cells, p.seed + static_cast<std::uint32_t>(o));
                        total += weight;
                        weight *= 0.5f;
                        cells *= 2;
                    }
                    m = sum / total;
                    break;
                }
            }
            const engine::Color c{p.base.r + (p.mark.r - p.base.r) * m, p.base.g + (p.mark.g - p.base.g) * m,
                                  p.base.b + (p.mark.b - p.base.b) * m, p.base.a + (p.mark.a - p.base.a) * m};
            texture->SetPixel(x, y, c);
        }
    }
    return texture;
}

}  // namespace vexmold
