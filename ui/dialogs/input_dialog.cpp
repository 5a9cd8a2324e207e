/*
 * Asks for one text at a time and hands it to the callbacks of the current request. AskInput
 * stores the callbacks and the limit in the dialog, wires the buttons and opens it; Submit and the
 * cancel listener then read the field, close the dialog and call back, in that order. InputAsync
 * wraps the same request in a task. Return can reach Submit both from the field's event and from
 * LateUpdate, so Submit ignores a dialog that is not open.
 */
#include "ui/dialogs/input_dialog.h"

#include "engine/log/log.h"
#include "engine/text/utf.h"
#include "ui/dialogs/dialog_texts.h"

namespace vexmold {

void InputDialog::Awake() {
    Dialog<InputDialog>::Awake();
    if (engine::InputField* field = inputFieldText.Get()) {
        // Keeps the field's text from the scene, which AskInput puts back for each request so that
        // the last answer does not show again.
        initialText_ = field->GetText();
        engine::Ref<InputDialog> self(this);
        field->onSubmit.AddListener([self](const std::string&) {
            if (InputDialog* d = self.Get()) d->Submit();
        });
    }
}

void InputDialog::AskInput(const std::string& title, const std::string& placeholder,
                           const std::string& submit, const std::string& cancel, bool closable,
                           std::function<void(const std::string&)> onSubmit,
                           std::function<void(const std::string&)> onCancel, int maxCharacters) {
    InputDialog* self = Instance();
    if (!self) {
        engine::Log::Warning("No input dialog to ask: {}", title);
        if (onCancel) onCancel(std::string());
        return;
    }
    // The earlier request's cancel listener reads onCancel_, so it has to run before the new
    // callbacks are stored below.
    if (self->IsOpen()) self->PressIgnore();
    if (engine::InputField* field = self->inputFieldText.Get()) field->SetText(self->initialText_);
    SetText(self->titleText, title);
    SetText(self->placeholderText, TextOrDefault(placeholder, kDefaultPlaceholder));
    SetText(self->submitText, TextOrDefault(submit, kDefaultSubmit));
    SetText(self->cancelText, TextOrDefault(cancel, kDefaultCancel));
    SetText(self->titleText, title);
    if (engine::Button* close = self->closeButton.Get()) close->GetGameObject()->SetActive(closable);

    self->maxCharacters_ = maxCharacters;
    self->onSubmit_ = std::move(onSubmit);
    self->onCancel_ = std::move(onCancel);
    engine::Ref<InputDialog> dialogRef(self);
    // Shared by cancel, ignore and close. The text and the callback are copied out before closing,
    // since the callback may call AskInput, which resets the field and replaces onCancel_.
    const auto cancelAnswer = [dialogRef] {
        InputDialog* d = dialogRef.Get();
        if (!d) return;
        const std::string text = d->inputFieldText ? d->inputFieldText->GetText() : std::string();
        const auto callback = d->onCancel_;
        d->CloseForAnswer();
        if (callback) callback(text);
    };
    for (const auto& button :
         {self->submitButton, self->cancelButton, self->ignoreButton, self->closeButton}) {
        if (engine::Button* b = button.Get()) b->onClick.RemoveAllListeners();
    }
    if (engine::Button* b = self->submitButton.Get()) {
        b->onClick.AddListener([dialogRef] {
            if (InputDialog* d = dialogRef.Get()) d->Submit();
        });
    }
    for (const auto& button : {self->cancelButton, self->ignoreButton, self->closeButton}) {
        if (engine::Button* b = button.Get()) b->onClick.AddListener(cancelAnswer);
    }
    self->Open(false);
}

engine::Task<std::string> InputDialog::InputAsync(const std::string& title, const std::string& placeholder,
                                                  const std::string& submit, const std::string& cancel,
                                                  bool closable, const std::string& error) {
    // Both callbacks capture the source, and whichever answers completes the task. Without a
    // dialog, AskInput calls onCancel before it returns, so the task handed back has already
    // failed.
    engine::TaskSource<std::string> source;
    AskInput(
        title, placeholder, submit, cancel, closable,
        [source](const std::string& text) { source.SetResult(text); },
        [source, error](const std::string&) {
            source.SetError(std::make_exception_ptr(InputCancelledError(error)));
        });
    return source.GetTask();
}

void InputDialog::Submit() {
    if (!IsOpen()) return;
    const std::string text = inputFieldText ? inputFieldText->GetText() : std::string();
    // Too long a text leaves the dialog open and calls nothing. With a maximum of 5, five units
    // pass and six do not; a character outside the basic plane, such as most emoji, counts as two.
    // The sign is tested first because -1 cast to size_t would be a huge number.
    if (maxCharacters_ >= 0 && engine::Utf16Length(text) > static_cast<std::size_t>(maxCharacters_)) return;
    const auto callback = onSubmit_;
    CloseForAnswer();
    if (callback) callback(text);
}

void InputDialog::LateUpdate() {
    Dialog<InputDialog>::LateUpdate();
    // Skipping the opening frame keeps a Return press that led to this dialog from submitting it
    // at once.
    if (!IsOpen() || OpenedThisFrame()) return;
    if (engine::Input::Of(GetRuntime()).GetKeyDown(engine::KeyCode::Return)) Submit();
}

void InputDialog::OnEndOpen() {
    if (engine::InputField* field = inputFieldText.Get()) field->ActivateInputField();
}

}  // namespace vexmold
