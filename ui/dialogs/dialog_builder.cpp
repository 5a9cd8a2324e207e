/*
 * Creates the dialogs' object trees in code: backgrounds, window, title, buttons, and the sliders
 * or fields a dialog needs. A shared frame is built first on an inactive root; the builder adds
 * its own controls and the dialog component, sets the component's references, and activates the
 * root last. That order matters, because waking the dialog hooks up its listeners and so needs the
 * references in place. Small helpers place rectangles and make labels, buttons and colour tracks.
 * The colour tracks are layered pictures that the picker tints as its colour changes.
 */
#include "ui/dialogs/dialog_builder.h"

#include "engine/anim/animator.h"
#include "engine/math/color_conversion.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_objects.h"
#include "engine/view/sprite.h"
#include "engine/view/texture.h"
#include "ui/dialogs/colour_picker_dialog.h"
#include "ui/dialogs/confirmation_dialog.h"
#include "ui/dialogs/information_dialog.h"
#include "ui/dialogs/input_dialog.h"
#include "ui/menu/menu_animation.h"

namespace vexmold {

namespace {

using engine::RectTransform;
using engine::Vec2;

constexpr Vec2 kWindowSize{520.0f, 300.0f};
constexpr Vec2 kButtonSize{180.0f, 56.0f};
constexpr Vec2 kPickerWindowSize{560.0f, 420.0f};
// Also the size of the pictures on the track, as they fill the slider's own rectangle.
constexpr Vec2 kTrackSize{300.0f, 28.0f};

// The parts every dialog has.
struct Frame {
    // Carries the dialog component, animator and canvas group, and stays inactive until the
    // builder has finished.
    RectTransform* root = nullptr;
    // The part that is switched off while the dialog is closed; the root itself stays active so
    // that the dialog can still be opened.
    engine::GameObject* panel = nullptr;
    engine::GameObject* blurred = nullptr;
    engine::GameObject* basic = nullptr;
    engine::Button* ignore = nullptr;
    engine::Button* close = nullptr;
    RectTransform* window = nullptr;
    engine::Text* title = nullptr;
};

// Makes a text that fills its parent. It takes no raycasts, so a click on a caption reaches the
// button or field under it.
engine::Text* Label(const char* name, engine::Transform* parent, engine::TextAnchor alignment) {
    RectTransform* rect = engine::CreateStretchedUiObject(name, parent);
    auto* text = rect->GetGameObject()->AddComponent<engine::Text>();
    text->SetRaycastTarget(false);
    text->SetAlignment(alignment);
    return text;
}

// Both anchors sit on the same point of the parent, so the size is absolute and the position is an
// offset from that point, whatever size the parent has.
RectTransform* Placed(const char* name, engine::Transform* parent, const Vec2& anchor, const Vec2& size,
                      const Vec2& position) {
    RectTransform* rect = engine::CreateUiObject(name, parent);
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// A button with a label; the label is returned through `label`.
engine::Button* LabelledButton(const char* name, engine::Transform* parent, const Vec2& position,
                               engine::Text** label) {
    // Anchored to the middle of the window's bottom edge, so a positive y moves the button up into
    // the window.
    RectTransform* rect = Placed(name, parent, {0.5f, 0.0f}, kButtonSize, position);
    // The image gives the button a surface that raycasts can hit.
    rect->GetGameObject()->AddComponent<engine::Image>();
    auto* button = rect->GetGameObject()->AddComponent<engine::Button>();
    *label = Label("Label", rect->GetTransform(), engine::TextAnchor::MiddleCenter);
    return button;
}

// Returns with the root still inactive. The caller has to add its component, wire it and then
// activate the root, or the dialog never wakes.
Frame BuildFrame(const char* name, engine::Transform* parent, const Vec2& windowSize = kWindowSize) {
    Frame f;
    f.root = engine::CreateStretchedUiObject(name, parent);
    engine::GameObject* root = f.root->GetGameObject();
    root->SetActive(false);  // everything exists before any of it wakes
    auto* animator = root->AddComponent<engine::Animator>();
    animator->SetController(MenuAnimation::CreateController());
    animator->SetUpdateMode(
        engine::AnimatorUpdateMode::UnscaledTime);  // dialogs also run while the game is paused
    auto* group = root->AddComponent<engine::CanvasGroup>();
    // Invisible and not clickable, the same state that a finished close leaves behind.
    group->SetAlpha(0.0f);
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);

    // Later siblings are drawn, and hit, above earlier ones. The order is therefore backgrounds,
    // ignore button, window: the window takes its own clicks, and those beside it fall on the
    // ignore button.
    f.panel = engine::CreateStretchedUiObject("Dialog", f.root->GetTransform())->GetGameObject();
    f.blurred =
        engine::CreateStretchedUiObject("Background Blurred", f.panel->GetTransform())->GetGameObject();
    f.blurred->AddComponent<engine::Image>()->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.75f));
    f.basic = engine::CreateStretchedUiObject("Background Basic", f.panel->GetTransform())->GetGameObject();
    f.basic->AddComponent<engine::Image>()->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.5f));
    engine::GameObject* ignore =
        engine::CreateStretchedUiObject("Ignore", f.panel->GetTransform())->GetGameObject();
    // Fully transparent, yet still a raycast target, so the whole screen around the window can be
    // clicked without anything being drawn.
    ignore->AddComponent<engine::Image>()->SetColor(engine::Color::Clear());
    f.ignore = ignore->AddComponent<engine::Button>();

    f.window = Placed("Window", f.panel->GetTransform(), {0.5f, 0.5f}, windowSize, {0.0f, 0.0f});
    f.window->GetGameObject()->AddComponent<engine::Image>();
    // Narrower than the window by 120, which leaves room for the close button in the corner: 400
    // in a window 520 wide.
    RectTransform* title = Placed("Title", f.window->GetTransform(), {0.5f, 1.0f},
                                  {windowSize.x - 120.0f, 50.0f}, {0.0f, -30.0f});
    f.title = title->GetGameObject()->AddComponent<engine::Text>();
    // The title isn't meant to be clicked, so it stays out of raycasts.
    f.title->SetRaycastTarget(false);
    f.title->SetAlignment(engine::TextAnchor::MiddleCenter);
    f.title->SetFontSize(28);
    RectTransform* close =
        Placed("Close", f.window->GetTransform(), {1.0f, 1.0f}, {40.0f, 40.0f}, {-30.0f, -30.0f});
    close->GetGameObject()->AddComponent<engine::Image>();
    f.close = close->GetGameObject()->AddComponent<engine::Button>();
    return f;
}

// Sets the references that the dialogs share. It is a template because each dialog derives from
// its own instance of the Dialog template, so they have no common type with these members.
template <class T>
void Wire(T& dialog, const Frame& f) {
    dialog.titleText = f.title;
    dialog.ignoreButton = f.ignore;
    dialog.closeButton = f.close;
    dialog.dialog = f.panel;
}

// Sized from the default window, so it suits frames built without a window size of their own; the
// colour picker has no message.
engine::Text* Message(const Frame& f) {
    RectTransform* rect = Placed("Message", f.window->GetTransform(), {0.5f, 0.5f},
                                 {kWindowSize.x - 60.0f, 120.0f}, {0.0f, 20.0f});
    auto* text = rect->GetGameObject()->AddComponent<engine::Text>();
    text->SetRaycastTarget(false);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    return text;
}

// A field that empties when an edit begins (by being selected, or clicked while selected), so
// that what is typed replaces the shown text instead of running on from it. The field has
// already focused itself when these handlers run, so the edit is tracked here.
class ClearOnEdit final : public engine::Behaviour,
                          public engine::IPointerClickHandler,
                          public engine::ISelectHandler {
public:
    void OnPointerClick(engine::PointerEventData&) override { Begin(); }
    void OnSelect(engine::BaseEventData&) override { Begin(); }

protected:
    void Awake() override {
        engine::Ref<ClearOnEdit> self(this);
        // The end of an edit clears the flag, so the next click or selection empties the field
        // again.
        if (auto* field = GetComponent<engine::InputField>())
            field->onEndEdit.AddListener([self](const std::string&) {
                if (ClearOnEdit* c = self.Get()) c->editing_ = false;
            });
    }

private:
    void Begin() {
        auto* field = GetComponent<engine::InputField>();
        // One click can both select the field and click it, and further clicks may follow while
        // typing. Once an edit has begun they return here, so text already typed isn't wiped.
        if (editing_ || !field || !field->IsFocused()) return;
        editing_ = true;
        // If nothing is typed after this, the edit ends with empty text, which the picker can't
        // parse, and it shows the current colour's hex again.
        field->SetTextWithoutNotify({});
    }

    bool editing_ = false;
};

// A horizontal picture of `width` pixels, one colour per column.
std::shared_ptr<engine::Sprite> Strip(int width, const char* name, engine::Color (*colourAt)(float)) {
    auto texture = std::make_shared<engine::Texture2D>(width, 1, name);
    // With repeating, filtering could blend the first and last columns at the ends of the strip.
    texture->SetWrapMode(engine::TextureWrapMode::Clamp);
    // Dividing by width - 1 makes the range reach both ends: of 64 columns, number 0 gets 0 and
    // number 63 gets exactly 1. The width must be at least 2, or this divides by zero.
    for (int x = 0; x < width; ++x)
        texture->SetPixel(x, 0, colourAt(static_cast<float>(x) / static_cast<float>(width - 1)));
    // Pixels set above take effect in the drawn texture once they are applied.
    texture->Apply();
    return engine::Sprite::Create(std::move(texture));
}

// A 0..1 slider over a track picture, with a handle and no fill.
engine::Slider* ColourSlider(const char* name, engine::Transform* parent, float y, engine::Image** track) {
    // The shift to the right leaves the left side of the window for the preview swatch.
    RectTransform* rect = Placed(name, parent, {0.5f, 0.5f}, kTrackSize, {60.0f, y});
    *track = rect->GetGameObject()->AddComponent<engine::Image>();
    auto* slider = rect->GetGameObject()->AddComponent<engine::Slider>();
    RectTransform* handle = engine::CreateUiObject("Handle", rect->GetTransform());
    handle->SetSizeDelta({10.0f, 10.0f});
    auto* handleImage = handle->GetGameObject()->AddComponent<engine::Image>();
    handleImage->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.9f));
    slider->SetHandleRect(handle);
    slider->SetTargetGraphic(handleImage);  // the states tint the handle; the track shows true colours
    // Matches the picker, which writes slider values straight into hue, saturation and value
    // without scaling them.
    slider->SetRange(0.0f, 1.0f);
    return slider;
}

// A picture over a track, drawn in its tint with an opacity ramp from left to right.
engine::Image* Ramp(engine::Image* track, const std::shared_ptr<engine::Sprite>& ramp) {
    RectTransform* rect = engine::CreateStretchedUiObject("Ramp", track->GetTransform());
    rect->GetTransform()->SetSiblingIndex(0);  // under the handle
    auto* image = rect->GetGameObject()->AddComponent<engine::Image>();
    // Lets presses pass to the track below, which carries the slider.
    image->SetRaycastTarget(false);
    // The sprite is white with rising opacity, so the image's tint decides the colour: the track
    // shows at the left, the tint at the right, and an even mix halfway.
    image->SetSprite(ramp);
    return image;
}

}  // namespace

ConfirmationDialog* DialogBuilder::BuildConfirmationDialog(engine::Transform* parent) {
    const Frame f = BuildFrame("Confirmation Dialog", parent);
    engine::Text* message = Message(f);
    engine::Text* yesLabel = nullptr;
    engine::Text* noLabel = nullptr;
    // Centres at -100 and 100 with buttons 180 wide leave a gap of 20 between the two.
    engine::Button* yes = LabelledButton("Yes", f.window->GetTransform(), {-100.0f, 50.0f}, &yesLabel);
    engine::Button* no = LabelledButton("No", f.window->GetTransform(), {100.0f, 50.0f}, &noLabel);
    auto* dialog = f.root->GetGameObject()->AddComponent<ConfirmationDialog>();
    Wire(*dialog, f);
    dialog->confirmationMessageText = message;
    dialog->yesText = yesLabel;
    dialog->noText = noLabel;
    dialog->yesButton = yes;
    dialog->noButton = no;
    // The dialog shows one of the two backgrounds per question, so it needs both.
    dialog->backgroundBlurred = f.blurred;
    dialog->backgroundBasic = f.basic;
    // Comes last, so that the dialog wakes with its references set.
    f.root->GetGameObject()->SetActive(true);
    return dialog;
}

InformationDialog* DialogBuilder::BuildInformationDialog(engine::Transform* parent) {
    const Frame f = BuildFrame("Information Dialog", parent);
    engine::Text* message = Message(f);
    engine::Text* okayLabel = nullptr;
    // A single button, so it sits at the centre instead of to one side.
    engine::Button* okay = LabelledButton("Okay", f.window->GetTransform(), {0.0f, 50.0f}, &okayLabel);
    auto* dialog = f.root->GetGameObject()->AddComponent<InformationDialog>();
    Wire(*dialog, f);
    dialog->informationMessageText = message;
    dialog->okayText = okayLabel;
    dialog->okayButton = okay;
    dialog->backgroundBlurred = f.blurred;
    dialog->backgroundBasic = f.basic;
    f.root->GetGameObject()->SetActive(true);
    return dialog;
}

InputDialog* DialogBuilder::BuildInputDialog(engine::Transform* parent) {
    const Frame f = BuildFrame("Input Dialog", parent);
    RectTransform* input = Placed("Input", f.window->GetTransform(), {0.5f, 0.5f},
                                  {kWindowSize.x - 60.0f, 56.0f}, {0.0f, 20.0f});
    auto* background = input->GetGameObject()->AddComponent<engine::Image>();
    auto* field = input->GetGameObject()->AddComponent<engine::InputField>();
    engine::Text* placeholder = Label("Placeholder", input->GetTransform(), engine::TextAnchor::MiddleLeft);
    placeholder->SetColor(engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    engine::Text* text = Label("Text", input->GetTransform(), engine::TextAnchor::MiddleLeft);
    // The field has to be told which of its two labels shows the typed text and which the hint.
    field->SetTextComponent(text);
    field->SetPlaceholder(placeholder);
    engine::Text* submitLabel = nullptr;
    engine::Text* cancelLabel = nullptr;
    // Submit is on the right and cancel on the left, while the confirmation dialog has yes on the
    // left.
    engine::Button* submit =
        LabelledButton("Submit", f.window->GetTransform(), {100.0f, 50.0f}, &submitLabel);
    engine::Button* cancel =
        LabelledButton("Cancel", f.window->GetTransform(), {-100.0f, 50.0f}, &cancelLabel);
    auto* dialog = f.root->GetGameObject()->AddComponent<InputDialog>();
    Wire(*dialog, f);
    dialog->placeholderText = placeholder;
    dialog->submitText = submitLabel;
    dialog->cancelText = cancelLabel;
    dialog->inputFieldText = field;
    dialog->inputBackgroundImage = background;
    dialog->submitButton = submit;
    dialog->cancelButton = cancel;
    f.root->GetGameObject()->SetActive(true);
    return dialog;
}

ColourPickerDialog* DialogBuilder::BuildColourPickerDialog(engine::Transform* parent) {
    const Frame f = BuildFrame("Colour Picker Dialog", parent, kPickerWindowSize);
    engine::Transform* window = f.window->GetTransform();
    // White throughout, with opacity equal to the position. The saturation and value tracks share
    // this one sprite and differ in their tints.
    const auto ramp = Strip(64, "Opacity Ramp", [](float x) { return engine::Color(1.0f, 1.0f, 1.0f, x); });
    engine::Image* hueTrack = nullptr;
    engine::Image* saturationTrack = nullptr;
    engine::Image* valueTrack = nullptr;
    engine::Slider* hue = ColourSlider("Hue", window, 110.0f, &hueTrack);
    // Drawn at full saturation and value whatever the current colour, so the picker never has to
    // tint this track again.
    hueTrack->SetSprite(Strip(64, "Hue Strip", [](float x) { return engine::HsvToRgb(x, 1.0f, 1.0f); }));
    // Left untinted here: the picker colours it with the unsaturated form of the current colour.
    engine::Slider* saturation = ColourSlider("Saturation", window, 60.0f, &saturationTrack);
    engine::Slider* value = ColourSlider("Value", window, 10.0f, &valueTrack);
    // Value 0 is black for every hue and saturation, so this base is fixed and the picker is given
    // just the ramp above it.
    valueTrack->SetColor(engine::Color::Black());

    // On the middle track's height. The three tracks, 50 apart and 28 high, span 128 together,
    // which the swatch's 130 matches.
    RectTransform* preview = Placed("Preview", window, {0.5f, 0.5f}, {120.0f, 130.0f}, {-190.0f, 60.0f});
    auto* previewImage = preview->GetGameObject()->AddComponent<engine::Image>();
    previewImage->SetRaycastTarget(false);

    RectTransform* input = Placed("Hex", window, {0.5f, 0.5f}, {240.0f, 56.0f}, {0.0f, -60.0f});
    input->GetGameObject()->AddComponent<engine::Image>();
    auto* field = input->GetGameObject()->AddComponent<engine::InputField>();
    input->GetGameObject()->AddComponent<ClearOnEdit>();
    // Room for the hash and six digits. The shown hex already fills all seven places, so without
    // the emptying at the start of an edit nothing more could be typed.
    field->SetCharacterLimit(7);
    engine::Text* placeholder = Label("Placeholder", input->GetTransform(), engine::TextAnchor::MiddleCenter);
    placeholder->SetColor(engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    placeholder->SetText("#RRGGBB");
    engine::Text* text = Label("Text", input->GetTransform(), engine::TextAnchor::MiddleCenter);
    field->SetTextComponent(text);
    field->SetPlaceholder(placeholder);

    engine::Text* confirmLabel = nullptr;
    engine::Text* cancelLabel = nullptr;
    engine::Button* confirm = LabelledButton("Confirm", window, {100.0f, 50.0f}, &confirmLabel);
    engine::Button* cancel = LabelledButton("Cancel", window, {-100.0f, 50.0f}, &cancelLabel);
    auto* dialog = f.root->GetGameObject()->AddComponent<ColourPickerDialog>();
    Wire(*dialog, f);
    dialog->hueSlider = hue;
    dialog->saturationSlider = saturation;
    dialog->valueSlider = value;
    dialog->hexField = field;
    dialog->previewImage = previewImage;
    dialog->saturationTrackBase = saturationTrack;
    // Made after the slider, whose handle must exist for the ramp to be moved beneath it.
    dialog->saturationTrackRamp = Ramp(saturationTrack, ramp);
    dialog->valueTrackRamp = Ramp(valueTrack, ramp);
    dialog->confirmText = confirmLabel;
    dialog->cancelText = cancelLabel;
    dialog->confirmButton = confirm;
    dialog->cancelButton = cancel;
    // Waking adds listeners to the sliders, field and buttons and draws the first colour. A
    // control assigned after this would get no listener.
    f.root->GetGameObject()->SetActive(true);
    return dialog;
}

// The returned pointers are dropped, since callers reach a dialog through its registered instance.
// The input dialog is added last, so it lies above the others.
void DialogBuilder::BuildAll(engine::Transform* parent) {
    BuildConfirmationDialog(parent);
    BuildInformationDialog(parent);
    BuildColourPickerDialog(parent);
    BuildInputDialog(parent);
}

}  // namespace vexmold
