// Physics helpers of the game: moving a body without a smeared jump, and finding walkable
// ground (or a water surface) below or ahead of a point.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/math/math.h"
#include "engine/physics/physics_query.h"

namespace engine {
class PhysicsWorld;
class Rigidbody;
}  // namespace engine

namespace vexmold {

class PhysicsUtility {
public:
    // Puts the body and its transform at the pose at once. Interpolation is off for the jump
    // and then restored, so nothing is blended between the old pose and the new one.
    static void TeleportBody(engine::Rigidbody& body, const engine::Vec3& position,
                             const engine::Quat& rotation);

    // Casts in `world` from `origin` along `direction`; a hit whose normal · `up` exceeds `minDot` is the
    // surface. Otherwise a fan of rays is cast ring by ring (ring i tilted i × `angleStep`
    // degrees from `direction`, `raysPerRing` rays spread evenly around it) and the first
    // acceptable hit wins. Returns the surface point, and fills `hit`, or returns none.
    static std::optional<engine::Vec3> FindSurface(engine::PhysicsWorld& world, const engine::Vec3& origin,
                                                   const engine::Vec3& direction, float maxDistance,
                                                   float angleStep, int rings, int raysPerRing,
                                                   std::uint32_t layerMask, const engine::Vec3& up,
                                                   float minDot, engine::RaycastHit& hit);
};

}  // namespace vexmold
