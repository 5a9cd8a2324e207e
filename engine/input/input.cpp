#include "engine/input/input.h"

#include <algorithm>

namespace engine {

namespace {
// Before posted completions and timers, so that code resumed there sees this frame's input.
constexpr int kInputOrder = -200;

bool ValidButton(int button) { return button >= 0 && button < kPointerButtonCount; }
}  // namespace

Input::Input(Runtime& runtime) : runtime_(runtime) {
    hook_ = runtime.AddFrameHook(
        FramePhase::EarlyUpdate, [this] { Update(); }, kInputOrder);
}

Input::~Input() { runtime_.RemoveFrameHook(hook_); }

bool Input::GetMouseButton(int button) const { return ValidButton(button) && buttonHeld_[button]; }
bool Input::GetMouseButtonDown(int button) const { return ValidButton(button) && buttonDown_[button]; }
bool Input::GetMouseButtonUp(int button) const { return ValidButton(button) && buttonUp_[button]; }

Touch* Input::FindTouch(int fingerId) {
    for (Touch& touch : touches_) {
        if (touch.fingerId == fingerId && touch.phase != TouchPhase::Ended &&
            touch.phase != TouchPhase::Canceled)
            return &touch;
    }
    return nullptr;
}

void Input::Update() {
    pressed_.clear();
    released_.clear();
    std::fill(std::begin(buttonDown_), std::end(buttonDown_), false);
    std::fill(std::begin(buttonUp_), std::end(buttonUp_), false);
    scroll_ = Vec2(0.0f);
    typed_.clear();
    // Ended touches were seen for their frame; the others are stationary until they move.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = Vec2(0.0f);
    }
    lastMousePosition_ = mousePosition_;

    events_.clear();
    if (source_) source_->Drain(events_);
    for (const InputEvent& event : events_) Apply(event);
    mouseDelta_ = mousePosition_ - lastMousePosition_;
}

void Input::Apply(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::KeyDown:
            if (event.key == KeyCode::None) break;
            if (held_.insert(event.key).second) pressed_.insert(event.key);
            break;
        case Kind::KeyUp:
            if (held_.erase(event.key) > 0) released_.insert(event.key);
            break;
        case Kind::ButtonDown:
            mousePresent_ = true;
            if (!ValidButton(event.button) || buttonHeld_[event.button]) break;
            buttonHeld_[event.button] = true;
            buttonDown_[event.button] = true;
            break;
        case Kind::ButtonUp:
            mousePresent_ = true;
            if (!ValidButton(event.button) || !buttonHeld_[event.button]) break;
            buttonHeld_[event.button] = false;
            buttonUp_[event.button] = true;
            break;
        case Kind::PointerMove:
            mousePresent_ = true;
            mousePosition_ = event.position;
            break;
        case Kind::Wheel:
            scroll_ += event.position;
            break;
        case Kind::Text:
            typed_ += event.text;
            break;
        case Kind::TouchBegin: {
            if (FindTouch(event.fingerId)) break;  // a finger is down once
            touches_.push_back(Touch{event.fingerId, event.position, Vec2(0.0f), TouchPhase::Began});
            if (simulateMouse_ && !mouseFinger_) {
                mouseFinger_ = event.fingerId;
                mousePosition_ = event.position;
                if (!buttonHeld_[0]) {
                    buttonHeld_[0] = true;
                    buttonDown_[0] = true;
                }
            }
            break;
        }
        case Kind::TouchMove: {
            Touch* touch = FindTouch(event.fingerId);
            if (!touch) break;
            touch->deltaPosition += event.position - touch->position;
            touch->position = event.position;
            if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
            if (mouseFinger_ == event.fingerId) mousePosition_ = event.position;
            break;
        }
        case Kind::TouchEnd:
        case Kind::TouchCancel: {
            Touch* touch = FindTouch(event.fingerId);
            if (!touch) break;
            touch->phase = event.kind == Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
            if (mouseFinger_ == event.fingerId) {
                mouseFinger_.reset();
                if (buttonHeld_[0]) {
                    buttonHeld_[0] = false;
                    buttonUp_[0] = true;
                }
            }
            break;
        }
    }
}

}  // namespace engine
