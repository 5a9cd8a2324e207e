// Whether a creature stands on something: every physics step a short ray from just above its
// origin down along its up, against the ground layers.
#pragma once

#include <cstdint>

#include "engine/scene/behaviour.h"

namespace vexmold {

class CreatureGrounded final : public engine::Behaviour {
public:
    // Half the ray's length at scale 1; the ray starts this far above the origin.
    float contactDistance = 0.1f;
    // Empty: the ground layer.
    std::uint32_t groundLayers = 0;

    bool IsGrounded() const { return grounded_; }
    // Runs the check now (the physics step does it every step).
    bool Check();

protected:
    void FixedUpdate() override { Check(); }

private:
    bool grounded_ = false;
};

}  // namespace vexmold
