// Puts the movement components on a creature object made from the creature template: the
// grounded check, a capsule collider around the body, the owner's network transform and the
// mover with the template's settings, with the rigid body set up for the mover.
#pragma once

#include <memory>

#include "creature/runtime/movement/creature_mover_settings.h"
#include "engine/scene/prefab.h"

namespace engine {
class GameObject;
}

namespace vexmold {

class CreatureMover;

struct CreatureMovementSettings : CreatureMoverSettings {
    float groundContactDistance = 0.1f;
    // Whether to add the owner's network transform (a networked creature).
    bool networked = true;
};

// The marker placed on the ground at a pointer or tap target: an object with an animator whose
// controller has the mover's show parameter.
std::shared_ptr<const engine::Prefab> MakeTargetMarkerTemplate();

// Adds what the creature lacks and returns its mover. Sizes the collider from the constructor's
// dimensions, so call it after the creature was constructed (or call FitCreatureCollider later).
CreatureMover* AddCreatureMovement(engine::GameObject& creature,
                                   const CreatureMovementSettings& settings = {});

// Fits the capsule to the creature's measured body: upright, from the ground to its height.
void FitCreatureCollider(engine::GameObject& creature);

}  // namespace vexmold
