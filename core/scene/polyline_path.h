// A path of straight segments through points in its object's local space, measured by distance
// along it. Open, or closed back to its first point. It tells listeners when it changes.
#pragma once

#include <vector>

#include "engine/event/event.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace vexmold {

class PolylinePath final : public engine::Component {
public:
    const std::vector<engine::Vec3>& Points() const { return points_; }
    void SetPoints(std::vector<engine::Vec3> points);
    bool Closed() const { return closed_; }
    void SetClosed(bool closed);

    // World length; 0 with fewer than two points.
    float Length() const;
    // The world point at `distance` along the path, wrapping around past either end (a path
    // walked as a loop).
    engine::Vec3 PointAtDistance(float distance) const;
    // Facing along the path at `distance`, up as close to world up as it can be.
    engine::Quat RotationAtDistance(float distance) const;

    engine::Event<> changed;

private:
    // The segment at `distance` (wrapped) and how far along it.
    void Locate(float distance, engine::Vec3& from, engine::Vec3& to, float& fraction) const;
    std::vector<engine::Vec3> WorldPoints() const;

    std::vector<engine::Vec3> points_;
    bool closed_ = false;
};

}  // namespace vexmold
