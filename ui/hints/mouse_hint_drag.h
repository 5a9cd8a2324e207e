// A hint picture that drags from one point to another over and over: press at the start
// (shrinks), move to the end, release (grows back). Both points are read again every frame; the
// hint stops at the next cycle once either is gone. The finger variant takes a hand.
#pragma once

#include <memory>

#include "ui/hints/pointer_hint_base.h"

namespace engine {
class Sprite;
}

namespace vexmold {

class MouseHintDrag : public PointerHintBase {
public:
    std::shared_ptr<engine::Sprite> left;
    std::shared_ptr<engine::Sprite> right;

    // t1, t2, t3: the press, the move and the release, in seconds.
    virtual void Setup(int button, engine::Ref<engine::Transform> sT, engine::Ref<engine::Transform> eT,
                       bool sInWorld, bool eInWorld, float t1, float t2, float t3);

private:
    engine::Routine Drag(engine::Ref<engine::Transform> sT, engine::Ref<engine::Transform> eT, bool sInWorld,
                         bool eInWorld, float t1, float t2, float t3);
};

class FingerHintDrag : public MouseHintDrag {
public:
    void Setup(int hand, engine::Ref<engine::Transform> sT, engine::Ref<engine::Transform> eT, bool sInWorld,
               bool eInWorld, float t1, float t2, float t3) override;
};

}  // namespace vexmold
