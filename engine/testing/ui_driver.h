// Drives a runtime's interface the way a user would, frame by frame, for tests: a scripted input
// source, a screen of a known size, and helpers that press, release, click and drag at screen
// points, each step one frame.
#pragma once

#include <memory>

#include "engine/input/input_event_queue.h"
#include "engine/view/screen.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_objects.h"

namespace engine {

class UiDriver {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit UiDriver(Runtime& runtime, int width = 800, int height = 600) : runtime_(runtime) {
        Screen::Of(runtime).SetSize(width, height);
        input = InputEventQueue::Install(runtime);
    }

    void Frame(int frames = 1) { runtime_.Step(frames, kFrame); }

    // Moves there and presses (one frame); releases (one frame).
    void PressAt(const Vec2& point, PointerButton button = PointerButton::Left) {
        input->MoveTo(point);
        input->Press(button);
        Frame();
    }
    void Release(PointerButton button = PointerButton::Left) {
        input->Release(button);
        Frame();
    }
    void MoveTo(const Vec2& point) {
        input->MoveTo(point);
        Frame();
    }
    void ClickAt(const Vec2& point, PointerButton button = PointerButton::Left) {
        PressAt(point, button);
        Release(button);
    }
    void Click(const RectTransform& rect, PointerButton button = PointerButton::Left) {
        ClickAt(ScreenCenter(rect), button);
    }
    // Presses at `from`, moves to `to` in `steps` frames, releases.
    void Drag(const Vec2& from, const Vec2& to, int steps = 4, PointerButton button = PointerButton::Left) {
        PressAt(from, button);
        for (int i = 1; i <= steps; ++i)
            MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Release(button);
    }
    void TapKey(KeyCode key) {
        input->TapKey(key);
        Frame();
    }
    void Type(std::string_view text) {
        input->Type(text);
        Frame();
    }

    std::shared_ptr<InputEventQueue> input;

private:
    Runtime& runtime_;
};

}  // namespace engine
