// A notification that shows only a message, with a close button.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/behaviour.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace vexmold {

class TextOnlyNotificationUI : public engine::Behaviour {
public:
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Button> closeButton;

    // Shows the message; `onClose`, when given, runs when the close button is clicked.
    void Setup(const std::string& message, std::function<void()> onClose = {});
    // Destroys the notification's object.
    void Destroy();
};

}  // namespace vexmold
