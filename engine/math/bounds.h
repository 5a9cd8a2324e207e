// An axis-aligned box given by its centre and half-size (extents).
#pragma once

#include <algorithm>

#include "engine/math/math.h"

namespace engine {

struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};

    Bounds() = default;
    Bounds(const Vec3& centre, const Vec3& size) : center(centre), extents(size * 0.5f) {}

    Vec3 Size() const { return extents * 2.0f; }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    void SetMinMax(const Vec3& min, const Vec3& max) {
        center = (min + max) * 0.5f;
        extents = (max - min) * 0.5f;
    }
    // Grows the box so that it holds the point.
    void Encapsulate(const Vec3& point) { SetMinMax(glm::min(Min(), point), glm::max(Max(), point)); }
    bool Contains(const Vec3& point) const {
        const Vec3 lo = Min();
        const Vec3 hi = Max();
        return point.x >= lo.x && point.y >= lo.y && point.z >= lo.z && point.x <= hi.x && point.y <= hi.y &&
               point.z <= hi.z;
    }

    bool operator==(const Bounds&) const = default;
};

}  // namespace engine
