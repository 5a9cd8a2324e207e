#include "engine/input/input_event_queue.h"

namespace engine {

std::shared_ptr<InputEventQueue> InputEventQueue::Install(Runtime& runtime) {
    auto source = std::make_shared<InputEventQueue>();
    Input::Of(runtime).SetSource(source);
    return source;
}

void InputEventQueue::Drain(std::vector<InputEvent>& events) {
    events.insert(events.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

void InputEventQueue::KeyDown(KeyCode key) {
    pending_.push_back({.kind = InputEvent::Kind::KeyDown, .key = key});
}
void InputEventQueue::KeyUp(KeyCode key) { pending_.push_back({.kind = InputEvent::Kind::KeyUp, .key = key}); }
void InputEventQueue::TapKey(KeyCode key) {
    KeyDown(key);
    KeyUp(key);
}
void InputEventQueue::MoveTo(const Vec2& position) {
    pending_.push_back({.kind = InputEvent::Kind::PointerMove, .position = position});
}
void InputEventQueue::Press(PointerButton button) {
    pending_.push_back({.kind = InputEvent::Kind::ButtonDown, .button = static_cast<int>(button)});
}
void InputEventQueue::Release(PointerButton button) {
    pending_.push_back({.kind = InputEvent::Kind::ButtonUp, .button = static_cast<int>(button)});
}
void InputEventQueue::Scroll(const Vec2& delta) {
    pending_.push_back({.kind = InputEvent::Kind::Wheel, .position = delta});
}
void InputEventQueue::Type(std::string_view text) {
    pending_.push_back({.kind = InputEvent::Kind::Text, .text = std::string(text)});
}
void InputEventQueue::TouchBegin(int fingerId, const Vec2& position) {
    pending_.push_back({.kind = InputEvent::Kind::TouchBegin, .fingerId = fingerId, .position = position});
}
void InputEventQueue::TouchMove(int fingerId, const Vec2& position) {
    pending_.push_back({.kind = InputEvent::Kind::TouchMove, .fingerId = fingerId, .position = position});
}
void InputEventQueue::TouchEnd(int fingerId) {
    pending_.push_back({.kind = InputEvent::Kind::TouchEnd, .fingerId = fingerId});
}
void InputEventQueue::TouchCancel(int fingerId) {
    pending_.push_back({.kind = InputEvent::Kind::TouchCancel, .fingerId = fingerId});
}

}  // namespace engine
