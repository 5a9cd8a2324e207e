// Drags an interface element with the left pointer button: it follows the pointer, smoothed,
// keeping the offset at which it was grabbed.
#pragma once

#include "engine/event/event.h"
#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"

namespace vexmold {

class DragUI : public engine::Behaviour,
               public engine::IPointerDownHandler,
               public engine::IPointerUpHandler {
public:
    // How fast the element catches up with the pointer (per second); 0 places it at once.
    float smoothing = 10.0f;
    bool draggable = true;
    engine::Event<> onPress;
    engine::Event<> onDrag;
    engine::Event<> onRelease;

    bool IsPressed() const { return pressed_; }
    engine::Vec2 PointerOffset() const { return pointerOffset_; }
    engine::Vec2 TargetPosition() const { return targetPosition_; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override { OnPointerUp(&eventData); }
    // Without pointer data (null), code ends a drag.
    void OnPointerUp(const engine::PointerEventData* eventData);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::RectTransform> rectTransform_;
    engine::Vec2 pointerOffset_{0.0f};
    engine::Vec2 targetPosition_{0.0f};
    bool pressed_ = false;
};

}  // namespace vexmold
