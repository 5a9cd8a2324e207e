// A hint picture that clicks a point over and over: press (shrinks), release (grows back), pause
// following the point. The mouse variant shows the picture of the button; the finger variant
// takes a hand (hand 0 shows the right-button picture, any other the left).
#pragma once

#include <memory>

#include "ui/hints/pointer_hint_base.h"

namespace engine {
class Sprite;
}

namespace vexmold {

class MouseHintClick : public PointerHintBase {
public:
    std::shared_ptr<engine::Sprite> left;
    std::shared_ptr<engine::Sprite> right;

    // `button` 0 is the left button. t1, t2, t3: the press, release and pause, in seconds.
    virtual void Setup(int button, engine::Ref<engine::Transform> pos, bool inWorld, float t1, float t2, float t3);

private:
    engine::Routine Click(engine::Ref<engine::Transform> pos, bool inWorld, float t1, float t2, float t3);
};

class FingerHintTap : public MouseHintClick {
public:
    // `hand` instead of a button.
    void Setup(int hand, engine::Ref<engine::Transform> pos, bool inWorld, float t1, float t2, float t3) override;
};

// The picture a hint shows for a button: `left` for 0, else `right`.
void ShowButtonPicture(PointerHintBase& hint, int button, const std::shared_ptr<engine::Sprite>& left,
                       const std::shared_ptr<engine::Sprite>& right);
// The button a finger hint stands for.
inline int ButtonForHand(int hand) { return hand == 0 ? 1 : 0; }

}  // namespace vexmold
