// Holders for scene wiring: the parts of an interaction prompt, and a behaviour that does nothing.
#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace vexmold {

// The button and label of an interaction prompt, for the code that shows it.
class InteractionPrompt : public engine::Behaviour {
public:
    engine::Ref<engine::Button> interactButton;
    engine::Ref<engine::Text> interactText;
};

// A place to hang calls that must answer false.
class InertBehaviour : public engine::Behaviour {
public:
    bool AlwaysFalse() const { return false; }
};

}  // namespace vexmold
