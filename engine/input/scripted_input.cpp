/*
 * Queues made-up input events and hands them over in the order they were queued. Each method
 * appends one event to the pending list, apart from TapKey, which adds two; nothing reaches a
 * reader until Drain is called.
 */
#include "engine/input/scripted_input.h"

namespace engine {

// The returned pointer refers to the same object that was set as the source, so events queued
// through it are the ones Drain delivers.
std::shared_ptr<ScriptedInput> ScriptedInput::Install(Runtime& runtime) {
    auto source = std::make_shared<ScriptedInput>();
    Input::Of(runtime).SetSource(source);
    return source;
}

// Appends behind whatever the caller's list already holds, then empties the queue so that no event
// is delivered twice.
void ScriptedInput::Drain(std::vector<InputEvent>& events) {
    events.insert(events.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

void ScriptedInput::KeyDown(KeyCode key) {
    pending_.push_back({.kind = InputEvent::Kind::KeyDown, .key = key});
}
void ScriptedInput::KeyUp(KeyCode key) { pending_.push_back({.kind = InputEvent::Kind::KeyUp, .key = key}); }
// Both events wait in the queue together, so one Drain can deliver the press and the release at
// once.
void ScriptedInput::TapKey(KeyCode key) {
    KeyDown(key);
    KeyUp(key);
}
void ScriptedInput::MoveTo(const Vec2& position) {
    pending_.push_back({.kind = InputEvent::Kind::PointerMove, .position = position});
}
void ScriptedInput::Press(PointerButton button) {
    pending_.push_back({.kind = InputEvent::Kind::ButtonDown, .button = static_cast<int>(button)});
}
void ScriptedInput::Release(PointerButton button) {
    pending_.push_back({.kind = InputEvent::Kind::ButtonUp, .button = static_cast<int>(button)});
}
// The scroll amount travels in the position field; the Wheel kind marks it as a delta.
void ScriptedInput::Scroll(const Vec2& delta) {
    pending_.push_back({.kind = InputEvent::Kind::Wheel, .position = delta});
}
void ScriptedInput::Type(std::string_view text) {
    pending_.push_back({.kind = InputEvent::Kind::Text, .text = std::string(text)});
}
void ScriptedInput::TouchBegin(int fingerId, const Vec2& position) {
    pending_.push_back({.kind = InputEvent::Kind::TouchBegin, .fingerId = fingerId, .position = position});
}
void ScriptedInput::TouchMove(int fingerId, const Vec2& position) {
    pending_.push_back({.kind = InputEvent::Kind::TouchMove, .fingerId = fingerId, .position = position});
}
void ScriptedInput::TouchEnd(int fingerId) {
    pending_.push_back({.kind = InputEvent::Kind::TouchEnd, .fingerId = fingerId});
}
void ScriptedInput::TouchCancel(int fingerId) {
    pending_.push_back({.kind = InputEvent::Kind::TouchCancel, .fingerId = fingerId});
}

}  // namespace engine
