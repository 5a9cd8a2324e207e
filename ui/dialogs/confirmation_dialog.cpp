/*
 * Sets the one shared dialog up afresh for each question and routes its buttons to the two
 * callbacks. An open question is answered no first; then texts, backgrounds and listeners are
 * replaced and the dialog opens. An answer closes the dialog before its callback runs, so the
 * callback may ask the next question.
 */
#include "ui/dialogs/confirmation_dialog.h"

#include "engine/log/log.h"
#include "ui/dialogs/dialog_texts.h"

namespace vexmold {

void ConfirmationDialog::Confirm(const std::string& title, const std::string& message, const std::string& yes,
                                 const std::string& no, bool closable, std::function<void()> onYes,
                                 std::function<void()> onNo, bool blurred) {
    ConfirmationDialog* self = Instance();
    if (!self) {
        engine::Log::Warning("No confirmation dialog to ask: {}: {}", title, message);
        return;
    }
    // Done while the ignore button still has the earlier question's listener, so that caller's
    // onNo runs before anything is overwritten.
    if (self->IsOpen()) self->PressIgnore();
    SetText(self->titleText, title);
    SetText(self->confirmationMessageText, TextOrDefault(message, kDefaultMessage));
    SetText(self->yesText, TextOrDefault(yes, kDefaultYes));
    SetText(self->noText, TextOrDefault(no, kDefaultNo));
    SetText(self->titleText, title);
    if (engine::GameObject* b = self->backgroundBlurred.Get()) b->SetActive(blurred);
    if (engine::GameObject* b = self->backgroundBasic.Get()) b->SetActive(!blurred);
    if (engine::Button* close = self->closeButton.Get()) close->GetGameObject()->SetActive(closable);

    engine::Ref<ConfirmationDialog> dialogRef(self);
    const auto answerNo = [dialogRef, onNo] {
        if (ConfirmationDialog* d = dialogRef.Get()) d->CloseForAnswer();
        if (onNo) onNo();
    };
    // The buttons are reused between questions; a listener left over would run an earlier caller's
    // callback along with the new one.
    for (const auto& button : {self->yesButton, self->noButton, self->ignoreButton, self->closeButton}) {
        if (engine::Button* b = button.Get()) b->onClick.RemoveAllListeners();
    }
    if (engine::Button* b = self->yesButton.Get()) {
        b->onClick.AddListener([dialogRef, onYes] {
            if (ConfirmationDialog* d = dialogRef.Get()) d->CloseForAnswer();
            if (onYes) onYes();
        });
    }
    // All three share one answer, so Escape, which presses ignore, counts as no.
    for (const auto& button : {self->noButton, self->ignoreButton, self->closeButton}) {
        if (engine::Button* b = button.Get()) b->onClick.AddListener(answerNo);
    }
    self->Open(false);
}

}  // namespace vexmold
