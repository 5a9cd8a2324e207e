// The input of one runtime: keys, pointer buttons and position, wheel, typed text and touches.
// An InputSource (a window, or a script in tests) hands over what happened since the last
// frame; at EarlyUpdate the runtime's Input takes it and from then on answers, for the whole
// frame, what is held, what went down or up this frame, where the pointer is and which touches
// exist. A key pressed and released within one frame reads as both pressed and released.
//
// Coordinates are screen pixels from the bottom left. On a handheld device a touch counts as
// the primary pointer button: the first touch moves the pointer and holds button 0.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/math/math.h"
#include "engine/runtime/runtime.h"

namespace engine {

enum class PointerButton : int { Left = 0, Right = 1, Middle = 2 };
inline constexpr int kPointerButtonCount = 3;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};
    // Movement since the last frame.
    Vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// One thing that happened at the keyboard, pointer or screen.
struct InputEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        ButtonDown,
        ButtonUp,
        PointerMove,
        Wheel,
        Text,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel
    };
    Kind kind = Kind::PointerMove;
    KeyCode key = KeyCode::None;
    int button = 0;
    int fingerId = 0;
    Vec2 position{0.0f};  // pointer or touch position; wheel delta for Wheel
    std::string text;     // UTF-8, for Text
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends what happened since the last call, in order.
    virtual void Drain(std::vector<InputEvent>& events) = 0;
};

class Input {
public:
    explicit Input(Runtime& runtime);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    static Input& Of(Runtime& runtime) { return runtime.Get<Input>(); }

    // The source read at every EarlyUpdate; without one nothing changes but the frame edges.
    void SetSource(std::shared_ptr<InputSource> source) { source_ = std::move(source); }
    const std::shared_ptr<InputSource>& Source() const { return source_; }

    bool GetKey(KeyCode key) const { return held_.contains(key); }
    bool GetKeyDown(KeyCode key) const { return pressed_.contains(key); }
    bool GetKeyUp(KeyCode key) const { return released_.contains(key); }
    bool AnyKey() const { return !held_.empty(); }

    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec2 MousePosition() const { return mousePosition_; }
    // Pointer movement since the last frame.
    Vec2 MouseDelta() const { return mouseDelta_; }
    // Wheel movement this frame; y > 0 is away from the user.
    Vec2 MouseScrollDelta() const { return scroll_; }
    // The two look axes: pointer movement scaled by kLookSensitivity.
    static constexpr float kLookSensitivity = 0.1f;
    Vec2 LookAxes() const { return mouseDelta_ * kLookSensitivity; }
    // Text typed this frame (UTF-8).
    const std::string& InputString() const { return typed_; }

    int TouchCount() const { return static_cast<int>(touches_.size()); }
    // Touches in the order they began; Ended and Canceled ones are seen for one frame.
    const std::vector<Touch>& Touches() const { return touches_; }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }

    // Whether a real pointer (not one driven by touches) has ever reported anything.
    bool MousePresent() const { return mousePresent_; }
    // Whether the first touch drives the pointer and button 0 (on by default).
    bool SimulateMouseWithTouches() const { return simulateMouse_; }
    void SetSimulateMouseWithTouches(bool on) { simulateMouse_ = on; }

    // Takes the source's events now; the frame loop calls it at EarlyUpdate.
    void Update();

private:
    void Apply(const InputEvent& event);
    Touch* FindTouch(int fingerId);

    Runtime& runtime_;
    Runtime::HookId hook_ = 0;
    std::shared_ptr<InputSource> source_;
    std::vector<InputEvent> events_;

    std::set<KeyCode> held_;
    std::set<KeyCode> pressed_;
    std::set<KeyCode> released_;
    bool buttonHeld_[kPointerButtonCount] = {};
    bool buttonDown_[kPointerButtonCount] = {};
    bool buttonUp_[kPointerButtonCount] = {};
    Vec2 mousePosition_{0.0f};
    Vec2 lastMousePosition_{0.0f};
    Vec2 mouseDelta_{0.0f};
    Vec2 scroll_{0.0f};
    std::string typed_;
    std::vector<Touch> touches_;
    std::optional<int> mouseFinger_;  // the touch that drives the pointer
    bool simulateMouse_ = true;
    bool mousePresent_ = false;
};

}  // namespace engine
