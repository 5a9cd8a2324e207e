/*
 * Decides for each drag event of the neighbouring scroll view whether it passes, and at which
 * position. Awake() hangs Filter() on the scroll view; Refresh() tracks the gesture in
 * `gestureTouches_` and `interrupted_`, and both Update() and Filter() call it.
 */
#include "ui/panels/multi_touch_scroll_rect.h"

#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/system/system_info.h"
#include "engine/ui/event_data.h"
#include "engine/ui/rect_transform.h"

namespace vexmold {

namespace {

bool IsDown(const engine::Touch& touch) {
    return touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled;
}

}  // namespace

void MultiTouchScrollRect::Awake() {
    scroll_ = GetComponent<engine::ScrollRect>();
    if (!scroll_) return;
    engine::Ref<MultiTouchScrollRect> self(this);
    // The scroll view holds this callback, so `self` is tested before use; once the component is
    // gone, drags pass unfiltered.
    scroll_->dragFilter = [self](engine::DragPhase phase, engine::PointerEventData& eventData) {
        return !self || self->Filter(phase, eventData);
    };
}

void MultiTouchScrollRect::OnDestroy() {
    if (engine::ScrollRect* scroll = scroll_.Get()) scroll->dragFilter = nullptr;
}

bool MultiTouchScrollRect::Handheld() const {
    return GetRuntime().Get<engine::SystemInfo>().GetDeviceType() == engine::DeviceType::Handheld;
}

int MultiTouchScrollRect::ActiveTouches() const {
    int count = 0;
    for (const engine::Touch& touch : engine::Input::Of(GetRuntime()).Touches())
        if (IsDown(touch)) ++count;
    return count;
}

void MultiTouchScrollRect::Refresh() {
    const int count = ActiveTouches();
    if (count == 0) {
        gestureTouches_ = 0;
        interrupted_ = false;
    } else if (gestureTouches_ == 0) {
        gestureTouches_ = count;
    } else if (count != gestureTouches_) {
        // Stays set until the count reaches 0: 2 fingers, then 1, then 2 again is still
        // interrupted. Otherwise the average position would jump with each change.
        interrupted_ = true;
    }
}

void MultiTouchScrollRect::Update() {
    if (Handheld()) Refresh();
}

bool MultiTouchScrollRect::Filter(engine::DragPhase phase, engine::PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !Handheld()) return true;
    // Ending a drag is always let through, so the scroll view never stays stuck mid-drag.
    if (phase == engine::DragPhase::End) return true;
    // A drag event may arrive before this frame's Update(), so the gesture is brought up to date
    // here too.
    Refresh();
    const int count = ActiveTouches();
    if (interrupted_ || count < minTouches || count != gestureTouches_) return false;
    engine::Vec2 sum(0.0f);
    int used = 0;
    for (const engine::Touch& touch : engine::Input::Of(GetRuntime()).Touches()) {
        if (!IsDown(touch)) continue;
        if (used == maxTouches) break;
        sum += touch.position;
        ++used;
    }
    // Fingers at (100, 200) and (300, 400) give (200, 300).
    if (used > 0) eventData.position = sum / static_cast<float>(used);
    return true;
}

}  // namespace vexmold
