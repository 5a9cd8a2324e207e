/*
 * Runs one repeatable routine per hint and gives it timing and target positions. Play stores a
 * function that makes the routine, not the routine itself, because a finished or stopped coroutine
 * cannot be started over. OnEnable calls that function again; before the first Play it is empty
 * and nothing starts.
 */
#include "ui/hints/pointer_hint_base.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/image.h"

namespace vexmold {

void PointerHintBase::Awake() { image_ = GetComponent<engine::Image>(); }

void PointerHintBase::OnEnable() {
    if (make_) routine_ = engine::StartRoutine(engine::Ref<engine::Behaviour>(this), make_());
}

void PointerHintBase::Play(std::function<engine::Routine()> routine) {
    engine::StopRoutine(engine::Ref<engine::Behaviour>(this), routine_);
    make_ = std::move(routine);
    // On a disabled hint the function is just stored, and OnEnable starts it later.
    if (IsActiveAndEnabled()) routine_ = engine::StartRoutine(engine::Ref<engine::Behaviour>(this), make_());
}

engine::Vec3 PointerHintBase::GetPosition(const engine::Ref<engine::Transform>& target, bool inWorld) const {
    const engine::Transform* transform = target.Get();
    if (!transform) return engine::Vec3(0.0f);
    const engine::Vec3 position = transform->Position();
    if (!inWorld) return position;
    const engine::Camera* camera = engine::Camera::Main(GetRuntime());
    if (!camera) return engine::Vec3(0.0f);
    const engine::Vec3 screen = camera->WorldToScreenPoint(position);
    return {screen.x, screen.y, 0.0f};
}

void PointerHintBase::SetScale(float scale) { GetTransform()->SetLocalScale(engine::Vec3(scale)); }

engine::Routine PointerHintBase::Phase(float duration, std::function<void(float)> step) {
    if (duration <= 0.0f) {
        step(1.0f);
        co_return;
    }
    float elapsed = 0.0f;
    while (true) {
        // Stepping before the test makes the last progress exactly 1: with a duration of 0.1 and
        // 0.12 elapsed, the clamp turns 1.2 into 1. The first step, with 0, comes before any wait.
        step(std::clamp(elapsed / duration, 0.0f, 1.0f));
        if (elapsed >= duration) co_return;
        co_await engine::WaitNextFrame{};
        elapsed += GetRuntime().GetTime().DeltaTime();
    }
}

}  // namespace vexmold
