// Looks at a picture of a creature as a person would (for tests): is the background at the
// corners, does the creature fill a plausible, centred share of it, is its body colour the one
// seen most, and do the eyes of a mirrored pair show on both sides of it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/color.h"

namespace vexmold {

struct CreaturePictureFacts {
    bool cornersAreBackground = false;
    double coverage = 0;  // share of the picture that is neither background nor ground
    double centreX = 0;   // the creature's centre, 0..1 from the left and from the bottom
    double centreY = 0;
    double primaryShare = 0;  // of the creature's pixels, those in the hue of the primary colour
    double secondaryShare = 0;
    int eyesLeft = 0;  // white blobs wholly left (right) of the creature's centre
    int eyesRight = 0;
};

inline CreaturePictureFacts InspectCreaturePicture(const std::vector<std::uint8_t>& rgba, int width,
                                                   int height, const engine::Color& background,
                                                   const std::optional<engine::Color>& ground,
                                                   const engine::Color& primary,
                                                   const engine::Color& secondary) {
    const auto pixel = [&](int x, int y) {
        const std::size_t o =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
            4u;
        return engine::Color(rgba[o] / 255.0f, rgba[o + 1] / 255.0f, rgba[o + 2] / 255.0f, 1.0f);
    };
    const auto near = [](const engine::Color& a, const engine::Color& b) {
        return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
    };
    // Same hue: the channels in the same proportions, whatever the lighting.
    const auto sameHue = [](const engine::Color& a, const engine::Color& b) {
        const float sa = a.r + a.g + a.b;
        const float sb = b.r + b.g + b.b;
        if (sa < 0.15f || sb <= 0.0f) return false;
        return std::abs(a.r / sa - b.r / sb) < 0.06f && std::abs(a.g / sa - b.g / sb) < 0.06f &&
               std::abs(a.b / sa - b.b / sb) < 0.06f;
    };
    CreaturePictureFacts facts;
    // With a ground, the lower corners show it: only the upper ones must be background.
    facts.cornersAreBackground =
        near(pixel(0, height - 1), background) && near(pixel(width - 1, height - 1), background) &&
        (ground || (near(pixel(0, 0), background) && near(pixel(width - 1, 0), background)));
    const bool hasGround = ground.has_value();
    const engine::Color groundSeen = pixel(0, 0);  // the ground as the scene lights it

    std::vector<std::uint8_t> creature(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    std::vector<std::uint8_t> white(creature.size(), 0);
    double count = 0, sumX = 0, sumY = 0, primaryCount = 0, secondaryCount = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const engine::Color c = pixel(x, y);
            if (near(c, background) || (hasGround && near(c, groundSeen))) continue;
            const std::size_t i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            creature[i] = 1;
            white[i] = std::min({c.r, c.g, c.b}) > 0.75f ? 1 : 0;
            ++count;
            sumX += x;
            sumY += y;
            primaryCount += sameHue(c, primary) ? 1 : 0;
            secondaryCount += sameHue(c, secondary) ? 1 : 0;
        }
    }
    if (count == 0) return facts;
    facts.coverage = count / (static_cast<double>(width) * height);
    facts.centreX = sumX / count / width;
    facts.centreY = sumY / count / height;
    facts.primaryShare = primaryCount / count;
    facts.secondaryShare = secondaryCount / count;

    // White blobs of at least a thousandth of the creature, on one side of its centre.
    const double centre = sumX / count;
    std::vector<int> stack;
    for (std::size_t start = 0; start < white.size(); ++start) {
        if (white[start] != 1) continue;
        int size = 0, minX = width, maxX = -1;
        stack.assign(1, static_cast<int>(start));
        white[start] = 2;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            ++size;
            const int x = i % width, y = i / width;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : neighbours) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= width || n[1] >= height) continue;
                const int j = n[1] * width + n[0];
                if (white[static_cast<std::size_t>(j)] != 1) continue;
                white[static_cast<std::size_t>(j)] = 2;
                stack.push_back(j);
            }
        }
        if (size < count / 1000.0) continue;
        if (maxX < centre) ++facts.eyesLeft;
        if (minX > centre) ++facts.eyesRight;
    }
    return facts;
}

// What every picture of the creature must show.
inline void ExpectCreaturePicture(const CreaturePictureFacts& facts) {
    EXPECT_TRUE(facts.cornersAreBackground);
    EXPECT_GT(facts.coverage, 0.04) << "the creature is hardly there";
    EXPECT_LT(facts.coverage, 0.8) << "the creature covers nearly everything";
    EXPECT_NEAR(facts.centreX, 0.5, 0.12);
    EXPECT_NEAR(facts.centreY, 0.5, 0.2);
    EXPECT_GT(facts.primaryShare, 0.35);
    EXPECT_GT(facts.primaryShare, 2 * facts.secondaryShare)
        << "the body's primary colour is the one seen most";
    EXPECT_GE(facts.eyesLeft, 1) << "the mirrored eyes show on both sides";
    EXPECT_GE(facts.eyesRight, 1) << "the mirrored eyes show on both sides";
}

}  // namespace vexmold
