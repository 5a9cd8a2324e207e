/*
 * Shows one message at a time in the registered dialog and makes that dialog the place where its
 * runtime's notices appear. Awake installs a DialogNotifier, whose Inform leads to the static
 * InformationDialog::Inform; that fills in the texts, rewires the buttons and opens the dialog
 * last. OnDestroy takes the notifier out again. When no dialog can be reached, the text goes to
 * the log as a warning.
 */
#include "ui/dialogs/information_dialog.h"

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "ui/dialogs/dialog_texts.h"

namespace vexmold {

namespace {

// Shows a notice in the dialog, in the dialog's own runtime.
class DialogNotifier final : public INotifier {
public:
    explicit DialogNotifier(InformationDialog* dialog) : dialog_(dialog) {}
    void Inform(const std::string& title, const std::string& message) override {
        InformationDialog* dialog = dialog_.Get();
        if (!dialog) {
            engine::Log::Warning("{}: {}", title, message);
            return;
        }
        // The scope lasts until this method returns, so the static call below, which takes no
        // runtime argument, runs entirely with the dialog's runtime as the current one.
        engine::Runtime::Scope scope(dialog->GetRuntime());
        InformationDialog::Inform(title, message);
    }

private:
    engine::Ref<InformationDialog> dialog_;
};

}  // namespace

void InformationDialog::Awake() {
    Dialog<InformationDialog>::Awake();
    // A dialog that is not the registered instance leaves notifier_ null, so its OnDestroy does
    // not touch the runtime's notifier either.
    if (!IsRegisteredInstance()) return;
    notifier_ = std::make_shared<DialogNotifier>(this);
    INotifier::Set(GetRuntime(), notifier_);
}

void InformationDialog::OnDestroy() {
    // Cleared only while it is still this dialog's own; a notifier that was set later by someone
    // else stays in place.
    if (notifier_ && INotifier::In(GetRuntime()) == notifier_.get()) INotifier::Set(GetRuntime(), nullptr);
    notifier_.reset();
    Dialog<InformationDialog>::OnDestroy();
}

void InformationDialog::Inform(const std::string& title, const std::string& message, const std::string& okay,
                               bool closable, std::function<void()> onOkay, std::function<void()> onClose,
                               std::function<void()> onIgnore, bool blurred) {
    InformationDialog* self = Instance();
    if (!self) {
        engine::Log::Warning("{}: {}", title, message);
        return;
    }
    // Must come before the texts and listeners are replaced, so that the earlier request is
    // answered through its own onIgnore.
    if (self->IsOpen()) self->PressIgnore();
    SetText(self->titleText, title);
    SetText(self->informationMessageText, TextOrDefault(message, kDefaultMessage));
    SetText(self->okayText, TextOrDefault(okay, kDefaultOkay));
    SetText(self->titleText, title);
    if (engine::GameObject* b = self->backgroundBlurred.Get()) b->SetActive(blurred);
    if (engine::GameObject* b = self->backgroundBasic.Get()) b->SetActive(!blurred);
    if (engine::Button* close = self->closeButton.Get()) close->GetGameObject()->SetActive(closable);

    engine::Ref<InformationDialog> dialogRef(self);
    // Builds a button's listener. It closes the dialog before calling back, because a callback may
    // ask for a new message, and closing afterwards would shut that one.
    const auto answer = [dialogRef](std::function<void()> callback) {
        return [dialogRef, callback = std::move(callback)] {
            if (InformationDialog* d = dialogRef.Get()) d->CloseForAnswer();
            if (callback) callback();
        };
    };
    const std::pair<engine::Ref<engine::Button>, std::function<void()>> wiring[] = {
        {self->okayButton, answer(std::move(onOkay))},
        {self->closeButton, answer(std::move(onClose))},
        {self->ignoreButton, answer(std::move(onIgnore))},
    };
    for (const auto& [button, listener] : wiring) {
        if (engine::Button* b = button.Get()) {
            // Without this, the callbacks of earlier requests would run along with the new one.
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener(listener);
        }
    }
    self->Open(false);
}

}  // namespace vexmold
