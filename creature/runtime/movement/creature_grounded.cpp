/*
 * Casts one short ray through the creature's origin along its own down axis and keeps whether it
 * hit, for later readers between physics steps.
 */
#include "creature/runtime/movement/creature_grounded.h"

#include "creature/runtime/movement/ground_layer.h"
#include "engine/math/ray.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/transform.h"

namespace vexmold {

bool CreatureGrounded::Check() {
    engine::Runtime& runtime = GetRuntime();
    const engine::Transform* t = GetTransform();
    // With contactDistance 0.1 and scale 2, d is 0.2: the ray runs from 0.2 above the origin to
    // 0.2 below.
    const float d = contactDistance * t->LocalScale().x;
    const engine::Vec3 up = t->Up();
    engine::QueryFilter filter;
    filter.layerMask = groundLayers != 0 ? groundLayers : GroundLayerMask(runtime);
    filter.triggers = engine::QueryTriggerInteraction::Ignore;
    engine::AnyHitCollector any;
    engine::PhysicsWorld::Of(runtime).Raycast(engine::Ray(t->Position() + up * d, -up), 2.0f * d, any,
                                              filter);
    grounded_ = any.Found();
    return grounded_;
}

}  // namespace vexmold
