/*
 * Keeps a box as centre and half size, and goes through its corners to grow or test it.
 */
#include "engine/math/bounds.h"

namespace engine {

void Bounds::SetMinMax(const Vec3& min, const Vec3& max) {
    extents = (max - min) * 0.5f;
    // Uses the extents just set: 0 to 4 gives extents 2 and centre 2.
    center = min + extents;
}

// Growing a default box keeps the origin inside, since it starts as a point there.
void Bounds::Encapsulate(const Vec3& point) { SetMinMax(glm::min(Min(), point), glm::max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    Encapsulate(other.Min());
    Encapsulate(other.Max());
}

bool Bounds::Contains(const Vec3& point) const {
    const Vec3 min = Min();
    const Vec3 max = Max();
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
           point.z <= max.z;
}

// Boxes that only touch count as intersecting.
bool Bounds::Intersects(const Bounds& other) const {
    const Vec3 aMin = Min(), aMax = Max(), bMin = other.Min(), bMax = other.Max();
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y && aMin.z <= bMax.z &&
           aMax.z >= bMin.z;
}

}  // namespace engine
