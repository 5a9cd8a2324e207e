/*
 * Equips a creature object for movement: reuses or adds the body, capsule, grounded check and
 * network transform, then copies the settings into the mover. A second call on the same creature
 * updates what is there instead of adding duplicates.
 */
#include "creature/runtime/movement/creature_movement.h"

#include <algorithm>
#include <cmath>

#include "creature/model/creature_constructor.h"
#include "creature/runtime/movement/creature_grounded.h"
#include "creature/runtime/movement/creature_mover.h"
#include "creature/runtime/movement/owner_network_transform.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace vexmold {

namespace {

template <class T>
T* Ensure(engine::GameObject& object) {
    if (T* found = object.GetComponent<T>()) return found;
    return object.AddComponent<T>();
}

}  // namespace

std::shared_ptr<const engine::Prefab> MakeTargetMarkerTemplate() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddBool(CreatureMover::kMarkerShowParameter, false);
    engine::AnimatorState idle;
    idle.name = "Idle";
    controller->AddState(idle);
    auto prefab = std::make_shared<engine::Prefab>();
    prefab->name = "Target Marker";
    // Capturing the shared pointer keeps the controller alive as long as the prefab, and markers
    // built from it share that controller.
    prefab->build = [controller](engine::GameObject& marker) {
        marker.AddComponent<engine::Animator>()->SetController(controller);
    };
    return prefab;
}

void FitCreatureCollider(engine::GameObject& creature) {
    auto* capsule = Ensure<engine::CapsuleCollider>(creature);
    float height = 1.0f;
    float radius = 0.3f;
    if (const auto* constructor = creature.GetComponent<CreatureConstructor>()) {
        const CreatureDimensions& size = constructor->Dimensions();
        const float measuredHeight = size.LocalHeight();
        const float measuredRadius = 0.5f * std::max(size.Body().Width(), size.Body().Length());
        // A measurement that is not finite or not above 0.05 is ignored, so an unmeasured body
        // keeps the default of 1.0 by 0.3.
        if (std::isfinite(measuredHeight) && measuredHeight > 0.05f) height = measuredHeight;
        if (std::isfinite(measuredRadius) && measuredRadius > 0.05f) radius = measuredRadius;
    }
    // The capsule's height includes its round ends, so the radius may not pass half of it: height
    // 1 and width 3 give 0.5, not 1.5.
    radius = std::min(radius, 0.5f * height);
    capsule->SetDirection(engine::CapsuleCollider::Direction::Y);
    capsule->SetRadius(radius);
    capsule->SetHeight(height);
    capsule->SetCenter({0.0f, 0.5f * height, 0.0f});
}

CreatureMover* AddCreatureMovement(engine::GameObject& creature, const CreatureMovementSettings& settings) {
    auto* body = Ensure<engine::Rigidbody>(creature);
    body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    body->SetConstraints(body->Constraints() | engine::kFreezeRotation);
    FitCreatureCollider(creature);
    auto* grounded = Ensure<CreatureGrounded>(creature);
    grounded->contactDistance = settings.groundContactDistance;
    if (settings.networked) Ensure<OwnerNetworkTransform>(creature);

    // The mover goes on last because it looks up the other components once, in its Awake.
    auto* mover = creature.GetComponent<CreatureMover>();
    if (!mover) mover = creature.AddComponent<CreatureMover>();
    // The cast assigns just the settings base; the mover's running state stays untouched.
    static_cast<CreatureMoverSettings&>(*mover) = settings;
    if (!mover->targetPrefab) mover->targetPrefab = MakeTargetMarkerTemplate();
    return mover;
}

}  // namespace vexmold
