/*
 * Turns pointer events into click and hover events. ClickUI remembers where the press began and
 * compares it on the click; HoverUI keeps a flag between enter and exit that drives onHover in
 * Update.
 */
#include "ui/input/click_ui.h"

#include "core/system/system_utility.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/event_data.h"

namespace vexmold {

void ClickUI::OnPointerDown(engine::PointerEventData&) {
    pressPosition_ = engine::Input::Of(GetRuntime()).MousePosition();
}

void ClickUI::OnPointerClick(engine::PointerEventData& eventData) {
    if (!IsActiveAndEnabled()) return;
    const engine::Vec2 now = engine::Input::Of(GetRuntime()).MousePosition();
    // A distance equal to the threshold still counts: with 10, a shift of (6, 8) is a click and
    // (7, 8) is not.
    if (glm::length(now - pressPosition_) > threshold) return;
    switch (eventData.button) {
        case engine::PointerEventData::InputButton::Left:
            onLeftClick.Invoke();
            break;
        case engine::PointerEventData::InputButton::Right:
            onRightClick.Invoke();
            break;
        case engine::PointerEventData::InputButton::Middle:
            onMiddleClick.Invoke();
            break;
    }
}

void HoverUI::OnPointerEnter(engine::PointerEventData&) {
    if (!SystemUtility::IsDeviceType(GetRuntime(), engine::DeviceType::Desktop)) return;
    onEnter.Invoke();
    hovering_ = true;
}

void HoverUI::OnPointerExit(engine::PointerEventData&) {
    // Pairs each onExit with an onEnter; off desktop the flag is never set, so neither fires.
    if (!hovering_) return;
    onExit.Invoke();
    hovering_ = false;
}

void HoverUI::Update() {
    if (hovering_) onHover.Invoke();
}

}  // namespace vexmold
