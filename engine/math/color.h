// A colour as four floats: red, green, blue and alpha, each 0..1.
#pragma once

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

}  // namespace engine
