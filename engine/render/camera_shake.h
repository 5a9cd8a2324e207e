// Shakes the camera on its object by a trauma that decays; enabled or not with the player's
// preference. Reset drops what is left of the shake.
#pragma once

#include "engine/scene/behaviour.h"

namespace engine {

class CameraShake final : public Behaviour {
public:
    // 0..1; adds up, capped at 1.
    void AddTrauma(float amount) {
        if (!IsActiveAndEnabled() || !(amount > 0.0f)) return;
        trauma_ = trauma_ + amount > 1.0f ? 1.0f : trauma_ + amount;
    }
    float Trauma() const { return trauma_; }
    void Reset() { trauma_ = 0.0f; }

private:
    float trauma_ = 0.0f;
};

}  // namespace engine
