// The mover's serialized settings, which the creature template sets.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/scene/prefab.h"

namespace vexmold {

struct CreatureMoverSettings {
    bool requestToMove = false;
    float baseMovementSpeed = 3.0f;
    float baseTurnSpeed = 300.0f;
    float moveSmoothTime = 0.1f;
    float blockedMoveTolerance = 0.9f;
    float turnSmoothTime = 0.1f;
    float angleToMove = 45.0f;
    float thresholdWalkSpeed = 0.1f;
    // None: a plain marker with the controller the mover drives.
    std::shared_ptr<const engine::Prefab> targetPrefab;
    float airDrag = 1.0f;
    float joystickThreshold = 0.1f;
    float touchThreshold = 20.0f;
    engine::AudioClipPtr teleportFX;
};

}  // namespace vexmold
