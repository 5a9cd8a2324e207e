// A button: a left click on it (or Press from code) raises onClick while it is interactable.
#pragma once

#include "engine/event/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button final : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    // What a click does: raises onClick when the button is interactable.
    void Press();
    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
