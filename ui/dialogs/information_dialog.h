// Tells the player something: a message with an okay button. The close button and the ignore
// button (Escape, a newer request) have answers of their own. The registered instance is its
// runtime's notifier, so notices from below the interface open it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/notice/notifier.h"
#include "ui/dialogs/dialog.h"

namespace vexmold {

class InformationDialog final : public Dialog<InformationDialog> {
public:
    static constexpr const char* kDefaultMessage = "dialog.information.message";
    static constexpr const char* kDefaultOkay = "dialog.okay";

    // Set in the scene.
    engine::Ref<engine::Text> informationMessageText;
    engine::Ref<engine::Text> okayText;
    engine::Ref<engine::Button> okayButton;
    engine::Ref<engine::GameObject> backgroundBlurred;
    engine::Ref<engine::GameObject> backgroundBasic;

    // Empty texts get the defaults (the title has none). Without a dialog in the scene, the
    // message is logged as a warning and nothing is called.
    static void Inform(const std::string& title, const std::string& message, const std::string& okay = {},
                       bool closable = true, std::function<void()> onOkay = {},
                       std::function<void()> onClose = {}, std::function<void()> onIgnore = {},
                       bool blurred = false);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<INotifier> notifier_;
};

}  // namespace vexmold
