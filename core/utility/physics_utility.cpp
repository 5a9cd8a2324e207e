/*
 * Moves a rigidbody to a new pose without blending, and probes for a surface whose normal leans
 * far enough towards a given up vector. The probe starts with one straight ray, widens ring by
 * ring and stops at the first accepted hit. Neither helper keeps state between calls.
 */
#include "core/utility/physics_utility.h"

#include <cmath>

#include "engine/math/ray.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace vexmold {

using engine::Quat;
using engine::Vec3;

void PhysicsUtility::TeleportBody(engine::Rigidbody& body, const Vec3& position, const Quat& rotation) {
    const engine::RigidbodyInterpolation mode = body.Interpolation();
    body.SetInterpolation(engine::RigidbodyInterpolation::None);
    body.SetPosition(position);
    body.SetRotation(rotation);
    // The transform is written too, so code reading it before the next physics step already sees
    // the new pose.
    body.GetTransform()->SetPositionAndRotation(position, rotation);
    body.SetInterpolation(mode);
}

std::optional<Vec3> PhysicsUtility::FindSurface(engine::PhysicsWorld& world, const Vec3& origin,
                                                const Vec3& direction, float maxDistance, float angleStep,
                                                int rings, int raysPerRing, std::uint32_t layerMask,
                                                const Vec3& up, float minDot, engine::RaycastHit& hit) {
    hit = {};
    const float length = glm::length(direction);
    // The negated comparison also turns away a NaN length; a zero or infinite one would spoil the
    // division below.
    if (!(length > 1e-9f) || !std::isfinite(length)) return std::nullopt;
    const Vec3 forward = direction / length;
    engine::QueryFilter filter;
    filter.layerMask = layerMask;
    const auto accept = [&](const Vec3& along) -> bool {
        const auto found = world.Raycast(engine::Ray(origin, along), maxDistance, filter);
        // A normal exactly at minDot is refused, and hit is written only on acceptance.
        if (!found || !(glm::dot(found->normal, up) > minDot)) return false;
        hit = *found;
        return true;
    };
    if (accept(forward)) return hit.point;

    // Any axis across the cast direction to tilt about.
    const Vec3 helper = std::abs(forward.y) < 0.9f ? engine::axis::Up : engine::axis::Right;
    // Near-vertical casts tilt about an axis built from Right, because crossing with a parallel Up
    // gives zero, which cannot be normalised.
    const Vec3 across = glm::normalize(glm::cross(forward, helper));
    for (int ring = 1; ring <= rings; ++ring) {
        // With angleStep 20 and 8 rays, ring 2 is tilted 40 degrees and its rays stand 45 degrees
        // apart.
        const Quat tilt = glm::angleAxis(glm::radians(angleStep * static_cast<float>(ring)), across);
        const Vec3 tilted = tilt * forward;
        for (int ray = 0; ray < raysPerRing; ++ray) {
            const float turn =
                glm::two_pi<float>() * static_cast<float>(ray) / static_cast<float>(raysPerRing);
            if (accept(glm::angleAxis(turn, forward) * tilted)) return hit.point;
        }
    }
    hit = {};
    return std::nullopt;
}

}  // namespace vexmold
