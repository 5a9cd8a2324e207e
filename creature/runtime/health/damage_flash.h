// Shows one material on every renderer of a creature's body for a while, then gives each its
// own materials back (also when the creature is disabled or removed meanwhile).
#pragma once

#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Renderer;
}

namespace vexmold {

class DamageFlash : public engine::Behaviour {
public:
    bool IsFlashing() const { return flashing_; }
    // Nothing while a flash is running, for no material, or while this cannot run routines.
    void Flash(const std::shared_ptr<engine::Material>& material, float seconds);

protected:
    void OnDisable() override { Restore(); }

private:
    struct Saved {
        engine::Ref<engine::Renderer> renderer;
        std::vector<std::shared_ptr<engine::Material>> materials;
    };
    engine::Routine Run(float seconds);
    void Restore();

    std::vector<Saved> saved_;
    bool flashing_ = false;
};

}  // namespace vexmold
