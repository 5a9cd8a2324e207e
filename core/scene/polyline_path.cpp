/*
 * Turns a distance into a world point or heading by walking the segments one after another. World
 * points are rebuilt from the local ones on every query, so a moved object is followed at once,
 * but only the two setters raise the event.
 */
#include "core/scene/polyline_path.h"

#include <cmath>

#include "engine/scene/game_object.h"

namespace vexmold {

using engine::Vec3;

void PolylinePath::SetPoints(std::vector<Vec3> points) {
    points_ = std::move(points);
    changed.Invoke();
}

void PolylinePath::SetClosed(bool closed) {
    if (closed_ == closed) return;
    closed_ = closed;
    changed.Invoke();
}

std::vector<Vec3> PolylinePath::WorldPoints() const {
    std::vector<Vec3> world;
    world.reserve(points_.size() + 1);
    const engine::Mat4 toWorld = GetTransform()->LocalToWorldMatrix();
    for (const Vec3& p : points_) world.emplace_back(toWorld * engine::Vec4(p, 1.0f));
    // Repeating the first point makes the closing edge an ordinary segment for Length and Locate.
    if (closed_ && world.size() > 1) world.push_back(world.front());
    return world;
}

float PolylinePath::Length() const {
    const auto world = WorldPoints();
    float length = 0.0f;
    for (std::size_t i = 1; i < world.size(); ++i) length += glm::length(world[i] - world[i - 1]);
    return length;
}

void PolylinePath::Locate(float distance, Vec3& from, Vec3& to, float& fraction) const {
    const auto world = WorldPoints();
    from = to = world.empty() ? GetTransform()->Position() : world.front();
    fraction = 0.0f;
    const float length = Length();
    if (world.size() < 2 || !(length > 0.0f) || !std::isfinite(distance)) {
        // The fraction stays 0, so the point is the first one while the heading can still follow
        // the first segment.
        if (world.size() >= 2) to = world[1];
        return;
    }
    // fmod keeps the sign: on a length of 10, -3 stays -3 and is then lifted to 7, while 12
    // becomes 2.
    float left = std::fmod(distance, length);
    if (left < 0.0f) left += length;
    for (std::size_t i = 1; i < world.size(); ++i) {
        const float segment = glm::length(world[i] - world[i - 1]);
        // Repeated points would otherwise cause a division by zero.
        if (segment <= 0.0f) continue;
        from = world[i - 1];
        to = world[i];
        if (left <= segment) {
            fraction = left / segment;
            return;
        }
        left -= segment;
    }
    // Reached when rounding leaves distance over; the result is then the end of the last segment
    // that has length.
    fraction = 1.0f;
}

Vec3 PolylinePath::PointAtDistance(float distance) const {
    Vec3 from, to;
    float fraction = 0.0f;
    Locate(distance, from, to, fraction);
    return glm::mix(from, to, fraction);
}

engine::Quat PolylinePath::RotationAtDistance(float distance) const {
    Vec3 from, to;
    float fraction = 0.0f;
    Locate(distance, from, to, fraction);
    return engine::LookRotation(to - from, engine::axis::Up);
}

}  // namespace vexmold
