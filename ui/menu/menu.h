// A panel that opens and closes: its open state drives a boolean of the animator on its object,
// whose open and close states raise OnOpened and OnClosed at their ends. Subclasses hook the
// ends (and the interruptions, when the state changed again before the animation ended).
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/event/event.h"
#include "engine/scene/behaviour.h"

namespace vexmold {

class Menu : public engine::Behaviour, public engine::IAnimationEventReceiver {
public:
    // The animator's parameters, states and events that menus use (menu_animation.h builds them).
    static constexpr const char* kOpenParameter = "IsOpen";
    // Set with the open state when the menu is enabled: the animator then shows that state at once.
    static constexpr const char* kOpenAtOnceParameter = "IsOpenAtOnce";
    static constexpr const char* kOpenState = "Open";
    static constexpr const char* kClosedState = "Closed";
    static constexpr const char* kOpenedEvent = "OnOpened";
    static constexpr const char* kClosedEvent = "OnClosed";

    // Set in the scene: whether the menu starts open.
    bool isOpen = false;

    // Raised when Open or Close takes effect.
    engine::Event<> OnOpen;
    engine::Event<> OnClose;

    bool IsOpen() const { return isOpen; }
    // Stores the value and sets the animator's open boolean to it.
    void SetIsOpen(bool open);
    engine::Animator* GetAnimator() const { return animator.Get(); }

    // With `instant`, the open (or closed) state plays at its end.
    virtual void Open(bool instant = false);
    // Only when open.
    virtual void Close(bool instant = false);
    void Toggle();

    // Animation events at the ends of the open and close animations.
    void OnOpened();
    void OnClosed();
    void OnAnimationEvent(const std::string& name) override;

protected:
    void Awake() override;
    void OnEnable() override;

    virtual void OnCloseInterrupted() {}
    virtual void OnEndOpen() {}
    virtual void OnOpenInterrupted() {}
    virtual void OnEndClose() {}

    engine::Ref<engine::Animator> animator;
};

}  // namespace vexmold
