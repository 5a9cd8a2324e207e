// A half-line from an origin along a unit direction.
#pragma once

#include "engine/math/math.h"

namespace engine {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    // The direction is normalised (a zero direction stays zero).
    Ray(const Vec3& from, const Vec3& towards)
        : origin(from), direction(glm::length(towards) > 0.0f ? glm::normalize(towards) : Vec3(0.0f)) {}

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
