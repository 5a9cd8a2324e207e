// Asks the player to confirm: a message with yes and no. Closing it any other way (Escape, the
// close button, a newer request) answers no.
#pragma once

#include <functional>
#include <string>

#include "ui/dialogs/dialog.h"

namespace vexmold {

class ConfirmationDialog final : public Dialog<ConfirmationDialog> {
public:
    // Default texts, in the game's string table.
    static constexpr const char* kDefaultMessage = "dialog.confirmation.message";
    static constexpr const char* kDefaultYes = "dialog.yes";
    static constexpr const char* kDefaultNo = "dialog.no";

    // Set in the scene.
    engine::Ref<engine::Text> confirmationMessageText;
    engine::Ref<engine::Text> yesText;
    engine::Ref<engine::Text> noText;
    engine::Ref<engine::Button> yesButton;
    engine::Ref<engine::Button> noButton;
    engine::Ref<engine::GameObject> backgroundBlurred;
    engine::Ref<engine::GameObject> backgroundBasic;

    // Empty texts get the defaults (the title has none). Without a dialog in the scene, logs and
    // calls nothing.
    static void Confirm(const std::string& title, const std::string& message, const std::string& yes = {},
                        const std::string& no = {}, bool closable = true, std::function<void()> onYes = {},
                        std::function<void()> onNo = {}, bool blurred = false);
};

}  // namespace vexmold
