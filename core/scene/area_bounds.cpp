/*
 * Picks random points in circles and rectangles and, for rectangles, tests containment and finds
 * edge points. Every random draw goes through RandomRange to one generator kept by the runtime, so
 * all areas of a runtime share a single sequence. Positions are worked out from the object's
 * transform at each call, so a moved object takes its area along.
 */
#include "core/scene/area_bounds.h"

#include <cmath>
#include <random>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace vexmold {

using engine::Vec3;

namespace {
// The generator of random area points, one per runtime.
struct AreaRandom {
    std::mt19937 generator{std::random_device{}()};
};
}  // namespace

// Reseeds for every area of the runtime, not just this one; points repeat only if the areas draw
// in the same order.
void AreaBounds::SeedRandom(std::uint32_t seed) const { GetRuntime().Get<AreaRandom>().generator.seed(seed); }

float AreaBounds::RandomRange(float min, float max) const {
    // Written as a negation so that NaN bounds land here too; an empty range, as from a width of
    // 0, gives min.
    if (!(max > min)) return min;
    std::uniform_real_distribution<float> range(min, max);
    return range(GetRuntime().Get<AreaRandom>().generator);
}

// --- Circle

void CircleBounds::SetRadius(float radius) {
    if (std::isfinite(radius) && radius >= 0.0f) radius_ = radius;
}

Vec3 CircleBounds::ClosestEdgePoint(const Vec3& point, bool /*keepHeight*/) const {
    engine::Log::Error("CircleBounds on '{}' does not offer ClosestEdgePoint", GetGameObject()->Name());
    return point;
}

bool CircleBounds::Contains(const Vec3& /*point*/) const {
    engine::Log::Error("CircleBounds on '{}' does not offer Contains", GetGameObject()->Name());
    return false;
}

Vec3 CircleBounds::RandomPoint() const {
    const engine::Transform* t = GetTransform();
    const float angle = RandomRange(0.0f, 360.0f);
    // The range excludes its upper end, so it is stretched to the next float to make the radius
    // itself reachable; std::min below cuts off anything beyond.
    const float distance = RandomRange(0.0f, std::nextafter(radius_, INFINITY));
    const Vec3 direction = glm::angleAxis(glm::radians(angle), t->Up()) * t->Forward();
    return t->Position() + direction * std::min(distance, radius_);
}

// --- Rectangle

void RectangleBounds::SetSize(float width, float length) {
    if (!std::isfinite(width) || !std::isfinite(length) || width < 0.0f || length < 0.0f) {
        engine::Log::Error("RectangleBounds on '{}' needs a finite size that is not negative",
                           GetGameObject()->Name());
        return;
    }
    width_ = width;
    length_ = length;
}

Vec3 RectangleBounds::RandomPoint() const {
    const float u = RandomRange(-width_, width_);
    const float v = RandomRange(-length_, length_);
    return GetTransform()->TransformPoint({u * 0.5f, 0.0f, v * 0.5f});
}

bool RectangleBounds::Contains(const Vec3& point) const {
    const engine::Transform* t = GetTransform();
    // The extents' size, whichever way the object is turned.
    const Vec3 size = glm::abs(t->TransformVector({width_, 0.0f, length_}));
    const Vec3 position = t->Position();
    return std::abs(point.x - position.x) <= size.x * 0.5f && std::abs(point.z - position.z) <= size.z * 0.5f;
}

Vec3 RectangleBounds::ClosestEdgePoint(const Vec3& point, bool keepHeight) const {
    const engine::Transform* t = GetTransform();
    float left = t->TransformPoint({-width_ * 0.5f, 0.0f, 0.0f}).x;
    float right = t->TransformPoint({width_ * 0.5f, 0.0f, 0.0f}).x;
    float back = t->TransformPoint({0.0f, 0.0f, -length_ * 0.5f}).z;
    float front = t->TransformPoint({0.0f, 0.0f, length_ * 0.5f}).z;
    // A turned object can swap its sides in world space.
    if (left > right) std::swap(left, right);
    if (back > front) std::swap(back, front);
    const float x = point.x < left ? left : std::min(point.x, right);
    const float z = point.z < back ? back : std::min(point.z, front);
    const float distances[4] = {std::abs(left - x), std::abs(right - x), std::abs(back - z),
                                std::abs(front - z)};
    int nearest = 0;
    for (int i = 1; i < 4; ++i) {
        // The strict comparison settles ties in the order left, right, back, front.
        if (distances[i] < distances[nearest]) nearest = i;
    }
    Vec3 result(x, keepHeight ? point.y : t->Position().y, z);
    switch (nearest) {
        case 0:
            result.x = left;
            break;
        case 1:
            result.x = right;
            break;
        case 2:
            result.z = back;
            break;
        default:
            result.z = front;
            break;
    }
    return result;
}

}  // namespace vexmold
