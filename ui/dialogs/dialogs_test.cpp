// The dialogs as a player meets them: opened by code, answered by clicks and keys, frame by frame.
#include <gtest/gtest.h>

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

using engine::KeyCode;

engine::RuntimeOptions WithContent() {
    engine::RuntimeOptions options;
    options.contentDir = VEXMOLD_CONTENT_DIR;
    return options;
}

class DialogsTest : public ::testing::Test {
public:
    // Runs after the members below are constructed, so the dialogs are created in a runtime that
    // is already current.
    DialogsTest() {
        engine::Canvas* canvas = engine::CreateOverlayCanvas("canvas");
        engine::CreateEventSystem();
        DialogBuilder::BuildAll(canvas->GetTransform());
        ui.Frame();
        confirmation = ConfirmationDialog::Instance();
        information = InformationDialog::Instance();
        input = InputDialog::Instance();
    }
    // Long enough for any open or close animation to end.
    void Settle() { ui.Frame(20); }
    // Presses the button through the driver at its rectangle, as a player would, instead of
    // calling its handler.
    void Click(const engine::Ref<engine::Button>& button) {
        ui.Click(*button->GetComponent<engine::RectTransform>());
    }
    // Returns a copy, so a callback can record what was on show before the dialog changes its
    // texts.
    static std::string Shown(const engine::Ref<engine::Text>& text) { return text->GetText(); }

    // Keep the runtime first: the scope and the driver are constructed from it and must be gone
    // before it is.
    engine::Runtime runtime{WithContent()};
    engine::Runtime::Scope scope{runtime};
    engine::UiDriver ui{runtime};
    ConfirmationDialog* confirmation = nullptr;
    InformationDialog* information = nullptr;
    InputDialog* input = nullptr;
};

TEST_F(DialogsTest, DialogsStartClosedWithTheirPanelsHidden) {
    // Each panel is a child of its dialog's object, so the parent's name tells which dialog
    // failed.
    for (const engine::GameObject* panel :
         {confirmation->dialog.Get(), information->dialog.Get(), input->dialog.Get()}) {
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->ActiveSelf()) << panel->GetTransform()->Parent()->GetGameObject()->Name();
    }
    EXPECT_FALSE(confirmation->IsOpen());
}

// One confirmation dialog serves every request, so a second request has to settle the first before
// it replaces the texts. The "no" callback records the title it sees, which proves that order: it
// must still read "Delete".
TEST_F(DialogsTest, ANewConfirmationFirstAnswersNoToTheOpenOne) {
    std::vector<std::string> answers;
    ConfirmationDialog::Confirm(
        "Delete", "Delete the creature?", "", "", true, [&] { answers.push_back("first yes"); },
        [&] { answers.push_back("first no while showing " + Shown(confirmation->titleText)); });
    Settle();
    EXPECT_EQ(Shown(confirmation->yesText), "Yes") << "default texts for empty ones";
    EXPECT_EQ(Shown(confirmation->noText), "No");

    // The arguments differ from the first call on purpose: a text of its own for yes, an empty one
    // for no, not closable, and the blurred background in place of the basic one.
    ConfirmationDialog::Confirm(
        "Quit", "Quit the game?", "Quit", "", false, [&] { answers.push_back("second yes"); },
        [&] { answers.push_back("second no"); }, true);
    // No frame has run since the second request, so the first answer must have been given inside
    // that call.
    EXPECT_EQ(answers, std::vector<std::string>{"first no while showing Delete"});
    EXPECT_TRUE(confirmation->IsOpen());
    EXPECT_EQ(Shown(confirmation->titleText), "Quit");
    EXPECT_EQ(Shown(confirmation->confirmationMessageText), "Quit the game?");
    EXPECT_EQ(Shown(confirmation->yesText), "Quit");
    EXPECT_EQ(Shown(confirmation->noText), "No");
    EXPECT_FALSE(confirmation->closeButton->GetGameObject()->ActiveSelf()) << "not closable";
    EXPECT_TRUE(confirmation->backgroundBlurred->ActiveSelf());
    EXPECT_FALSE(confirmation->backgroundBasic->ActiveSelf());

    Settle();
    Click(confirmation->yesButton);
    EXPECT_EQ(answers.back(), "second yes");
    // Two answers in total means that neither the first "yes" nor the second "no" was ever called.
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_FALSE(confirmation->IsOpen());
}

// The three callbacks leave different marks, so the list shows which button was pressed and that
// no request was answered twice.
TEST_F(DialogsTest, EscapeAndANewRequestPressOnlyTheIgnoreButton) {
    std::vector<std::string> answers;
    // The name is captured by value because the callbacks run after this call has returned, when
    // the parameter is gone. The answers list outlives them and can be captured by reference.
    const auto inform = [&](const std::string& name) {
        InformationDialog::Inform(
            name, "Saved.", "", true, [&answers, name] { answers.push_back(name + " okay"); },
            [&answers, name] { answers.push_back(name + " close"); },
            [&answers, name] { answers.push_back(name + " ignore"); });
    };
    inform("a");
    Settle();
    ui.TapKey(KeyCode::Escape);
    EXPECT_EQ(answers, std::vector<std::string>{"a ignore"});
    EXPECT_FALSE(information->IsOpen());

    inform("b");
    Settle();
    // "b" is still open here, so this request first presses its ignore button and then shows "c"
    // in the same dialog.
    inform("c");
    EXPECT_EQ(answers.back(), "b ignore");
    EXPECT_TRUE(information->IsOpen());
    Settle();
    Click(information->closeButton);
    Settle();
    inform("d");
    Settle();
    Click(information->okayButton);
    EXPECT_EQ(answers, (std::vector<std::string>{"a ignore", "b ignore", "c close", "d okay"}));
}

// The limit is 32 characters. Each way of submitting is tried with 33, which must leave the dialog
// open and the callback uncalled, and then with one character fewer, which must pass.
TEST_F(DialogsTest, AnInputLimitHoldsForEveryWayOfSubmitting) {
    struct Path {
        const char* what;
        void (*submit)(DialogsTest&);
    };
    const Path paths[] = {
        {"the submit button", [](DialogsTest& t) { t.Click(t.input->submitButton); }},
        {"Return in the field",
         [](DialogsTest& t) {
             // The click puts the focus in the field, so Return is pressed while the field has it.
             t.ui.Click(*t.input->inputFieldText->GetComponent<engine::RectTransform>());
             ASSERT_TRUE(t.input->inputFieldText->IsFocused());
             t.ui.TapKey(KeyCode::Return);
         }},
        {"Return to the dialog",
         [](DialogsTest& t) {
             // Clicking the title takes the focus away from the field, so Return has to be handled
             // by the dialog itself.
             t.ui.ClickAt(engine::ScreenCenter(*t.input->titleText->GetComponent<engine::RectTransform>()));
             ASSERT_FALSE(t.input->inputFieldText->IsFocused());
             t.ui.TapKey(KeyCode::Return);
         }},
    };
    for (const Path& path : paths) {
        std::vector<std::string> submitted;
        // Starts as true so that the check below passes only if the callback ran and found the
        // dialog closed.
        bool openWhenCalled = true;
        InputDialog::AskInput(
            "Name", "", "", "", true,
            [&](const std::string& text) {
                submitted.push_back(text);
                openWhenCalled = input->IsOpen();
            },
            {}, 32);
        Settle();
        ASSERT_TRUE(input->inputFieldText->IsFocused()) << "focused when the open animation ended";
        EXPECT_EQ(Shown(input->placeholderText), "Enter text...");
        ui.Type(std::string(33, 'x'));
        path.submit(*this);
        EXPECT_TRUE(submitted.empty()) << path.what << ": 33 characters are refused";
        EXPECT_TRUE(input->IsOpen()) << path.what;

        // Submitting may have moved the focus, as the path through the title does, so the field is
        // clicked again before Backspace shortens the text from 33 to 32 characters.
        ui.Click(*input->inputFieldText->GetComponent<engine::RectTransform>());
        ui.TapKey(KeyCode::Backspace);
        path.submit(*this);
        EXPECT_EQ(submitted, std::vector<std::string>{std::string(32, 'x')}) << path.what;
        EXPECT_FALSE(openWhenCalled) << path.what << ": closed before the callback";
        Settle();
        // The text stays in the field after closing, so the next round relies on its request
        // clearing it. Otherwise 32 old and 33 new characters would make 65, and one Backspace
        // would still leave too many.
        EXPECT_EQ(input->inputFieldText->GetText(), std::string(32, 'x'));
    }
}

// IsOpen() turns false as soon as the button is pressed, but the panel stays active until the
// animation has ended. After that the animator is off and the canvas group is transparent and no
// longer blocks raycasts.
TEST_F(DialogsTest, ADialogHidesWhenItsCloseAnimationEnds) {
    InformationDialog::Inform("Note", "Done.");
    Settle();
    // The pointer stays usable throughout, since closing deactivates the panel and does not
    // destroy it.
    engine::GameObject* panel = information->dialog.Get();
    EXPECT_TRUE(panel->ActiveSelf());
    Click(information->okayButton);
    EXPECT_FALSE(information->IsOpen());
    ui.Frame(3);
    EXPECT_TRUE(panel->ActiveSelf()) << "the close animation is still running";
    Settle();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(information->GetAnimator()->Enabled());
    const auto* group = information->GetComponent<engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(group->BlocksRaycasts());
}

// The information dialog opens from inside the callback that Escape triggers, so it is already
// open while that key press is being handled. The same press must not reach it as well.
TEST_F(DialogsTest, AKeyThatOpensADialogDoesNotAlsoAnswerIt) {
    bool informed = false;
    std::vector<std::string> answers;
    ConfirmationDialog::Confirm("Leave", "Leave the world?", "", "", true, {}, [&] {
        InformationDialog::Inform(
            "Stayed", "You stay.", "", true, [&] { answers.push_back("okay"); }, {},
            [&] { answers.push_back("ignored"); });
        informed = true;
    });
    Settle();
    ui.TapKey(KeyCode::Escape);
    EXPECT_TRUE(informed);
    EXPECT_TRUE(information->IsOpen())
        << "the Escape that answered the confirmation leaves the new dialog open";
    EXPECT_TRUE(answers.empty());
    // A second, separate press does count, and runs the ignore callback.
    ui.TapKey(KeyCode::Escape);
    EXPECT_EQ(answers, std::vector<std::string>{"ignored"});
}

// The task ends with the click or key press itself, with no further frames to wait for. Cancelling
// faults it with an error that carries the last argument as its message.
TEST_F(DialogsTest, AskingAsyncGivesTheTextOrTheCancelError) {
    engine::Task<std::string> named = InputDialog::InputAsync("Name", "", "", "", true, "No name given");
    Settle();
    ui.Type("Rex");
    Click(input->submitButton);
    ASSERT_TRUE(named.IsCompleted());
    EXPECT_EQ(named.Result(), "Rex");

    // Nothing settles between the submit and this request, so the dialog may be asked to open
    // again while it is still closing.
    engine::Task<std::string> cancelled = InputDialog::InputAsync("Name", "", "", "", true, "No name given");
    Settle();
    ui.TapKey(KeyCode::Escape);
    // Has to stop the test on failure, because rethrowing is only valid when the task holds an
    // error.
    ASSERT_TRUE(cancelled.IsFaulted());
    try {
        std::rethrow_exception(cancelled.Error());
    } catch (const InputCancelledError& error) {
        EXPECT_STREQ(error.what(), "No name given");
    }
}

// No dialog exists in this runtime. The task must be faulted on return, since nobody could ever
// answer it, and the confirmation calls neither callback. The two calls log two warnings between
// them.
TEST(DialogsWithoutSceneTest, AskingWithoutADialogFailsInsteadOfWaiting) {
    engine::Runtime runtime;
    engine::Runtime::Scope scope(runtime);
    engine::LogCapture log;
    engine::Task<std::string> task = InputDialog::InputAsync("Name", "", "", "", true, "No dialog");
    EXPECT_TRUE(task.IsFaulted());
    bool answered = false;
    ConfirmationDialog::Confirm(
        "Sure?", "", "", "", true, [&] { answered = true; }, [&] { answered = true; });
    EXPECT_FALSE(answered);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    task.Error();
}

}  // namespace
}  // namespace vexmold
