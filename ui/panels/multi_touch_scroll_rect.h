// Lets several fingers pan a scroll view together: on handheld devices a drag reaches the scroll
// view only while as many fingers are down as when the gesture began (and at least
// `minTouches`), at the average position of the first `maxTouches` fingers. Lifting one of
// them stops the pan until every finger is up and a new gesture begins. Sits beside the ScrollRect.
#pragma once

#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/scroll_rect.h"

namespace vexmold {

class MultiTouchScrollRect : public engine::Behaviour {
public:
    int minTouches = 1;
    int maxTouches = 2;

    // The number of fingers down when the gesture began; 0 while no finger is down.
    int GestureTouches() const { return gestureTouches_; }
    // Fingers down now (ended and cancelled ones do not count).
    int ActiveTouches() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    bool Filter(engine::DragPhase phase, engine::PointerEventData& eventData);
    void Refresh();
    bool Handheld() const;

    engine::Ref<engine::ScrollRect> scroll_;
    int gestureTouches_ = 0;
    // The finger count changed during the gesture: no pan until every finger is up.
    bool interrupted_ = false;
};

}  // namespace vexmold
