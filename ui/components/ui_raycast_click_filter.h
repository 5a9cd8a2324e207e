// Lets presses inside `rect` through to what lies below this element, and reports clicks: with
// `invertFilter` false those whose press hit no interface element, with it true those whose
// press hit one.
#pragma once

#include "engine/event/event.h"
#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/graphic.h"

namespace engine {
class RectTransform;
}

namespace vexmold {

class UIRaycastClickFilter : public engine::Behaviour, public engine::IRaycastFilter {
public:
    engine::Ref<engine::RectTransform> rect;
    bool invertFilter = false;
    engine::Event<> onClicked;

    bool IsRaycastLocationValid(const engine::Vec2& screenPoint,
                                const engine::CameraProjection* eventCamera) const override;

protected:
    void Update() override;

private:
    bool pressed_ = false;
    bool pressHit_ = false;
};

}  // namespace vexmold
