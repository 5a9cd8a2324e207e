/*
 * Plays an endless click on a target. Setup picks the picture, then gives Play a function that
 * makes the Click routine, so the hint can start afresh when it is enabled again. Click runs three
 * phases per cycle, and each step places the hint anew, so it follows a moving target.
 */
#include "ui/hints/mouse_hint_click.h"

#include <cmath>
#include <utility>

#include "engine/ui/image.h"
#include "engine/view/sprite.h"

namespace vexmold {

void ShowButtonPicture(PointerHintBase& hint, int button, const std::shared_ptr<engine::Sprite>& left,
                       const std::shared_ptr<engine::Sprite>& right) {
    if (engine::Image* image = hint.GetImage()) image->SetSprite(button == 0 ? left : right);
}

void MouseHintClick::Setup(int button, engine::Ref<engine::Transform> pos, bool inWorld, float t1, float t2,
                           float t3) {
    ShowButtonPicture(*this, button, left, right);
    Play([this, pos, inWorld, t1, t2, t3] { return Click(pos, inWorld, t1, t2, t3); });
}

engine::Routine MouseHintClick::Click(engine::Ref<engine::Transform> pos, bool inWorld, float t1, float t2,
                                      float t3) {
    const auto at = [this, pos, inWorld] { GetTransform()->SetPosition(GetPosition(pos, inWorld)); };
    while (true) {
        // The step captures by reference, which holds because Click's own frame stays alive while
        // it awaits the phase. Halfway through the press the scale is 0.95.
        auto press = Phase(t1, [&](float p) {
            at();
            SetScale(std::lerp(1.0f, 0.9f, p));
        });
        co_await std::move(press);
        auto release = Phase(t2, [&](float p) {
            at();
            SetScale(std::lerp(0.9f, 1.0f, p));
        });
        co_await std::move(release);
        auto pause = Phase(t3, [&](float) { at(); });
        co_await std::move(pause);
        // Phases that take no time would otherwise never let the frame go on.
        if (t1 <= 0.0f && t2 <= 0.0f && t3 <= 0.0f) co_await engine::WaitNextFrame{};
    }
}

// Turns the hand into a button, then calls the base by its qualified name, since a virtual call
// would come back here.
void FingerHintTap::Setup(int hand, engine::Ref<engine::Transform> pos, bool inWorld, float t1, float t2, float t3) {
    MouseHintClick::Setup(ButtonForHand(hand), pos, inWorld, t1, t2, t3);
}

}  // namespace vexmold
