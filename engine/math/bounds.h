// An axis-aligned box given by its centre and its extents (half its size).
#pragma once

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
    void SetMinMax(const Vec3& min, const Vec3& max);
    // Grows the box to hold the point, or the other box.
    void Encapsulate(const Vec3& point);
    void Encapsulate(const Bounds& other);
    // Edges count as inside.
    bool Contains(const Vec3& point) const;
    bool Intersects(const Bounds& other) const;
};

}  // namespace engine
