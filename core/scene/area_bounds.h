// Areas that wandering animals, spawners and arenas keep to: a circle or a rectangle around
// the object, with random points inside and the nearest edge point.
#pragma once

#include <cstdint>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace vexmold {

class AreaBounds : public engine::Component {
public:
    // The point on the area's edge nearest to `point`; with `keepHeight` it keeps its own
    // height, else it takes the object's.
    virtual engine::Vec3 ClosestEdgePoint(const engine::Vec3& point, bool keepHeight) const = 0;
    virtual bool Contains(const engine::Vec3& point) const = 0;
    virtual engine::Vec3 RandomPoint() const = 0;
    // Drawing in the editor; nothing at run time.
    virtual void DrawOutline() const {}

    // Seeds the generator RandomPoint uses in this object's runtime (tests, replays).
    void SeedRandom(std::uint32_t seed) const;

protected:
    // Uniform in [min, max).
    float RandomRange(float min, float max) const;
};

// A circle around the object's position, in the plane across its up direction. Only random
// points are offered: Contains and ClosestEdgePoint log an error and give a neutral answer.
class CircleBounds final : public AreaBounds {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    engine::Vec3 ClosestEdgePoint(const engine::Vec3& point, bool keepHeight) const override;
    bool Contains(const engine::Vec3& point) const override;
    // Uniform in angle and in distance from the centre, so points gather towards it.
    engine::Vec3 RandomPoint() const override;

private:
    float radius_ = 1.0f;
};

// A rectangle centred on the object: `width` along its local x, `length` along its local z.
// Containment and edges are measured on world x and z; height is ignored.
class RectangleBounds final : public AreaBounds {
public:
    float Width() const { return width_; }
    float Length() const { return length_; }
    void SetSize(float width, float length);

    engine::Vec3 ClosestEdgePoint(const engine::Vec3& point, bool keepHeight) const override;
    bool Contains(const engine::Vec3& point) const override;
    engine::Vec3 RandomPoint() const override;

private:
    float width_ = 1.0f;
    float length_ = 1.0f;
};

}  // namespace vexmold
