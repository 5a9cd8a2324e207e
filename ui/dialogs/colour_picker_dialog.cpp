/*
 * Holds the colour in two forms, RGB and hue-saturation-value, and redraws the controls from them.
 * PickColour sets both from the starting colour and stores the callback; slider moves then go
 * through SetChannel and typed text through ApplyHexText, and both end in Show. Confirm takes the
 * callback out, closes and calls it, while the dismissing buttons drop it before closing. The
 * stored callback belongs to the request now open, so an earlier request is dismissed before its
 * callback is replaced.
 */
#include "ui/dialogs/colour_picker_dialog.h"

#include "engine/log/log.h"
#include "ui/dialogs/dialog_texts.h"
#include "ui/dialogs/hex_colour.h"

namespace vexmold {

void ColourPickerDialog::Awake() {
    Dialog<ColourPickerDialog>::Awake();
    // The listeners hold this reference, not a bare pointer, and check it on every call, so a
    // control that outlives the dialog does nothing.
    engine::Ref<ColourPickerDialog> self(this);
    // The member pointer says which part of the colour a slider drives, so one listener body
    // serves all three.
    const auto listen = [&self](const engine::Ref<engine::Slider>& slider, float engine::Hsv::*channel) {
        if (engine::Slider* s = slider.Get()) {
            s->onValueChanged.AddListener([self, channel](float value) {
                if (ColourPickerDialog* d = self.Get()) d->SetChannel(channel, value);
            });
        }
    };
    listen(hueSlider, &engine::Hsv::h);
    listen(saturationSlider, &engine::Hsv::s);
    listen(valueSlider, &engine::Hsv::v);
    if (engine::InputField* field = hexField.Get()) {
        field->onEndEdit.AddListener([self](const std::string& text) {
            if (ColourPickerDialog* d = self.Get()) d->ApplyHexText(text);
        });
    }
    if (engine::Button* b = confirmButton.Get()) {
        b->onClick.AddListener([self] {
            if (ColourPickerDialog* d = self.Get()) d->Confirm();
        });
    }
    // The dismissing buttons only close: the caller hears nothing of a cancelled pick.
    for (const auto& button : {cancelButton, ignoreButton, closeButton}) {
        if (engine::Button* b = button.Get()) {
            b->onClick.AddListener([self] {
                if (ColourPickerDialog* d = self.Get()) {
                    d->onPick_ = nullptr;
                    d->CloseForAnswer();
                }
            });
        }
    }
    Show();
}

void ColourPickerDialog::PickColour(const std::string& title, const engine::Color& colour,
                                    std::function<void(const engine::Color&)> onPick,
                                    const std::string& confirm, const std::string& cancel, bool closable) {
    ColourPickerDialog* self = Instance();
    if (!self) {
        engine::Log::Warning("No colour picker to ask: {}", title);
        return;
    }
    // This must come before the new callback is stored: the ignore listener clears onPick_, and
    // Open would press ignore itself if the dialog were still open, dropping the new request.
    if (self->IsOpen()) self->PressIgnore();
    SetText(self->titleText, title);
    SetText(self->confirmText, TextOrDefault(confirm, kDefaultConfirm));
    SetText(self->cancelText, TextOrDefault(cancel, kDefaultCancel));
    if (engine::Button* close = self->closeButton.Get()) close->GetGameObject()->SetActive(closable);
    self->colour_ = colour;
    self->hsv_ = engine::RgbToHsv(colour);
    self->onPick_ = std::move(onPick);
    self->Show();
    self->Open(false);
}

void ColourPickerDialog::Confirm() {
    if (!IsOpen()) return;
    // A hex text still being typed counts, as it would once its edit ended.
    if (engine::InputField* field = hexField.Get()) field->DeactivateInputField();
    // Taken out before closing and calling, so a callback that opens the picker again can store
    // its own without losing it here.
    const auto callback = std::move(onPick_);
    onPick_ = nullptr;
    const engine::Color picked = colour_;
    CloseForAnswer();
    if (callback) callback(picked);
}

void ColourPickerDialog::SetChannel(float engine::Hsv::*channel, float value) {
    hsv_.*channel = value;
    // The three channels carry no alpha, so it is saved across the conversion.
    const float alpha = colour_.a;
    colour_ = engine::HsvToRgb(hsv_);
    colour_.a = alpha;
    Show();
}

void ColourPickerDialog::ApplyHexText(std::string_view text) {
    if (const auto parsed = ParseHexColour(text)) {
        const engine::Hsv hsv = engine::RgbToHsv(*parsed);
        // Grey has no hue and black no saturation: keep the sliders' ones instead of jumping to 0.
        if (hsv.v > 0.0f) {
            // From blue, #808080 has saturation 0: the hue stays at 2/3 and the saturation becomes
            // 0. #000000 changes neither and sets just the value to 0.
            if (hsv.s > 0.0f) hsv_.h = hsv.h;
            hsv_.s = hsv.s;
        }
        hsv_.v = hsv.v;
        // Uses the parsed channels directly, since a trip through the sliders' form could round
        // them.
        colour_ = engine::Color(parsed->r, parsed->g, parsed->b, colour_.a);
    }
    // Runs for unreadable text too, which puts the current colour's hex back in the field.
    Show();
}

void ColourPickerDialog::Show() {
    // Set without notifying: a notification would come back through SetChannel, which calls Show
    // again.
    if (engine::Slider* s = hueSlider.Get()) s->SetValueWithoutNotify(hsv_.h);
    if (engine::Slider* s = saturationSlider.Get()) s->SetValueWithoutNotify(hsv_.s);
    if (engine::Slider* s = valueSlider.Get()) s->SetValueWithoutNotify(hsv_.v);
    if (engine::InputField* field = hexField.Get()) field->SetTextWithoutNotify(FormatHexColour(colour_));
    if (engine::Image* image = previewImage.Get()) image->SetColor({colour_.r, colour_.g, colour_.b, 1.0f});
    if (engine::Image* image = saturationTrackBase.Get())
        image->SetColor(engine::HsvToRgb(hsv_.h, 0.0f, hsv_.v));
    if (engine::Image* image = saturationTrackRamp.Get())
        image->SetColor(engine::HsvToRgb(hsv_.h, 1.0f, hsv_.v));
    if (engine::Image* image = valueTrackRamp.Get()) image->SetColor(engine::HsvToRgb(hsv_.h, hsv_.s, 1.0f));
}

}  // namespace vexmold
