/*
 * Keeps the open flag, the animator's boolean and the open and close events of a menu in step.
 * Open and Close go through SetIsOpen and then raise their event; the animator answers later with
 * an animation event, which OnAnimationEvent routes to the hooks.
 */
#include "ui/menu/menu.h"

namespace vexmold {

void Menu::Awake() { animator = GetComponent<engine::Animator>(); }

void Menu::OnEnable() {
    if (engine::Animator* a = animator.Get(); a && a->Controller()) {
        a->SetBool(kOpenParameter, isOpen);
        a->SetBool(kOpenAtOnceParameter, isOpen);
    }
}

void Menu::SetIsOpen(bool open) {
    isOpen = open;
    if (engine::Animator* a = animator.Get(); a && a->Controller()) a->SetBool(kOpenParameter, open);
}

void Menu::Open(bool instant) {
    // Time 1 is the state's end, so the end event follows without the fade.
    if (engine::Animator* a = animator.Get(); instant && a && a->Controller()) a->Play(kOpenState, 0, 1.0f);
    SetIsOpen(true);
    OnOpen.Invoke();
}

void Menu::Close(bool instant) {
    // Open has no such check, so opening an open menu raises OnOpen again.
    if (!isOpen) return;
    if (engine::Animator* a = animator.Get(); instant && a && a->Controller()) a->Play(kClosedState, 0, 1.0f);
    SetIsOpen(false);
    OnClose.Invoke();
}

void Menu::Toggle() {
    if (isOpen) {
        Close(false);
    } else {
        Open(false);
    }
}

void Menu::OnOpened() {
    if (isOpen) {
        OnEndOpen();
    } else {
        OnOpenInterrupted();
    }
}

void Menu::OnClosed() {
    if (!isOpen) {
        OnEndClose();
    } else {
        OnCloseInterrupted();
    }
}

void Menu::OnAnimationEvent(const std::string& name) {
    if (name == kOpenedEvent) {
        OnOpened();
    } else if (name == kClosedEvent) {
        OnClosed();
    }
}

}  // namespace vexmold
