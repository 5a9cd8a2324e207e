// A colour: four floats, nominally 0..1 (linear unless a caller says otherwise).
#pragma once

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    bool operator==(const Color&) const = default;
};

}  // namespace engine
