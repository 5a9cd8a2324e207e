/*
 * Plays a repeated drag between two targets. Setup picks the picture and hands Play a function
 * that makes the Drag routine. Drag presses at the start, moves and releases at the end, asking
 * GetPosition for the points at each step, so targets may move during a cycle.
 */
#include "ui/hints/mouse_hint_drag.h"

#include <cmath>
#include <utility>

#include "engine/view/sprite.h"
#include "ui/hints/mouse_hint_click.h"

namespace vexmold {

void MouseHintDrag::Setup(int button, engine::Ref<engine::Transform> sT, engine::Ref<engine::Transform> eT,
                          bool sInWorld, bool eInWorld, float t1, float t2, float t3) {
    ShowButtonPicture(*this, button, left, right);
    Play([this, sT, eT, sInWorld, eInWorld, t1, t2, t3] { return Drag(sT, eT, sInWorld, eInWorld, t1, t2, t3); });
}

engine::Routine MouseHintDrag::Drag(engine::Ref<engine::Transform> sT, engine::Ref<engine::Transform> eT,
                                    bool sInWorld, bool eInWorld, float t1, float t2, float t3) {
    const auto start = [this, sT, sInWorld] { return GetPosition(sT, sInWorld); };
    const auto end = [this, eT, eInWorld] { return GetPosition(eT, eInWorld); };
    // Tested once per cycle. A target lost midway reads as position zero until the cycle is over.
    while (sT && eT) {
        auto press = Phase(t1, [&](float p) {
            GetTransform()->SetPosition(start());
            SetScale(std::lerp(1.0f, 0.9f, p));
        });
        co_await std::move(press);
        // Blends the current points: from x = 100 to x = 300, progress 0.25 gives 150. The scale
        // stays at the 0.9 the press ended with.
        auto move = Phase(t2, [&](float p) { GetTransform()->SetPosition(glm::mix(start(), end(), p)); });
        co_await std::move(move);
        auto release = Phase(t3, [&](float p) {
            GetTransform()->SetPosition(end());
            SetScale(std::lerp(0.9f, 1.0f, p));
        });
        co_await std::move(release);
        // If no phase takes time, nothing above waits, and the loop would hold up the frame
        // forever.
        if (t1 <= 0.0f && t2 <= 0.0f && t3 <= 0.0f) co_await engine::WaitNextFrame{};
    }
}

void FingerHintDrag::Setup(int hand, engine::Ref<engine::Transform> sT, engine::Ref<engine::Transform> eT,
                           bool sInWorld, bool eInWorld, float t1, float t2, float t3) {
    MouseHintDrag::Setup(ButtonForHand(hand), sT, eT, sInWorld, eInWorld, t1, t2, t3);
}

}  // namespace vexmold
