// A small seedable pseudo-random generator (xoshiro128**): the same seed gives the same sequence
// on every platform. Not for secrets: those come from the secure generator. A runtime's shared
// generator is its per-runtime state: runtime.Get<Random>().
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class Random {
public:
    // Seeded from the clock.
    Random();
    explicit Random(std::uint32_t seed) { InitState(seed); }

    void InitState(std::uint32_t seed);
    std::uint32_t NextUInt();
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [min, max], both ends included (the bounds may come in either order).
    float Range(float min, float max);
    // Uniform in [min, max), or min when max <= min.
    int Range(int min, int max);

private:
    std::array<std::uint32_t, 4> state_{};
};

}  // namespace engine
