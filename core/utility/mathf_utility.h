// Scalar helpers.
#pragma once

#include <cmath>

namespace vexmold {

class MathfUtility {
public:
    MathfUtility() = delete;

    // The root (sign * sqrt(b^2 - 4ac) - b) / 2a, `sign` +1 or -1 choosing which. A negative
    // discriminant gives NaN (and a = 0 an infinity or NaN): callers check the result.
    static float QuadraticRoot(float a, float b, float c, float sign) {
        return (sign * std::sqrt(b * b - 4.0f * a * c) - b) / (2.0f * a);
    }
};

}  // namespace vexmold
