// A hint marker in the scene that always faces the camera, through its look-at constraint.
#pragma once

#include "engine/anim/look_at_constraint.h"
#include "engine/scene/behaviour.h"

namespace vexmold {

class WorldHint : public engine::Behaviour {
public:
    engine::Ref<engine::LookAtConstraint> lookAtConstraint;

protected:
    void Start() override;
};

}  // namespace vexmold
