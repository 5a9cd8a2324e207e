// Builds a creature from a JSON text (a creature record) when the scene starts it, once the
// validator has let it through; used for creatures placed in scenes ready-made.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/behaviour.h"

namespace vexmold {

class CreatureConstructor;

class LoadOnStart : public engine::Behaviour {
public:
    // The text asset: a creature record in its JSON form.
    std::shared_ptr<const std::string> data;
    engine::Ref<CreatureConstructor> creature;

protected:
    // A text that does not read as a record, or a record the validator refuses against this
    // runtime's item databases, is reported and builds nothing.
    void Start() override;
};

}  // namespace vexmold
