/*
 * Turns the event system's callbacks into plain events whose listeners need no pointer data.
 * Enters and presses are refused while the pointer is over the interface. An accepted press sets a
 * flag, and a release counts only if it finds that flag, so the two must arrive in order.
 */
#include "ui/input/pointer_3d.h"

#include "engine/ui/event_data.h"
#include "engine/ui/event_system.h"

namespace vexmold {

namespace {
bool IsPrimary(const engine::PointerEventData& e) {
    return e.button == engine::PointerEventData::InputButton::Left;
}
int ButtonIndex(const engine::PointerEventData& e) { return static_cast<int>(e.button); }
}  // namespace

bool IsPointerOverInterface(const engine::PointerEventData& eventData) {
    return eventData.eventSystem && eventData.eventSystem->IsPointerOverUi(eventData.pointerId);
}

void Hover::OnPointerEnter(engine::PointerEventData& eventData) {
    if (IsPointerOverInterface(eventData)) return;
    hovered_ = true;
    onEnter.Invoke();
}

void Hover::OnPointerExit(engine::PointerEventData&) {
    hovered_ = false;
    onExit.Invoke();
}

void Scroll::OnScroll(engine::PointerEventData& eventData) {
    if (eventData.scrollDelta.y > 0.0f) {
        onScrollUp.Invoke();
    } else if (eventData.scrollDelta.y < 0.0f) {
        onScrollDown.Invoke();
    }
}

void Press::OnPointerDown(engine::PointerEventData& eventData) {
    if (!IsPrimary(eventData) || IsPointerOverInterface(eventData)) return;
    pressed_ = true;
    onPress.Invoke();
}

void Press::OnPointerUp(engine::PointerEventData& eventData) {
    // The interface is not checked here, so a press begun on the object still ends when it is
    // released over a panel.
    if (!IsPrimary(eventData) || !pressed_) return;
    pressed_ = false;
    onRelease.Invoke();
}

void Press::Update() {
    if (pressed_) onHold.Invoke();
}

void Click::OnPointerDown(engine::PointerEventData& eventData) {
    if (IsPointerOverInterface(eventData)) return;
    const int i = ButtonIndex(eventData);
    // The slot is chosen by button, so a right press does not disturb a left one that is still
    // held.
    pressPosition_[i] = eventData.position;
    pressed_[i] = true;
}

void Click::OnPointerUp(engine::PointerEventData& eventData) {
    const int i = ButtonIndex(eventData);
    if (!pressed_[i]) return;
    // Cleared before the distance check, so a press that moved too far is over as well.
    pressed_[i] = false;
    // A move of exactly the threshold still counts as a click.
    if (glm::length(eventData.position - pressPosition_[i]) > threshold) return;
    if (eventData.button == engine::PointerEventData::InputButton::Left) {
        onClick.Invoke();
    } else if (eventData.button == engine::PointerEventData::InputButton::Right) {
        onRightClick.Invoke();
    }
}

}  // namespace vexmold
