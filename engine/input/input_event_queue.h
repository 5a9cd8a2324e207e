// The queue of input events that the next frame's EarlyUpdate takes: in the game the window
// fills it, and tests and automation script it the same way. Typical use:
//
//   auto input = InputEventQueue::Install(runtime);
//   input->MoveTo({100, 200});
//   input->Press(PointerButton::Left);
//   runtime.Tick(dt);          // the frame sees the press
//   input->Release(PointerButton::Left);
//   runtime.Tick(dt);          // ...and now the release
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace engine {

class InputEventQueue final : public InputSource {
public:
    // Makes a new queue the runtime's input source and returns it.
    static std::shared_ptr<InputEventQueue> Install(Runtime& runtime);

    void Drain(std::vector<InputEvent>& events) override;

    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    // Down and up within the same frame.
    void TapKey(KeyCode key);
    void MoveTo(const Vec2& position);
    void Press(PointerButton button = PointerButton::Left);
    void Release(PointerButton button = PointerButton::Left);
    void Scroll(const Vec2& delta);
    void Type(std::string_view text);
    void TouchBegin(int fingerId, const Vec2& position);
    void TouchMove(int fingerId, const Vec2& position);
    void TouchEnd(int fingerId);
    void TouchCancel(int fingerId);

    bool HasPending() const { return !pending_.empty(); }

private:
    std::vector<InputEvent> pending_;
};

}  // namespace engine
