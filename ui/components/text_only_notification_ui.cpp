/*
 * Fills in a notification's message and close callback, and removes the whole notification object
 * on request.
 */
#include "ui/components/text_only_notification_ui.h"

#include "engine/runtime/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace vexmold {

// The callback is added to the button's listeners, not put in their place, so a second call leaves
// both in force.
void TextOnlyNotificationUI::Setup(const std::string& message, std::function<void()> onClose) {
    if (engine::Text* text = messageText.Get()) text->SetText(message);
    if (onClose)
        if (engine::Button* button = closeButton.Get()) button->onClick.AddListener(std::move(onClose));
}

void TextOnlyNotificationUI::Destroy() { GetRuntime().Destroy(GetGameObject()); }

}  // namespace vexmold
