// Asks the player for a text: a field, submit and cancel. Submitting (the submit button, Return
// in the field, or Return while the dialog is open) is accepted only while the text is within
// the maximum (UTF-16 units; -1 for no limit): the dialog closes, then hears onSubmit. Cancel,
// the close button and the ignore button (Escape, a newer request) answer onCancel.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/routine/task.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "ui/dialogs/dialog.h"

namespace vexmold {

// How InputAsync fails when the player cancels.
class InputCancelledError : public std::runtime_error {
public:
    explicit InputCancelledError(const std::string& message) : std::runtime_error(message) {}
};

class InputDialog final : public Dialog<InputDialog> {
public:
    static constexpr const char* kDefaultPlaceholder = "dialog.input.placeholder";
    static constexpr const char* kDefaultSubmit = "dialog.submit";
    static constexpr const char* kDefaultCancel = "dialog.cancel";
    static constexpr int kNoLimit = -1;

    // Set in the scene.
    engine::Ref<engine::Text> placeholderText;
    engine::Ref<engine::Text> submitText;
    engine::Ref<engine::Text> cancelText;
    engine::Ref<engine::InputField> inputFieldText;
    engine::Ref<engine::Image> inputBackgroundImage;
    engine::Ref<engine::Button> submitButton;
    engine::Ref<engine::Button> cancelButton;

    // Empty texts get the defaults (the title has none); a negative maximum is no limit. Without a
    // dialog in the scene, logs and answers onCancel with an empty text, so no caller waits forever.
    static void AskInput(const std::string& title, const std::string& placeholder,
                         const std::string& submit = {}, const std::string& cancel = {}, bool closable = true,
                         std::function<void(const std::string&)> onSubmit = {},
                         std::function<void(const std::string&)> onCancel = {}, int maxCharacters = kNoLimit);
    // The entered text, or an InputCancelledError carrying `error` when the player cancels (or
    // when there is no dialog to ask with).
    static engine::Task<std::string> InputAsync(const std::string& title, const std::string& placeholder,
                                                const std::string& submit, const std::string& cancel,
                                                bool closable, const std::string& error);

    // Submits the field's text as the submit button does.
    void Submit();

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnEndOpen() override;

private:
    std::string initialText_;
    int maxCharacters_ = kNoLimit;
    std::function<void(const std::string&)> onSubmit_;
    std::function<void(const std::string&)> onCancel_;
};

}  // namespace vexmold
