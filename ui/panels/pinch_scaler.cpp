/*
 * Eases a current zoom towards a target zoom every frame and writes it to the content of a scroll
 * view. Pinch, wheel, double tap and buttons first move the content's pivot to the point that
 * should stay still, then set targetZoom_ and smoothing_, where the last writer wins. Update reads
 * pinch or wheel input, eases zoom_, applies it, and then refreshes the slider and the zoom view
 * from the result. Start must succeed first, because it records the base size and scale that the
 * zoom multiplies.
 */
#include "ui/panels/pinch_scaler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/system/system_info.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/view/screen.h"

namespace vexmold {

using engine::Vec2;
using engine::Vec3;

namespace {

// Two fingers closer than this have no distance to scale by.
constexpr float kMinimumPinchDistance = 1e-3f;

float Round4(float value) { return std::round(value * 10000.0f) / 10000.0f; }

const engine::CameraProjection* EventCamera(const engine::RectTransform& rect) {
    const engine::Canvas* canvas = rect.GetGameObject()->GetComponentInParent<engine::Canvas>();
    return canvas ? canvas->EventCamera() : nullptr;
}

// A lifted or cancelled touch can still be in the list for a frame, so its phase decides whether
// it counts as a finger.
bool IsDown(const engine::Touch& touch) {
    return touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled;
}

}  // namespace

// Null until Start has found the scroll view, so callers check the result or rely on Update having
// done so.
engine::RectTransform* PinchScaler::Content() const { return scroll_ ? scroll_->Content() : nullptr; }
engine::RectTransform* PinchScaler::Viewport() const { return scroll_ ? scroll_->Viewport() : nullptr; }

Vec2 PinchScaler::ScreenSize() const {
    const engine::Screen& screen = engine::Screen::Of(GetRuntime());
    return {static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
}

bool PinchScaler::Validate() const {
    const std::string& name = GetGameObject()->Name();
    if (!Content()) {
        engine::Log::Error("Pinch scaler '{}' needs a scroll view with content.", name);
        return false;
    }
    if (engine::RectTransform* view = zoomView.Get()) {
        engine::Transform* child = view->GetTransform()->ChildCount() > 0 ? view->GetTransform()->GetChild(0) : nullptr;
        auto* marker = child ? child->GetGameObject()->GetComponent<engine::RectTransform>() : nullptr;
        const Vec2 content = Content()->Size();
        const Vec2 overview = view->Size();
        // The heights are tested before the divisions. An overview of 200 x 100 fits content of
        // 800 x 400, both with ratio 2, while 200 x 101 gives about 1.98 and is refused. With
        // equal ratios the marker keeps the shape of the viewport.
        if (!marker || content.y == 0.0f || overview.y == 0.0f ||
            std::abs(content.x / content.y - overview.x / overview.y) > 1e-3f) {
            engine::Log::Error("Pinch scaler '{}': the zoom view must have a child and the content's aspect ratio.",
                               name);
            return false;
        }
    }
    return true;
}

void PinchScaler::Start() {
    scroll_ = GetComponent<engine::ScrollRect>();
    valid_ = Validate();
    if (!valid_) {
        SetEnabled(false);
        return;
    }
    // Both values start equal, so the first frame shows the default zoom without easing. It is not
    // clamped, and it replaces any target set before Start.
    zoom_ = targetZoom_ = defaultZoom;
    engine::RectTransform& content = *Content();
    // Size and world position are read before the anchors change, since both can depend on them.
    // With the anchors joined at the centre, the size delta is the whole size, and the saved
    // position puts the content back where it was.
    baseSize_ = content.Size();
    baseScale_ = content.GetTransform()->LocalScale();
    const Vec3 position = content.GetTransform()->Position();
    content.SetAnchors(Vec2(0.5f), Vec2(0.5f));
    content.SetSizeDelta(baseSize_);
    content.GetTransform()->SetPosition(position);

    // The wheel zooms here; scrolling the content with it as well would fight the zoom.
    if (engine::ScrollRect* scroll = scroll_.Get()) scroll->scrollSensitivity = 0.0f;

    // The buttons can outlive this component, so the listeners hold a checked reference instead of
    // a bare this. Position, increment and smoothing are read at the click, so later changes to
    // those fields take effect.
    engine::Ref<PinchScaler> self(this);
    if (engine::Button* in = zoomInButton.Get())
        zoomInListener_ = in->onClick.AddListener([self] {
            if (self) self->ZoomIn(self->zoomInPosition, self->zoomInIncrement, self->zoomInSmoothing);
        });
    if (engine::Button* out = zoomOutButton.Get())
        zoomOutListener_ = out->onClick.AddListener([self] {
            if (self) self->ZoomOut(self->zoomOutPosition, self->zoomOutIncrement, self->zoomOutSmoothing);
        });
}

void PinchScaler::OnDestroy() {
    if (engine::Button* in = zoomInButton.Get()) in->onClick.RemoveListener(zoomInListener_);
    if (engine::Button* out = zoomOutButton.Get()) out->onClick.RemoveListener(zoomOutListener_);
}

// The anchored position locates the pivot, so a new pivot alone would move the content. The shift
// makes up for that in the parent's units: for a width of 800 at scale 2, moving the pivot from
// 0.5 to 0.75 needs 0.25 * 800 * 2 = 400.
void PinchScaler::SetPivot(const Vec2& pivot) {
    engine::RectTransform* content = Content();
    if (!content) return;
    const Vec2 change = pivot - content->Pivot();
    const Vec3 scale = content->GetTransform()->LocalScale();
    const Vec2 shift = change * content->Size() * Vec2(scale.x, scale.y);
    content->SetPivot(pivot);
    content->SetAnchoredPosition(content->AnchoredPosition() + shift);
}

void PinchScaler::SetPivotAtScreenPoint(const Vec2& screenPoint) {
    engine::RectTransform* content = Content();
    if (!content) return;
    const Vec2 size = content->Size();
    if (size.x == 0.0f || size.y == 0.0f) return;
    const auto local =
        engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*content, screenPoint, EventCamera(*content));
    if (!local) return;
    // The local point is relative to the current pivot. With a size of 800 x 400 and a central
    // pivot, the point (200, -100) becomes (0.25, -0.25) + 0.5 = (0.75, 0.25). A point outside the
    // content gives a pivot outside 0 to 1.
    SetPivot(*local / size + content->Pivot());
}

void PinchScaler::ZoomIn(const Vec2& pivot, float increment, float smoothing) {
    SetPivotAtScreenPoint(pivot * ScreenSize());
    smoothing_ = smoothing;
    // The step starts from the zoom now shown, not from the pending target: a second click while
    // easing from 1.0 to 1.5 has reached 1.2 aims at 1.7, not 2.0.
    targetZoom_ = minMaxZoom.Clamp(zoom_ + increment);
}

void PinchScaler::ZoomOut(const Vec2& pivot, float increment, float smoothing) {
    SetPivotAtScreenPoint(pivot * ScreenSize());
    smoothing_ = smoothing;
    targetZoom_ = minMaxZoom.Clamp(zoom_ - increment);
}

// Keeps the current pivot and takes the zoom as given, without clamping it to minMaxZoom.
void PinchScaler::SetZoom(float zoom, float smoothing) {
    smoothing_ = smoothing;
    targetZoom_ = zoom;
}

// Past a limit the zoom follows the first quarter of a sine wave, so it slows down and levels off
// at elasticLimit beyond it. With limits 1 to 3, limit 2 and damping 0.1, a raw 4 gives 3 +
// sin(0.1) * 2, about 3.2. The quarter wave is about 15.7 long; from there the result is held at
// 5, because the sine would turn back.
float PinchScaler::Elastic(float z) const {
    const float lo = minMaxZoom.min;
    const float hi = minMaxZoom.max;
    const float a = elasticLimit;
    const float f = elasticDamping;
    // Without positive damping there is no wave length to divide by, so the zoom is simply
    // clamped.
    if (!(f > 0.0f)) return minMaxZoom.Clamp(z);
    const float q = (2.0f * std::numbers::pi_v<float> / f) / 4.0f;
    if (z > hi) return z > hi + q ? hi + a : hi + std::sin((z - hi) * f) * a;
    if (z < lo) return z < lo - q ? lo - a : lo + std::sin((z - lo) * f) * a;
    return z;
}

bool PinchScaler::PointerInsideViewport() const {
    engine::RectTransform* viewport = Viewport();
    if (!viewport) return false;
    return engine::RectTransformUtility::RectangleContainsScreenPoint(
        *viewport, engine::Input::Of(GetRuntime()).MousePosition(), EventCamera(*viewport));
}

void PinchScaler::Update() {
    if (!valid_ || !Content()) return;
    // Unscaled time keeps the zoom moving while the game's time is slowed or stopped.
    const float dt = GetRuntime().GetTime().UnscaledDeltaTime();
    // Input counts only over the view; zooms already under way (buttons, spring-back) go on anywhere.
    const bool inside = PointerInsideViewport();
    const bool handheld =
        GetRuntime().Get<engine::SystemInfo>().GetDeviceType() == engine::DeviceType::Handheld;
    if (handheld) {
        // Called even when the pointer is outside, because lifting the fingers has to be handled
        // wherever it happens.
        Pinch(inside);
    } else if (inside) {
        Wheel();
    }

    // Each frame covers dt / smoothing_ of the remaining gap: with 0.02 and 0.1 that is a fifth,
    // so going from 1 to 3 gives 1.4, then 1.72. The clamp stops a long frame from overshooting,
    // and zero smoothing jumps straight to the target.
    if (Round4(zoom_) != targetZoom_ && smoothing_ != 0.0f) {
        zoom_ = std::lerp(zoom_, targetZoom_, std::clamp(dt / smoothing_, 0.0f, 1.0f));
    } else {
        zoom_ = targetZoom_;
    }
    Apply();
    if (engine::Slider* slider = zoomSlider.Get()) {
        const float range = minMaxZoom.Range();
        slider->SetValueWithoutNotify(range != 0.0f ? (zoom_ - minMaxZoom.min) / range : 0.0f);
    }
    // Runs after Apply, as it measures the content's new corners. A double tap comes last, so its
    // target is first eased towards in the next frame.
    ShowZoomView();
    DoubleTap(dt);
}

// Both modes multiply the base values from Start, not the current ones, so repeated calls don't
// compound. Size mode changes the rectangle and leaves the scale alone.
void PinchScaler::Apply() {
    engine::RectTransform& content = *Content();
    if (zoomMode == ZoomMode::Scale) {
        // Depth keeps its scale: a flat zero would make the element's matrix singular.
        content.GetTransform()->SetLocalScale(Vec3(baseScale_.x * zoom_, baseScale_.y * zoom_, baseScale_.z));
    } else {
        content.SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, baseSize_.x * zoom_);
        content.SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, baseSize_.y * zoom_);
    }
}

void PinchScaler::Pinch(bool inside) {
    const engine::Input& input = engine::Input::Of(GetRuntime());
    const engine::Touch* fingers[2] = {nullptr, nullptr};
    int down = 0;
    for (const engine::Touch& touch : input.Touches()) {
        if (!IsDown(touch)) continue;
        // The first two fingers in the list form the pinch; further ones are counted but don't
        // take part.
        if (down < 2) fingers[down] = &touch;
        ++down;
    }
    // A new pair of fingers (one lifted or cancelled and another took its place) starts afresh.
    if (down >= 2 && (fingers[0]->fingerId != pinchFingers_[0] || fingers[1]->fingerId != pinchFingers_[1]) &&
        !isPinchStarting_) {
        isPinchStarting_ = true;
        pinchStartZoom_ = zoom_;
    }
    if (down < 2) {
        pinchStartZoom_ = zoom_;
        // An elastic zoom left beyond a limit is sent back to that limit: released at 3.2 with a
        // maximum of 3, it eases to 3.
        if (zoomType == ZoomType::Elastic && (zoom_ > minMaxZoom.max || zoom_ < minMaxZoom.min)) {
            targetZoom_ = zoom_ > minMaxZoom.max ? minMaxZoom.max : minMaxZoom.min;
            smoothing_ = 0.1f;
        }
        if (engine::ScrollRect* scroll = scroll_.Get()) scroll->horizontal = scroll->vertical = true;
        isPinchStarting_ = true;
        pinchFingers_[0] = pinchFingers_[1] = -1;
        return;
    }
    const Vec2 pivot = zoomTarget == ZoomTarget::Pointer ? (fingers[0]->position + fingers[1]->position) * 0.5f
                                                         : customPosition * ScreenSize();
    pinchDistance_ = glm::length(fingers[0]->position - fingers[1]->position);
    if (isPinchStarting_) {
        // The starting flag stays set here, so the pinch is tried again next frame and begins once
        // the pointer is over the view.
        if (!inside) return;
        // Fingers that start together have no distance to scale by: wait until they part.
        if (pinchDistance_ < kMinimumPinchDistance) return;
        // The pivot is set just once per pinch, so it doesn't follow the midpoint as the fingers
        // move.
        SetPivotAtScreenPoint(pivot);
        pinchStartDistance_ = pinchDistance_;
        pinchStartZoom_ = zoom_;
        pinchFingers_[0] = fingers[0]->fingerId;
        pinchFingers_[1] = fingers[1]->fingerId;
        isPinchStarting_ = false;
    }
    // Scales from the values at the start, so errors don't add up: zoom 1.5 with fingers going
    // from 200 to 300 apart gives 2.25. The start distance is at least kMinimumPinchDistance, so
    // the division is defined.
    const float z = pinchStartZoom_ * pinchDistance_ / pinchStartDistance_;
    smoothing_ = 0.0f;
    targetZoom_ = zoomType == ZoomType::Clamped ? minMaxZoom.Clamp(z) : Elastic(z);
    // The flag is copied as it is: true lets the content scroll on both axes during a pinch, false
    // holds it.
    if (engine::ScrollRect* scroll = scroll_.Get()) scroll->horizontal = scroll->vertical = restrictZoomMovement;
}

void PinchScaler::Wheel() {
    const engine::Input& input = engine::Input::Of(GetRuntime());
    const float axis = input.MouseScrollDelta().y * kWheelAxisPerNotch;
    // Without this return a still wheel would set the target to the current zoom and halt any
    // easing under way.
    if (axis == 0.0f) return;
    const Vec2 pivot = zoomTarget == ZoomTarget::Pointer ? input.MousePosition() : customPosition * ScreenSize();
    SetPivotAtScreenPoint(pivot);
    smoothing_ = scrollWheelSmoothing;
    // One notch with the default increment gives 0.1 * 10 * 0.5, a step of 0.5.
    targetZoom_ = minMaxZoom.Clamp(zoom_ + axis * 10.0f * scrollWheelIncrement);
}

void PinchScaler::OnPointerClick(engine::PointerEventData& /*eventData*/) {
    if (!useDoubleTap || !valid_) return;
    // The first tap opens the time window. Taps are just counted here; DoubleTap acts on them from
    // Update.
    if (tapCount_ == 0) tapTimer_ = doubleTapTargetTime;
    // Fingers lifted this frame still count, so releasing a pinch is no tap.
    if (engine::Input::Of(GetRuntime()).TouchCount() <= 1) ++tapCount_;
}

void PinchScaler::DoubleTap(float dt) {
    if (!useDoubleTap) return;
    if (tapTimer_ > 0.0f) {
        tapTimer_ -= dt;
        // The window has run out, so a lone tap is forgotten. With 0.25 seconds, a second tap
        // after 0.2 counts, while one after 0.3 opens a new window.
        if (tapTimer_ <= 0.0f) {
            tapTimer_ = 0.0f;
            tapCount_ = 0;
            return;
        }
    }
    if (tapTimer_ <= 0.0f || tapCount_ < 2) return;
    engine::RectTransform& content = *Content();
    const float low = minMaxZoom.min;
    if (Round4(zoom_) > low) {
        // The one point that stays put while the content shrinks back to the centre of the view.
        engine::RectTransform* viewport = Viewport();
        const auto corners = content.GetWorldCorners();
        const auto view = viewport->GetWorldCorners();
        const Vec2 min(corners[0]);
        const Vec2 size = Vec2(corners[2]) - min;
        const Vec2 viewCentre = Vec2(view[0] + view[2]) * 0.5f;
        // Example on one axis: the content spans -300 to 500 at zoom 2, the view is centred on 0
        // and the lowest zoom is 1. The final size is 400 and its lower edge -200, so the pivot is
        // (-200 + 300) / (800 - 400) = 0.25. That point lies at -100 both before and after. An
        // axis whose size doesn't change keeps its pivot.
        const Vec2 finalSize = size * (low / zoom_);
        const Vec2 finalMin = viewCentre - finalSize * 0.5f;
        Vec2 pivot = content.Pivot();
        for (int a = 0; a < 2; ++a)
            if (size[a] - finalSize[a] != 0.0f) pivot[a] = (finalMin[a] - min[a]) / (size[a] - finalSize[a]);
        SetPivot(pivot);
        targetZoom_ = low;
    } else {
        SetPivotAtScreenPoint(engine::Input::Of(GetRuntime()).MousePosition());
        targetZoom_ = minMaxZoom.max;
    }
    smoothing_ = 0.1f;
    tapCount_ = 0;
}

void PinchScaler::ShowZoomView() {
    engine::RectTransform* view = zoomView.Get();
    engine::RectTransform* viewport = Viewport();
    if (!view || !viewport || view->GetTransform()->ChildCount() == 0) return;
    auto* marker = view->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<engine::RectTransform>();
    if (!marker) return;
    const auto content = Content()->GetWorldCorners();
    const auto shown = viewport->GetWorldCorners();
    const Vec2 min(content[0]);
    const Vec2 size = Vec2(content[2]) - min;
    if (size.x == 0.0f || size.y == 0.0f) return;
    // Corner 0 is the lower left and corner 2 the upper right. Content from -400 to 400 seen
    // through a view from -200 to 200 gives anchors 0.25 and 0.75. Clamping keeps the marker
    // inside the overview when the view reaches past the content.
    const Vec2 low = glm::clamp((Vec2(shown[0]) - min) / size, Vec2(0.0f), Vec2(1.0f));
    const Vec2 high = glm::clamp((Vec2(shown[2]) - min) / size, Vec2(0.0f), Vec2(1.0f));
    marker->SetAnchors(low, high);
    // With zero offsets the marker fills exactly the area between its anchors.
    marker->SetOffsetMin(Vec2(0.0f));
    marker->SetOffsetMax(Vec2(0.0f));
}

}  // namespace vexmold
