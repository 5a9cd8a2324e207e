/*
 * Expands a 32-bit seed into the four-word generator state and derives floats and integer ranges
 * from its 32-bit output. Both constructors go through InitState, and Value and the ranges draw
 * through NextUInt, so one seed and one order of calls fix the results.
 */
#include "engine/math/random.h"

#include <chrono>

namespace engine {

namespace {

// bits must be 1 to 31: with 0 the right shift would be by 32, which is undefined.
std::uint32_t RotateLeft(std::uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

// Advances the caller's state, so successive calls give different words.
std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

Random::Random() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                       std::chrono::system_clock::now().time_since_epoch().count();
    // Folds the high half into the low one before the cast drops it.
    InitState(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

// An all-zero state would produce zeros forever. The mixing is one-to-one and the two calls see
// different states, so a and b differ and cannot both be 0, even for seed 0.
void Random::InitState(std::uint32_t seed) {
    std::uint64_t mix = seed;
    const std::uint64_t a = SplitMix(mix);
    const std::uint64_t b = SplitMix(mix);
    state_ = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b),
              static_cast<std::uint32_t>(b >> 32)};
}

std::uint32_t Random::NextUInt() {
    const std::uint32_t result = RotateLeft(state_[1] * 5, 7) * 9;
    // Saved before state_[1] changes below; the order of these updates defines the sequence.
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 11);
    return result;
}

float Random::Value() {
    // 24 bits over 2^24 - 1 reaches both 0 and 1 exactly.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
    // Returns without drawing, so an empty range does not advance the sequence.
    if (max <= min) return min;
    // Widened because max - min can overflow an int. For Range(0, 3) a draw of 0x80000000 gives
    // 1.5, cut to 1; the largest draw gives 2, so max is not reached.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift keeps the bias below 2^-32 per value for spans that fit in an int.
    const std::uint64_t pick = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(pick));
}

}  // namespace engine
