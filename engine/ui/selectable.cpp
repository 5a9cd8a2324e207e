/*
 * Turns pointer, selection and interactability into one visual state and tints the target graphic
 * to match. The event handlers only record flags; CurrentSelectionState() ranks those flags, and
 * UpdateVisualState() turns the winner into a colour. Each handler or setter that changes a flag
 * or a colour calls UpdateVisualState() itself, so new code that alters this state must do the
 * same. Selecting goes through the event system, while OnSelect() and OnDeselect() keep the local
 * flag.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() { UpdateVisualState(); }

void Selectable::OnDisable() {
    // Clears the flags before the refresh, so a hover, press or selection from before the disable
    // does not show when the element is enabled again.
    pointerInside_ = pointerDown_ = hasSelection_ = false;
    UpdateVisualState();
}

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // Gives up the selection only if the event system still names this object, so another
    // element's selection is left alone.
    if (!interactable && hasSelection_) {
        if (EventSystem* system = EventSystem::Current(GetRuntime());
            system && system->CurrentSelectedGameObject() == GetGameObject())
            system->SetSelectedGameObject(nullptr);
    }
    UpdateVisualState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(*GetGameObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
    UpdateVisualState();
}

void Selectable::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    UpdateVisualState();
}

SelectionState Selectable::CurrentSelectionState() const {
    // The order is the priority when several flags are set. A left press usually selects the
    // element under the pointer, so all three flags are on and Pressed wins; after the release
    // Selected shows, and Highlighted appears only without a selection.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateVisualState() {
    Graphic* graphic = targetGraphic_.Get();
    if (!graphic) return;
    switch (CurrentSelectionState()) {
        case SelectionState::Normal:
            graphic->SetTintColor(colors_.normalColor);
            break;
        case SelectionState::Highlighted:
            graphic->SetTintColor(colors_.highlightedColor);
            break;
        case SelectionState::Pressed:
            graphic->SetTintColor(colors_.pressedColor);
            break;
        case SelectionState::Selected:
            graphic->SetTintColor(colors_.selectedColor);
            break;
        case SelectionState::Disabled:
            graphic->SetTintColor(colors_.disabledColor);
            break;
    }
}

void Selectable::Select() {
    EventSystem* system = EventSystem::Current(GetRuntime());
    // A call made while the event system is already changing the selection is dropped, not queued.
    if (!system || system->AlreadySelecting()) return;
    system->SetSelectedGameObject(GetGameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateVisualState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    UpdateVisualState();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (IsInteractable()) Select();
    // Recorded even when the element is not interactable; Disabled outranks it, so the press stays
    // hidden for as long as that lasts.
    pointerDown_ = true;
    UpdateVisualState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    pointerDown_ = false;
    UpdateVisualState();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    UpdateVisualState();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    UpdateVisualState();
}

}  // namespace engine
