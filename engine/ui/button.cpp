/*
 * Filters clicks by mouse button, then shares Press with callers in code, so both meet the same
 * interactable check.
 */
#include "engine/ui/button.h"

#include "engine/ui/event_data.h"

namespace engine {

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Press();
}

}  // namespace engine
