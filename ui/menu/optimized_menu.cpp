/*
 * Switches a menu's object and animator off while it is closed. Start does it for a menu that
 * begins closed, OnEndClose once the close animation has ended, and Open reverses it before the
 * base class plays anything.
 */
#include "ui/menu/optimized_menu.h"

namespace vexmold {

void OptimizedMenu::Awake() {
    Menu::Awake();
    canvasGroup = GetComponent<engine::CanvasGroup>();
}

void OptimizedMenu::Start() {
    if (IsOpen()) return;
    GetGameObject()->SetActive(false);
    if (engine::Animator* a = animator.Get()) a->SetEnabled(false);
}

void OptimizedMenu::Open(bool instant) {
    if (engine::Animator* a = animator.Get()) a->SetEnabled(true);
    GetGameObject()->SetActive(true);
    Menu::Open(instant);
}

void OptimizedMenu::OnEndClose() {
    GetGameObject()->SetActive(false);
    if (engine::Animator* a = animator.Get()) a->SetEnabled(false);
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(0.0f);
        group->SetBlocksRaycasts(false);
        group->SetInteractable(false);
    }
}

}  // namespace vexmold
