// Makes the content of a scroll view zoomable: a two-finger pinch on handheld devices, the wheel
// on desktop, a double tap, zoom buttons and a slider; the zoom centres on the pointer or on a
// fixed point, and is clamped or elastic at its limits. An optional overview (the zoom view)
// shows which part of the content is visible. Sits on the scroll view's object.
#pragma once

#include "core/records/min_max.h"
#include "engine/event/event.h"
#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class Button;
class RectTransform;
class ScrollRect;
class Slider;
}  // namespace engine

namespace vexmold {

class PinchScaler : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    enum class ZoomMode { Scale = 0, Size = 1 };
    enum class ZoomTarget { Pointer = 0, Custom = 1 };
    enum class ZoomType { Clamped = 0, Elastic = 1 };

    // The wheel reports whole notches; zoom steps are given per tenth of a notch.
    static constexpr float kWheelAxisPerNotch = 0.1f;

    float defaultZoom = 1.0f;
    MinMax minMaxZoom{1.0f, 3.0f};
    ZoomTarget zoomTarget = ZoomTarget::Pointer;
    // Fractions of the screen.
    engine::Vec2 customPosition{0.5f, 0.5f};
    ZoomType zoomType = ZoomType::Clamped;
    float elasticLimit = 2.0f;
    float elasticDamping = 0.1f;
    ZoomMode zoomMode = ZoomMode::Scale;
    bool useDoubleTap = true;
    engine::Ref<engine::Button> zoomInButton;
    engine::Ref<engine::Button> zoomOutButton;
    engine::Vec2 zoomInPosition{0.5f, 0.5f};
    engine::Vec2 zoomOutPosition{0.5f, 0.5f};
    float zoomInIncrement = 0.5f;
    float zoomOutIncrement = 0.5f;
    float zoomInSmoothing = 0.1f;
    float zoomOutSmoothing = 0.1f;
    engine::Ref<engine::Slider> zoomSlider;
    // An overview whose first child rectangle marks the visible part of the content.
    engine::Ref<engine::RectTransform> zoomView;
    bool restrictZoomMovement = true;
    float doubleTapTargetTime = 0.25f;
    float scrollWheelIncrement = 0.5f;
    float scrollWheelSmoothing = 0.1f;

    float Zoom() const { return zoom_; }
    float TargetZoom() const { return targetZoom_; }
    bool IsValid() const { return valid_; }
    bool IsPinching() const { return !isPinchStarting_; }
    int TapCount() const { return tapCount_; }

    // `pivot` is a fraction of the screen.
    void ZoomIn(const engine::Vec2& pivot, float increment, float smoothing);
    void ZoomOut(const engine::Vec2& pivot, float increment, float smoothing);
    void SetZoom(float zoom, float smoothing);
    // Moves the content's pivot under a screen point without moving the content on the screen.
    void SetPivotAtScreenPoint(const engine::Vec2& screenPoint);
    // The elastic mapping of a pinched zoom beyond the limits.
    float Elastic(float zoom) const;

    void OnPointerClick(engine::PointerEventData& eventData) override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool Validate() const;
    // A pinch starts only over the view; one under way goes on, and its release always springs back.
    void Pinch(bool inside);
    void Wheel();
    void DoubleTap(float dt);
    void Apply();
    void ShowZoomView();
    void SetPivot(const engine::Vec2& pivot);
    bool PointerInsideViewport() const;
    engine::Vec2 ScreenSize() const;
    engine::RectTransform* Content() const;
    engine::RectTransform* Viewport() const;

    engine::Ref<engine::ScrollRect> scroll_;
    float zoom_ = 1.0f;
    float targetZoom_ = 1.0f;
    float smoothing_ = 0.0f;
    float pinchStartZoom_ = 1.0f;
    float pinchDistance_ = 0.0f;
    float pinchStartDistance_ = 0.0f;
    bool isPinchStarting_ = true;
    // The fingers of the pinch under way, by finger id.
    int pinchFingers_[2] = {-1, -1};
    float tapTimer_ = 0.0f;
    int tapCount_ = 0;
    engine::Vec2 baseSize_{0.0f};
    engine::Vec3 baseScale_{1.0f};
    engine::ListenerId zoomInListener_ = 0;
    engine::ListenerId zoomOutListener_ = 0;
    bool valid_ = false;
};

}  // namespace vexmold
