// The key bindings and the look input read as a player presses and moves, frame by frame.
#include "profile/keybindings/keybind_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/system/system_info.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"

namespace vexmold {
namespace {

using engine::KeyCode;
using engine::Vec2;
using engine::Vec3;

// A screen with an overlay canvas and an event system, so touches over the interface are known.
class KeybindInputTest : public ::testing::Test {
public:
    // The members below are built before this body runs, so the canvas and the event system are
    // created with the runtime and its scope already in place.
    KeybindInputTest() {
        canvas = engine::CreateOverlayCanvas("canvas");
        engine::CreateEventSystem();
    }
    // An interface panel that covers the given screen rectangle.
    void Panel(const Vec2& center, const Vec2& size) {
        engine::RectTransform* rect = engine::CreateUiObject("panel", canvas->GetTransform());
        rect->SetSizeDelta(size);
        rect->GetTransform()->SetPosition(Vec3(center, 0.0f));
        rect->GetGameObject()->AddComponent<engine::Image>();
    }
    void SetDevice(engine::DeviceType type) { runtime.Get<engine::SystemInfo>().SetDeviceType(type); }

    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
    // Feeds keys, touches and pointer moves into the runtime and runs it frame by frame; it is
    // declared last of the three because it needs the runtime.
    engine::UiDriver ui{runtime};
    engine::Canvas* canvas = nullptr;
};

TEST_F(KeybindInputTest, KeyBindingsMatchTheirModifiers) {
    // The three shapes a binding can take: a key with a modifier, a plain key, and a modifier key
    // bound by itself.
    const Keybind undo(KeyCode::Z, KeyCode::LeftControl);
    const Keybind plainZ(KeyCode::Z);
    const Keybind shift(KeyCode::LeftShift);
    struct Case {
        const char* what;
        std::vector<KeyCode> held;
        bool undoMatches, plainMatches, shiftMatches;
    };
    // Right Ctrl+Z matches nothing: undo asks for the left control key, and plain Z refuses any
    // held modifier. Alt+Z fails for the same two reasons.
    const Case cases[] = {
        {"Ctrl+Z", {KeyCode::LeftControl, KeyCode::Z}, true, false, false},
        {"Z alone", {KeyCode::Z}, false, true, false},
        {"right Ctrl+Z", {KeyCode::RightControl, KeyCode::Z}, false, false, false},
        {"Alt+Z", {KeyCode::LeftAlt, KeyCode::Z}, false, false, false},
        {"shift alone", {KeyCode::LeftShift}, false, false, true},
    };
    for (const Case& c : cases) {
        // The keys go down together before one frame, so the press of Z and the state of its
        // modifier are seen at the same time.
        for (KeyCode key : c.held) ui.input->KeyDown(key);
        ui.Frame();
        EXPECT_EQ(KeybindInput::WasPressed(runtime, undo), c.undoMatches) << c.what;
        EXPECT_EQ(KeybindInput::WasPressed(runtime, plainZ), c.plainMatches) << c.what;
        EXPECT_EQ(KeybindInput::WasPressed(runtime, shift), c.shiftMatches) << c.what;
        // A second frame with the keys still down separates the two queries: held stays true,
        // pressed does not.
        ui.Frame();
        EXPECT_EQ(KeybindInput::IsHeld(runtime, undo), c.undoMatches) << c.what << ", held";
        EXPECT_FALSE(KeybindInput::WasPressed(runtime, plainZ)) << c.what << ", a press lasts a frame";
        // Every key goes up again, so the next case does not start with a modifier still held.
        for (KeyCode key : c.held) ui.input->KeyUp(key);
        ui.Frame();
        EXPECT_FALSE(KeybindInput::IsHeld(runtime, undo)) << c.what;
    }
    // Only Z is let go and control stays down, since WasReleased also requires the modifier.
    ui.input->KeyDown(KeyCode::LeftControl);
    ui.input->KeyDown(KeyCode::Z);
    ui.Frame();
    ui.input->KeyUp(KeyCode::Z);
    ui.Frame();
    EXPECT_TRUE(KeybindInput::WasReleased(runtime, undo));
}

TEST_F(KeybindInputTest, LookComesFromThePointerOrTheFirstFreeTouch) {
    float x = 0.0f;
    float y = 0.0f;
    // The frame after this move uses it up, so the pointer is at rest when the look is first read.
    ui.MoveTo({100, 100});
    ui.Frame();
    EXPECT_FALSE(KeybindInput::ReadLook(runtime, x, y));
    // From (100, 100) to (130, 90) is 30 across and -10 in y, and the look axes give a tenth of
    // that: 3 and -1.
    ui.MoveTo({130, 90});
    EXPECT_TRUE(KeybindInput::ReadLook(runtime, x, y));
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_FLOAT_EQ(y, -1.0f);

    SetDevice(engine::DeviceType::Handheld);
    // Covers x from 50 to 150 and y from 450 to 550, so touch 0 begins on the panel and touch 1
    // does not.
    Panel({100, 500}, {100, 100});
    ui.input->TouchBegin(0, {100, 500});  // on the interface
    ui.input->TouchBegin(1, {600, 300});
    ui.Frame();
    // Touch 0 moves by 50 in x and touch 1 by 20 in y. Scaled by 0.1, the free touch gives (0, 2);
    // reading touch 0 by mistake would give (5, 0).
    ui.input->TouchMove(0, {150, 500});
    ui.input->TouchMove(1, {600, 320});
    ui.Frame();
    EXPECT_TRUE(KeybindInput::ReadLook(runtime, x, y));
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 2.0f) << "the touch on the interface is skipped";
}

}  // namespace
}  // namespace vexmold
