// The dialogs as the code below the interface reaches them: notices open the information dialog,
// and every open dialog holds game code that waits for the player.
#include <gtest/gtest.h>

#include <functional>

#include "core/notice/modal_dialogs.h"
#include "core/notice/notifier.h"
#include "core/text/text_sanitizer.h"
#include "engine/log/log.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "ui/dialogs/confirmation_dialog.h"
#include "ui/dialogs/dialog_builder.h"
#include "ui/dialogs/information_dialog.h"
#include "ui/dialogs/input_dialog.h"

namespace vexmold {
namespace {

// The content directory comes from a macro that must be defined when this file is compiled.
engine::RuntimeOptions WithContent() {
    engine::RuntimeOptions options;
    options.contentDir = VEXMOLD_CONTENT_DIR;
    return options;
}

class DialogNoticesTest : public ::testing::Test {
public:
    // The members declared further down are constructed before this body runs, so the runtime is
    // already current when the canvas, the event system and the dialogs are created.
    DialogNoticesTest() {
        engine::Canvas* canvas = engine::CreateOverlayCanvas("canvas");
        engine::CreateEventSystem();
        DialogBuilder::BuildAll(canvas->GetTransform());
        ui.Frame();
        information = InformationDialog::Instance();
    }
    // Long enough for any open or close animation to end.
    void Settle() { ui.Frame(20); }

    // The order of these members matters: the scope and the driver both take the runtime, so it
    // has to be constructed before them and destroyed after them.
    engine::Runtime runtime{WithContent()};
    engine::Runtime::Scope scope{runtime};
    engine::UiDriver ui{runtime};
    InformationDialog* information = nullptr;
};

TEST_F(DialogNoticesTest, TheSanitisersNoticeOpensTheInformationDialogWithItsTexts) {
    std::string result;
    // The text has 12 characters against a limit of 5, so it is refused, and that limit reappears
    // in the message checked below.
    EXPECT_FALSE(TextSanitizer::TrySanitize(runtime, "far too long", 5, false, result));
    ASSERT_TRUE(information->IsOpen());
    EXPECT_EQ(information->titleText->GetText(), "Too long");
    EXPECT_EQ(information->informationMessageText->GetText(), "Please use at most 5 characters.");
}

// Opening has to count at once, with no frame in between, while closing is checked only after the
// animation has had time to end. Each pass also starts by proving that the one before left nothing
// open.
TEST_F(DialogNoticesTest, EveryOpenDialogHoldsWhatWaitsForThePlayer) {
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"information", [] { InformationDialog::Inform("Note", "Saved."); },
         [] { InformationDialog::Instance()->Close(true); }},
        {"confirmation", [] { ConfirmationDialog::Confirm("Sure?", "Really?"); },
         [] { ConfirmationDialog::Instance()->Close(true); }},
        {"input", [] { InputDialog::AskInput("Name", ""); }, [] { InputDialog::Instance()->Close(true); }},
    };
    const ModalDialogs& modal = ModalDialogs::Of(runtime);
    for (const Case& c : cases) {
        EXPECT_FALSE(modal.AnyOpen()) << c.what;
        c.open();
        EXPECT_TRUE(modal.AnyOpen()) << c.what;
        c.close();
        Settle();
        EXPECT_FALSE(modal.AnyOpen()) << c.what;
    }
}

// The extra dialog is built after the fixture's own, so it must neither take over the notices nor
// keep the game waiting once the first one has closed.
TEST_F(DialogNoticesTest, ASecondDialogNeitherInformsNorHolds) {
    DialogBuilder::BuildInformationDialog(engine::CreateOverlayCanvas("second")->GetTransform());
    ui.Frame();
    INotifier::Notify(&runtime, "Note", "Saved.");
    EXPECT_TRUE(information->IsOpen()) << "the first dialog stays the one that shows notices";
    information->Close(true);
    Settle();
    EXPECT_FALSE(ModalDialogs::Of(runtime).AnyOpen());
}

// With its dialog destroyed, a notice falls back to one warning made of title, colon and message.
// The count is read before Inform is called, so it covers the notice alone.
TEST_F(DialogNoticesTest, WithoutTheDialogNoticesAreLoggedAndNothingHolds) {
    engine::DestroyImmediate(information->GetGameObject());
    engine::LogCapture log;
    INotifier::Notify(&runtime, "Note", "Saved.");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Note: Saved."), 1);
    InformationDialog::Inform("Note", "Saved.");
    EXPECT_FALSE(ModalDialogs::Of(runtime).AnyOpen());
}

// Runs without the fixture, because it needs two runtimes side by side, each with its own set of
// dialogs.
TEST(DialogNoticesInTwoRuntimesTest, EachRuntimesNoticeOpensItsOwnDialog) {
    engine::Runtime first{WithContent()};
    engine::Runtime second{WithContent()};
    InformationDialog* dialogs[2] = {};
    engine::Runtime* runtimes[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        // Lasts for one pass of the loop, so the dialogs are built in, and Instance() is asked of,
        // the runtime of that pass.
        engine::Runtime::Scope scope(*runtimes[i]);
        DialogBuilder::BuildAll(engine::CreateOverlayCanvas("canvas")->GetTransform());
        runtimes[i]->Tick(1.0f / 60.0f);
        dialogs[i] = InformationDialog::Instance();
        ASSERT_NE(dialogs[i], nullptr);
    }
    // The first runtime is current while the notice names the second. The dialog that opens must
    // therefore follow from the runtime passed in, not from the current one.
    engine::Runtime::Scope scope(first);
    INotifier::Notify(&second, "Note", "Saved.");
    EXPECT_FALSE(dialogs[0]->IsOpen());
    EXPECT_TRUE(dialogs[1]->IsOpen());
    EXPECT_TRUE(ModalDialogs::Of(second).AnyOpen());
    EXPECT_FALSE(ModalDialogs::Of(first).AnyOpen());
}

}  // namespace
}  // namespace vexmold
