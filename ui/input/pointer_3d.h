// Pointer events on 3-D objects (a collider on the object or below it), from the event system's
// rays through the camera. The interface lies above the scene: where the pointer is over an
// interface element, these hear nothing.
#pragma once

#include "engine/event/event.h"
#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/event_handlers.h"

namespace vexmold {

// Whether the pointer of the event is over an interface element now.
bool IsPointerOverInterface(const engine::PointerEventData& eventData);

class Hover : public engine::Behaviour,
              public engine::IPointerEnterHandler,
              public engine::IPointerExitHandler {
public:
    engine::Event<> onEnter;
    engine::Event<> onExit;
    bool IsHovered() const { return hovered_; }

    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

private:
    bool hovered_ = false;
};

class Scroll : public engine::Behaviour, public engine::IScrollHandler {
public:
    engine::Event<> onScrollUp;
    engine::Event<> onScrollDown;

    void OnScroll(engine::PointerEventData& eventData) override;
};

// The primary button (or a touch) held on the object.
class Press : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    engine::Event<> onPress;
    engine::Event<> onRelease;
    // Every frame while pressed.
    engine::Event<> onHold;
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

protected:
    void Update() override;

private:
    bool pressed_ = false;
};

// A click (left) or right click: pressed on the object and released having moved no more than
// `threshold` screen units.
class Click : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    float threshold = 10.0f;
    engine::Event<> onClick;
    engine::Event<> onRightClick;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

private:
    engine::Vec2 pressPosition_[3] = {};
    bool pressed_[3] = {};
};

}  // namespace vexmold
