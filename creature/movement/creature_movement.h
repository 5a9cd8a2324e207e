// Puts the movement components on a creature object made from the creature template: the
// grounded check, a capsule collider around the body, the owner's network transform and the
// mover with the template's settings, with the rigid body set up for the mover.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/scene/prefab.h"

namespace engine {
class GameObject;
}

namespace vexmold {

class CreatureMover;

struct CreatureMovementSettings {
    float baseMovementSpeed = 3.0f;
    float baseTurnSpeed = 300.0f;
    float moveSmoothTime = 0.1f;
    float blockedMoveTolerance = 0.9f;
    float turnSmoothTime = 0.1f;
    float angleToMove = 45.0f;
    float thresholdWalkSpeed = 0.1f;
    float airDrag = 1.0f;
    float joystickThreshold = 0.1f;
    float touchThreshold = 20.0f;
    float groundContactDistance = 0.1f;
    // None: a plain marker with the controller the mover drives.
    std::shared_ptr<const engine::Prefab> targetPrefab;
    engine::AudioClipPtr teleportFX;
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
