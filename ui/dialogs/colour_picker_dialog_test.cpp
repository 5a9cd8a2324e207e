// The colour picker as a player meets it: opened by code, answered by drags, typing, clicks and keys.
#include "ui/dialogs/colour_picker_dialog.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "ui/dialogs/dialog_builder.h"
#include "ui/dialogs/hex_colour.h"

namespace vexmold {
namespace {

using engine::Color;
using engine::KeyCode;

// The expected button captions, such as "Okay", come from string table keys, so the runtime needs
// the content directory.
engine::RuntimeOptions WithContent() {
    engine::RuntimeOptions options;
    options.contentDir = VEXMOLD_CONTENT_DIR;
    return options;
}

// Builds a real picker on a canvas with an event system, so the tests go through raycasts and
// focus as input does, instead of calling listeners directly.
class ColourPickerTest : public ::testing::Test {
public:
    ColourPickerTest() {
        engine::Canvas* canvas = engine::CreateOverlayCanvas("canvas");
        engine::CreateEventSystem();
        picker = DialogBuilder::BuildColourPickerDialog(canvas->GetTransform());
        ui.Frame();
    }
    // Opens with `colour` and waits for the open animation; a pick lands in `picked`.
    void Open(const Color& colour) {
        ColourPickerDialog::PickColour("Name colour", colour, [this](const Color& c) {
            picked = c;
            // Records whether the dialog was still open at the moment of the callback, which can't
            // be told afterwards.
            openWhenPicked = picker->IsOpen();
        });
        ui.Frame(20);
    }
    static engine::Vec2 Centre(const engine::Component& component) {
        return engine::ScreenCenter(*component.GetComponent<engine::RectTransform>());
    }
    void Click(const engine::Component& component) { ui.ClickAt(Centre(component)); }
    // The screen point `fraction` of the way along a slider's track.
    engine::Vec2 Along(const engine::Slider& slider, float fraction) {
        const auto* track = slider.GetComponent<engine::RectTransform>();
        const engine::Vec2 centre = engine::ScreenCenter(*track);
        // Measured from the centre: on a track 300 wide, fraction 0.25 lies 75 to the left of it
        // and 0.5 on it.
        return {centre.x + (fraction - 0.5f) * track->Rect().Size().x, centre.y};
    }
    // The click starts an edit, which empties the field, so the text replaces the shown hex;
    // Return then ends the edit and applies it.
    void TypeHex(std::string_view text) {
        Click(*picker->hexField);
        ui.Type(text);
        ui.TapKey(KeyCode::Return);
    }
    std::string ShownHex() const { return picker->hexField->GetText(); }

    // Declared before the scope and the driver because both are built from it; members are
    // destroyed in reverse, so it also outlives them.
    engine::Runtime runtime{WithContent()};
    engine::Runtime::Scope scope{runtime};
    engine::UiDriver ui{runtime};
    ColourPickerDialog* picker = nullptr;
    std::optional<Color> picked;
    // Starts true so that a callback that never ran can't pass for one that found the dialog
    // closed.
    bool openWhenPicked = true;
};

TEST_F(ColourPickerTest, OpensShowingItsStartingColour) {
    Open({0.2f, 0.4f, 0.1f, 1.0f});
    EXPECT_TRUE(picker->IsOpen());
    // The largest channel is green at 0.4 and the smallest 0.1, a spread of 0.3. Hue is (2 + (0.1
    // - 0.2) / 0.3) / 6 = 5/18, saturation 0.3 / 0.4 = 0.75, and value 0.4.
    EXPECT_NEAR(picker->hueSlider->Value(), 5.0f / 18.0f, 1e-6f);
    EXPECT_NEAR(picker->saturationSlider->Value(), 0.75f, 1e-6f);
    EXPECT_NEAR(picker->valueSlider->Value(), 0.4f, 1e-6f);
    // 0.2 and 0.4 of 255 are 51 and 102, hex 33 and 66; 0.1 gives 25.5, which rounds up to 26, hex
    // 1A.
    EXPECT_EQ(ShownHex(), "#33661A");
    EXPECT_EQ(picker->previewImage->GetColor(), Color(0.2f, 0.4f, 0.1f, 1.0f));
    EXPECT_EQ(picker->confirmText->GetText(), "Okay");
    EXPECT_EQ(picker->cancelText->GetText(), "Cancel");
}

TEST_F(ColourPickerTest, DraggedSlidersGiveTheConfirmedColour) {
    // Half alpha, so that the swatch being opaque and the pick keeping 0.5 are both put to the
    // test.
    Open({1.0f, 0.0f, 0.0f, 0.5f});
    ui.Drag(Centre(*picker->valueSlider->HandleRect()), Along(*picker->valueSlider, 0.25f));
    EXPECT_NEAR(picker->valueSlider->Value(), 0.25f, 1e-3f);
    ui.ClickAt(Along(*picker->hueSlider, 1.0f / 3.0f));
    EXPECT_NEAR(picker->hueSlider->Value(), 1.0f / 3.0f, 1e-3f);
    // Hue 1/3 is pure green, and a value of 0.25 gives 63.75 of 255, rounded to 64, which is hex
    // 40.
    EXPECT_EQ(ShownHex(), "#004000") << "the field follows the sliders";
    EXPECT_EQ(picker->previewImage->GetColor(),
              Color(picker->CurrentColour().r, picker->CurrentColour().g, picker->CurrentColour().b, 1.0f));
    EXPECT_FALSE(picked) << "nothing is reported before confirming";

    Click(*picker->confirmButton);
    ASSERT_TRUE(picked);
    EXPECT_FALSE(openWhenPicked) << "closed before the callback";
    EXPECT_NEAR(picked->r, 0.0f, 1e-3f);
    EXPECT_NEAR(picked->g, 0.25f, 1e-3f);
    EXPECT_NEAR(picked->b, 0.0f, 1e-3f);
    EXPECT_EQ(picked->a, 0.5f) << "the starting alpha is kept";
}

TEST_F(ColourPickerTest, ATypedHexValueIsTheExactColour) {
    Open({1.0f, 1.0f, 1.0f, 1.0f});
    // Lower case and without the hash: both are accepted, and the field shows the full upper-case
    // form.
    TypeHex("3a7fc2");
    EXPECT_EQ(ShownHex(), "#3A7FC2");
    const engine::Hsv hsv = engine::RgbToHsv(*ParseHexColour("#3A7FC2"));
    EXPECT_FLOAT_EQ(picker->hueSlider->Value(), hsv.h);
    EXPECT_FLOAT_EQ(picker->saturationSlider->Value(), hsv.s);
    EXPECT_FLOAT_EQ(picker->valueSlider->Value(), hsv.v);

    // Typed but not ended: confirming takes it too.
    Click(*picker->hexField);
    // No Return here, so the edit is still under way when the confirm button is clicked.
    ui.Type("#00FF80");
    Click(*picker->confirmButton);
    ASSERT_TRUE(picked);
    // Hex 80 is 128, so blue is compared with 128/255 exactly and not with 0.5.
    EXPECT_EQ(*picked, Color(0.0f, 1.0f, 128.0f / 255.0f, 1.0f));
}

TEST_F(ColourPickerTest, AnInvalidHexLeavesTheColourAndShowsItAgain) {
    Open({0.0f, 0.0f, 1.0f, 1.0f});
    // A bad digit, a wrong length, nothing at all and plain letters. The empty one works because
    // the click has already emptied the field.
    for (const char* text : {"#12G456", "#1234", "", "zzz"}) {
        TypeHex(text);
        EXPECT_EQ(ShownHex(), "#0000FF") << text;
        EXPECT_EQ(picker->CurrentColour(), Color(0.0f, 0.0f, 1.0f, 1.0f)) << text;
        EXPECT_FLOAT_EQ(picker->hueSlider->Value(), 2.0f / 3.0f) << text;
    }
    // Follows blue, whose hue is 4/6, so a hue reset to 0 by the grey would show.
    TypeHex("#808080");
    EXPECT_FLOAT_EQ(picker->hueSlider->Value(), 2.0f / 3.0f) << "grey keeps the hue it has none of";
    EXPECT_FLOAT_EQ(picker->saturationSlider->Value(), 0.0f);
}

TEST_F(ColourPickerTest, EveryWayOfDismissingReportsNothing) {
    struct Way {
        const char* what;
        void (*dismiss)(ColourPickerTest&);
    };
    const Way ways[] = {
        {"cancel", [](ColourPickerTest& t) { t.Click(*t.picker->cancelButton); }},
        {"close", [](ColourPickerTest& t) { t.Click(*t.picker->closeButton); }},
        {"Escape", [](ColourPickerTest& t) { t.ui.TapKey(KeyCode::Escape); }},
        {"a click beside the window",
         [](ColourPickerTest& t) {
             // Near the screen's corner, outside the centred window, where the full-screen ignore
             // button takes the click.
             t.ui.ClickAt({5.0f, 5.0f});
         }},
    };
    for (const Way& way : ways) {
        picked.reset();
        Open({1.0f, 0.0f, 0.0f, 1.0f});
        // Changes the colour first, so there is a changed pick that a faulty dismissal could
        // report.
        ui.ClickAt(Along(*picker->hueSlider, 0.5f));
        way.dismiss(*this);
        EXPECT_FALSE(picker->IsOpen()) << way.what;
        EXPECT_FALSE(picked) << way.what;
        // Lets the closing run on before the next way opens the same dialog again.
        ui.Frame(20);
    }
}

TEST_F(ColourPickerTest, ReopeningDropsTheFirstRequest) {
    std::vector<std::string> answers;
    ColourPickerDialog::PickColour("First", {1.0f, 0.0f, 0.0f, 1.0f},
                                   [&](const Color&) { answers.push_back("first"); });
    ui.Frame(20);
    ColourPickerDialog::PickColour("Second", {0.0f, 1.0f, 0.0f, 1.0f}, [&](const Color& c) {
        answers.push_back("second " + FormatHexColour(c));
    });
    // Checked before another frame runs: the new request replaces the old one within the call
    // itself.
    EXPECT_TRUE(picker->IsOpen());
    EXPECT_EQ(picker->titleText->GetText(), "Second");
    EXPECT_EQ(ShownHex(), "#00FF00");
    ui.Frame(20);
    Click(*picker->confirmButton);
    EXPECT_EQ(answers, std::vector<std::string>{"second #00FF00"});
}

}  // namespace
}  // namespace vexmold
