// Builds the standard dialogs in code, as a scene would hold them: under a full-screen parent (a
// screen overlay canvas), each a closed dialog over a panel with its backgrounds, a window with
// the title and message, its buttons, and a click-anywhere-else ignore button behind the window.
#pragma once

namespace engine {
class Transform;
}

namespace vexmold {

class ColourPickerDialog;
class ConfirmationDialog;
class InformationDialog;
class InputDialog;

class DialogBuilder {
public:
    DialogBuilder() = delete;

    static ConfirmationDialog* BuildConfirmationDialog(engine::Transform* parent);
    static InformationDialog* BuildInformationDialog(engine::Transform* parent);
    static InputDialog* BuildInputDialog(engine::Transform* parent);
    static ColourPickerDialog* BuildColourPickerDialog(engine::Transform* parent);
    // All four, the input dialog on top.
    static void BuildAll(engine::Transform* parent);
};

}  // namespace vexmold
