// The base of the modal dialogs: a menu singleton with a title, an ignore button (what Escape
// and a newer request press) and a close button, over a panel that is hidden while the dialog
// is closed. A dialog is never queued: opening it while it is open first presses its ignore
// button, so the previous caller hears its ignore (or cancel) answer, then shows the new request.
// The registered instance tells its runtime's ModalDialogs whether it is open.
#pragma once

#include <cstdint>
#include <string>

#include "core/notice/modal_dialogs.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "ui/menu/menu_singleton.h"

namespace vexmold {

template <class T>
class Dialog : public MenuSingleton<T> {
public:
    // Set in the scene.
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Button> ignoreButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::GameObject> dialog;

    void Open(bool instant = false) override {
        if (engine::Animator* a = this->animator.Get()) a->SetEnabled(true);
        if (engine::GameObject* panel = dialog.Get()) panel->SetActive(true);
        if (this->IsOpen()) PressIgnore();
        openedFrame_ = this->GetRuntime().GetTime().FrameCount();
        Menu::Open(instant);
    }

    // Raises the ignore button's click, as if it had been clicked.
    void PressIgnore() {
        if (engine::Button* button = ignoreButton.Get()) button->onClick.Invoke();
    }

protected:
    void Awake() override {
        MenuSingleton<T>::Awake();
        canvasGroup = this->template GetComponent<engine::CanvasGroup>();
        if (this->IsRegisteredInstance())
            ModalDialogs::Of(this->GetRuntime()).Register(*this, [this] { return this->IsOpen(); });
    }

    void OnDestroy() override {
        if (auto* modal = this->GetRuntime().template Find<ModalDialogs>()) modal->Unregister(*this);
        MenuSingleton<T>::OnDestroy();
    }

    void Start() override {
        if (this->IsOpen()) return;
        if (engine::GameObject* panel = dialog.Get()) panel->SetActive(false);
        if (engine::Animator* a = this->animator.Get()) a->SetEnabled(false);
    }

    void LateUpdate() override {
        if (!this->IsOpen() || OpenedThisFrame()) return;
        if (engine::Input::Of(this->GetRuntime()).GetKeyDown(engine::KeyCode::Escape)) PressIgnore();
    }

    void OnEndClose() override {
        Menu::OnEndClose();
        if (engine::GameObject* panel = dialog.Get()) panel->SetActive(false);
        if (engine::Animator* a = this->animator.Get()) a->SetEnabled(false);
        if (engine::CanvasGroup* group = canvasGroup.Get()) {
            group->SetAlpha(0.0f);
            group->SetBlocksRaycasts(false);
            group->SetInteractable(false);
        }
    }

    // A key that opened this dialog (from another dialog's callback, say) does not also answer it.
    bool OpenedThisFrame() const { return openedFrame_ == this->GetRuntime().GetTime().FrameCount(); }

    // Closing for an answer: only while open, before the caller's callback runs.
    void CloseForAnswer() {
        if (this->IsOpen()) this->Close(false);
    }

    static void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
        if (engine::Text* t = label.Get()) t->SetText(text);
    }

    engine::Ref<engine::CanvasGroup> canvasGroup;

private:
    std::int64_t openedFrame_ = -1;
};

}  // namespace vexmold
