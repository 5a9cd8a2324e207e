// Procedural pattern images: a mark colour laid over a base colour in stripes, spots, scales,
// gradients, checks, rings, waves, noise or dots. Every pattern tiles, so it can repeat over a body.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/view/texture.h"

namespace vexmold {

enum class PatternGeneratorKind { Stripes, Spots, Scales, Gradient, Checker, Rings, Waves, Noise, Dots };

std::optional<PatternGeneratorKind> ParsePatternGenerator(std::string_view name);

struct PatternParameters {
    PatternGeneratorKind generator = PatternGeneratorKind::Stripes;
    int width = 256;
    int height = 256;
    engine::Color mark{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color base{0.0f, 0.0f, 0.0f, 1.0f};
    // How many stripes, spots, rows of scales, checks, rings, waves, noise cells or dots across.
    int count = 8;
    // The share of each period the mark covers (stripes, rings, waves), or the spot and dot size.
    float coverage = 0.5f;
    // Degrees: the direction of stripes, waves and gradients.
    float angle = 0.0f;
    // Wave height as a share of the period; noise detail as octaves.
    float amplitude = 0.25f;
    int octaves = 3;
    std::uint32_t seed = 1;
};

struct PatternLimits {
    static constexpr int kMinSize = 8;
    static constexpr int kMaxSize = 1024;
    static constexpr int kMaxCount = 64;
    static constexpr int kMaxOctaves = 6;
};

// A texture of the declared size; parameters outside the limits are a programming error.
std::shared_ptr<engine::Texture2D> GeneratePattern(const PatternParameters& parameters, std::string name);

}  // namespace vexmold
