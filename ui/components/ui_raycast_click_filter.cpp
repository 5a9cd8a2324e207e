/*
 * Cuts a hole in an element's raycast area and turns left-button presses and releases into
 * filtered clicks. Update judges a click by what its press hit, remembers that in two flags, and
 * reports on the release.
 */
#include "ui/components/ui_raycast_click_filter.h"

#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace vexmold {

bool UIRaycastClickFilter::IsRaycastLocationValid(const engine::Vec2& screenPoint,
                                                  const engine::CameraProjection* eventCamera) const {
    const engine::RectTransform* hole = rect.Get();
    // With no rect, or while inactive, there is no hole and the element takes raycasts everywhere.
    if (!hole || !IsActiveAndEnabled()) return true;
    return !engine::RectTransformUtility::RectangleContainsScreenPoint(*hole, screenPoint, eventCamera);
}

void UIRaycastClickFilter::Update() {
    const engine::Input& input = engine::Input::Of(GetRuntime());
    if (input.GetMouseButtonDown(0)) {
        // The event system has cast this frame's press already.
        const engine::EventSystem* system = engine::EventSystem::Current(GetRuntime());
        const engine::PointerEventData* data = system ? system->GetPointerData(engine::kMouseLeftId) : nullptr;
        // A press made by touch may have no mouse pointer data, so the first touch is looked up
        // instead.
        if (!data && system && input.TouchCount() > 0) data = system->GetPointerData(input.GetTouch(0).fingerId);
        pressHit_ = data && data->pointerPressRaycast.IsValid() && data->pointerPressRaycast.isUi;
        pressed_ = true;
    }
    if (input.GetMouseButtonUp(0) && pressed_) {
        pressed_ = false;
        // The release position plays no part: a press on empty space released over a button still
        // counts as a miss.
        if (pressHit_ == invertFilter) onClicked.Invoke();
    }
}

}  // namespace vexmold
