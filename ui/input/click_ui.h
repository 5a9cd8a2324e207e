// Left, right and middle clicks on an interface element, counted only when the pointer moved no
// more than `threshold` screen units between press and click.
#pragma once

#include "engine/event/event.h"
#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/event_handlers.h"

namespace vexmold {

class ClickUI : public engine::Behaviour,
                public engine::IPointerDownHandler,
                public engine::IPointerClickHandler {
public:
    float threshold = 10.0f;
    engine::Event<> onLeftClick;
    engine::Event<> onRightClick;
    engine::Event<> onMiddleClick;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

private:
    engine::Vec2 pressPosition_{0.0f};
};

// Press and release on an interface element.
class PressUI : public engine::Behaviour,
                public engine::IPointerDownHandler,
                public engine::IPointerUpHandler {
public:
    engine::Event<> onPress;
    engine::Event<> onRelease;

    void OnPointerDown(engine::PointerEventData&) override { onPress.Invoke(); }
    void OnPointerUp(engine::PointerEventData&) override { onRelease.Invoke(); }
};

// Hovering over an interface element, on desktop builds (a handheld has no hover).
class HoverUI : public engine::Behaviour,
                public engine::IPointerEnterHandler,
                public engine::IPointerExitHandler {
public:
    engine::Event<> onEnter;
    // Every frame while hovering.
    engine::Event<> onHover;
    engine::Event<> onExit;

    bool IsHovering() const { return hovering_; }

    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

protected:
    void Update() override;

private:
    bool hovering_ = false;
};

}  // namespace vexmold
