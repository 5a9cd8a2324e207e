/*
 * Keeps a value within a range, maps it to a 0..1 fraction, and places the fill and handle by
 * writing that fraction into their anchors. Value changes pass through Set(), which clamps,
 * redraws and then notifies. Pointer input runs the other way: UpdateDrag() turns a screen
 * position into a fraction of the track and hands it to SetNormalizedValue(). A press must come
 * before its drags, because OnPointerDown() stores the grab offset they subtract.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

int Slider::Axis() const {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

void Slider::SetRange(float minValue, float maxValue) {
    minValue_ = minValue;
    maxValue_ = maxValue;
    // Sets the current value again so that it fits the new bounds; listeners hear of it only if
    // clamping moved it.
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

void Slider::SetDirection(SliderDirection direction) {
    direction_ = direction;
    UpdateVisuals();
}

float Slider::Clamp(float value) const {
    // NaN has to be replaced first: it would pass through std::clamp, and since it never equals
    // itself, every later Set() would count as a change.
    if (std::isnan(value)) value = minValue_;
    // The bounds may be given in descending order, and std::clamp requires low <= high.
    const float low = std::min(minValue_, maxValue_);
    const float high = std::max(minValue_, maxValue_);
    value = std::clamp(value, low, high);
    return wholeNumbers_ ? std::round(value) : value;
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
    const float clamped = Clamp(value);
    const bool changed = clamped != value_;
    value_ = clamped;
    // Runs even when the value is unchanged, since the range may have moved under it, and before
    // the event, so listeners find the anchors up to date.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero. A descending one works: from 10 to 0, the value 7.5
    // gives (7.5 - 10) / (0 - 10) = 0.25.
    if (minValue_ == maxValue_) return 0.0f;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = NormalizedValue();
    if (RectTransform* fill = fillRect_.Get()) {
        // The cross axis keeps anchors 0 to 1, so only the sliding axis changes. At n = 0.25 the
        // fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        Vec2 min(0.0f);
        Vec2 max(1.0f);
        if (Reversed()) {
            min[axis] = 1.0f - n;
        } else {
            max[axis] = n;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vec2 min(0.0f);
        Vec2 max(1.0f);
        // Equal anchors pin the handle to one point on the axis: 0.25 at n = 0.25, or 0.75 when
        // reversed.
        min[axis] = max[axis] = Reversed() ? 1.0f - n : n;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The track is the handle's (or else the fill's) parent; without either, the slider itself.
    const RectTransform* track = nullptr;
    if (RectTransform* handle = handleRect_.Get()) track = handle->ParentRect();
    if (!track) {
        if (RectTransform* fill = fillRect_.Get()) track = fill->ParentRect();
    }
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position,
                                                                                eventData.PressEventCamera());
    if (!local) return;
    const int axis = Axis();
    const UiRect rect = track->Rect();
    // A track without length cannot be divided by, so the value stays as it is.
    if (rect.Size()[axis] <= 0.0f) return;
    // Subtracting the track's minimum makes the result independent of where its local origin lies.
    // With a track from -100 to 100, a pointer at 60 and a grab offset of 10, this gives (60 - 10
    // + 100) / 200 = 0.75.
    float n = std::clamp(((*local - grabOffset_)[axis] - rect.Min()[axis]) / rect.Size()[axis], 0.0f, 1.0f);
    if (Reversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // The base handler selects the slider and marks it pressed, and must run even though this
    // override may return early.
    Selectable::OnPointerDown(eventData);
    if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    // Reset on every press, so an offset from an earlier handle grab does not shift a press on the
    // bare track.
    grabOffset_ = Vec2(0.0f);
    // Pressing the handle keeps the grab point under the pointer instead of jumping.
    if (RectTransform* handle = handleRect_.Get()) {
        const CameraProjection* camera = eventData.PressEventCamera();
        if (RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.position, camera)) {
            if (auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(
                    *handle, eventData.position, camera))
                grabOffset_ = *local - handle->Rect().Center();
            // Pressing the handle leaves the value alone; it changes with the first drag.
            return;
        }
    }
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    UpdateDrag(eventData);
}

// Dragging starts without waiting for the pointer to travel a minimum distance, so small
// adjustments register.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

}  // namespace engine
