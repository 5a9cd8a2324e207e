// Lets the player choose a colour: hue, saturation and value sliders, a hex field (#RRGGBB) and a
// swatch of the colour, confirm and cancel. Confirm closes the dialog, then hands the colour to
// the caller; cancel, the close button and the ignore button (Escape, a newer request) close it
// and tell the caller nothing. The starting colour's alpha is kept; only red, green and blue change.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/math/color_conversion.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "ui/dialogs/dialog.h"

namespace vexmold {

class ColourPickerDialog final : public Dialog<ColourPickerDialog> {
public:
    static constexpr const char* kDefaultConfirm = "dialog.okay";
    static constexpr const char* kDefaultCancel = "dialog.cancel";

    // Set in the scene. The sliders run 0..1.
    engine::Ref<engine::Slider> hueSlider;
    engine::Ref<engine::Slider> saturationSlider;
    engine::Ref<engine::Slider> valueSlider;
    engine::Ref<engine::InputField> hexField;
    engine::Ref<engine::Image> previewImage;
    // Optional track pictures, tinted to show where each slider leads from the current colour:
    // the saturation track's base (no saturation) and ramp (full), the value track's ramp (full).
    engine::Ref<engine::Image> saturationTrackBase;
    engine::Ref<engine::Image> saturationTrackRamp;
    engine::Ref<engine::Image> valueTrackRamp;
    engine::Ref<engine::Text> confirmText;
    engine::Ref<engine::Text> cancelText;
    engine::Ref<engine::Button> confirmButton;
    engine::Ref<engine::Button> cancelButton;

    // Empty texts get the defaults (the title has none). Without a dialog in the scene, logs and
    // calls nothing, as a cancel would.
    static void PickColour(const std::string& title, const engine::Color& colour,
                           std::function<void(const engine::Color&)> onPick, const std::string& confirm = {},
                           const std::string& cancel = {}, bool closable = true);

    const engine::Color& CurrentColour() const { return colour_; }
    // Closes and hands the current colour to the caller, as the confirm button does.
    void Confirm();

protected:
    void Awake() override;

private:
    void SetChannel(float engine::Hsv::*channel, float value);
    void ApplyHexText(std::string_view text);
    void Show();

    engine::Color colour_ = engine::Color::White();
    // Kept apart from the colour so that a hue survives a trip through grey or black.
    engine::Hsv hsv_{0.0f, 0.0f, 1.0f};
    std::function<void(const engine::Color&)> onPick_;
};

}  // namespace vexmold
