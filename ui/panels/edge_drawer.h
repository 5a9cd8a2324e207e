// A panel that slides in from one edge of the screen: opened and closed by code, toggled by its
// handle, dragged by its handle or body (a flick or a drag past the threshold fraction decides),
// with an overlay behind it that dims (and optionally blurs) the rest and closes it when pressed.
#pragma once

#include <memory>

#include "engine/event/event.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class Canvas;
class Image;
class Material;
class RectTransform;
}  // namespace engine

namespace vexmold {

class EdgeDrawer : public engine::Behaviour,
                   public engine::IInitializePotentialDragHandler,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
public:
    enum class Placement { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    enum class State { Closed = 0, Open = 1 };

    static constexpr const char* kOverlaySuffix = " (Overlay)";
    static constexpr const char* kBlurSuffix = " (Blur)";
    // The float property of the blur material that holds the radius.
    static constexpr const char* kBlurRadiusProperty = "_Radius";

    Placement placement = Placement::Left;
    State defaultState = State::Closed;
    float transitionSpeed = 10.0f;
    // Release speed (canvas units per second) above which a drag counts as a flick.
    float thresholdDragSpeed = 1000.0f;
    float thresholdDraggedFraction = 0.5f;
    engine::Ref<engine::GameObject> handle;
    bool handleDraggable = true;
    bool menuDraggable = false;
    bool handleToggleStateOnPressed = true;
    bool useOverlay = true;
    engine::Color overlayColour{0.0f, 0.0f, 0.0f, 0.25f};
    bool useBlur = false;
    int blurRadius = 10;
    bool overlayCloseOnPressed = true;
    std::shared_ptr<engine::Material> blurMaterial;

    engine::Event<State> onStateChanged;
    engine::Event<State> onStateSelected;
    engine::Event<State> onStateChanging;
    engine::Event<State> onStateSelecting;

    State CurrentState() const { return currentState_; }
    State TargetState() const { return targetState_; }
    bool IsDragging() const { return isDragging_; }
    engine::Vec2 ClosedPosition() const { return closedPosition_; }
    engine::Vec2 OpenPosition() const { return openPosition_; }
    engine::Vec2 ReleaseVelocity() const { return releaseVelocity_; }

    void Open() { SetState(State::Open); }
    void Close() { SetState(State::Closed); }
    void ToggleState() { SetState(targetState_ == State::Open ? State::Closed : State::Open); }
    // Sets the target state and raises onStateSelected.
    void SetState(State state);

    // Validates and lays out; false (with the errors logged) when the settings are invalid.
    bool Setup();
    bool IsSetUp() const { return setUp_; }
    // How far the panel is out: 0 closed, 1 open.
    float Openness() const;

    engine::GameObject* Overlay() const;
    engine::Image* OverlayImage() const { return overlayImage_.Get(); }
    engine::GameObject* Blur() const;
    const std::shared_ptr<engine::Material>& BlurMaterialInstance() const { return blurInstance_; }

    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool Validate() const;
    engine::Vec2 StatePosition(State state) const;
    float Length() const;
    bool Horizontal() const { return placement == Placement::Left || placement == Placement::Right; }
    bool PointOnCanvas(const engine::PointerEventData& eventData, const engine::Vec2& screen,
                       engine::Vec2& point) const;
    void MakeOverlay();

    engine::Ref<engine::RectTransform> rect_;
    engine::Ref<engine::Canvas> canvas_;
    engine::Ref<engine::Image> overlayImage_;
    engine::Ref<engine::Image> blurImage_;
    std::shared_ptr<engine::Material> blurInstance_;
    State currentState_ = State::Closed;
    State targetState_ = State::Closed;
    engine::Vec2 closedPosition_{0.0f};
    engine::Vec2 openPosition_{0.0f};
    engine::Vec2 dragStartPoint_{0.0f};
    engine::Vec2 lastPosition_{0.0f};
    double lastTime_ = 0.0;
    engine::Vec2 velocity_{0.0f};
    engine::Vec2 releaseVelocity_{0.0f};
    bool isDragging_ = false;
    bool potentialDrag_ = false;
    bool setUp_ = false;
};

}  // namespace vexmold
