/*
 * Turns pointer events into a stored grab offset and target, and moves the transform towards that
 * target on every update while the press lasts.
 */
#include "ui/input/drag_ui.h"

#include "engine/input/input.h"
#include "engine/math/interpolation.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/event_data.h"

namespace vexmold {

void DragUI::Awake() { rectTransform_ = GetComponent<engine::RectTransform>(); }

void DragUI::OnPointerDown(engine::PointerEventData& eventData) {
    if (eventData.button != engine::PointerEventData::InputButton::Left) return;
    pointerOffset_ = eventData.position - engine::Vec2(GetTransform()->Position());
    // This works out to the element's own position, so the first update after a press causes no
    // jump.
    targetPosition_ = eventData.position - pointerOffset_;
    onPress.Invoke();
    pressed_ = true;
}

void DragUI::OnPointerUp(const engine::PointerEventData* eventData) {
    if (eventData && eventData->button != engine::PointerEventData::InputButton::Left) return;
    onRelease.Invoke();
    pressed_ = false;
}

void DragUI::Update() {
    if (!pressed_ || !draggable) return;
    engine::Transform* transform = GetTransform();
    const engine::Vec3 target(targetPosition_, 0.0f);
    if (smoothing > 0.0f) {
        // The step is a share of the remaining way, capped at 1 so that a long frame cannot
        // overshoot: smoothing 10 and a 0.02 s frame give 0.2.
        const float step = engine::Clamp01(GetRuntime().GetTime().DeltaTime() * smoothing);
        transform->SetPosition(engine::Lerp(transform->Position(), target, step));
    } else {
        transform->SetPosition(target);
    }
    // Read after the move, so an update heads for the target stored by the one before.
    targetPosition_ = engine::Input::Of(GetRuntime()).MousePosition() - pointerOffset_;
    onDrag.Invoke();
}

}  // namespace vexmold
