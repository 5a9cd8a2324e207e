// An object that hurts the creatures it hits hard enough: a collision at `thresholdSpeed` or faster
// takes `damageAmount` (no inflicter). The server decides.
#pragma once

#include "engine/physics/collision.h"
#include "engine/scene/behaviour.h"

namespace vexmold {

class DamagingObject : public engine::Behaviour, public engine::ICollisionHandler {
public:
    float damageAmount = 10.0f;
    float thresholdSpeed = 5.0f;

    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace vexmold
