// The account screen as a player meets it: every action by a scripted click on its buttons and
// on the dialogs they open.
#include "profile/menus/account_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/services/embedded_services.h"
#include "engine/services/online_services.h"
#include "engine/storage/text_file.h"
#include "engine/system/device_id.h"
#include "engine/testing/temporary_folder.h"
#include "engine/testing/ui_driver.h"
#include "engine/text/profanity_filter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_objects.h"
#include "profile/account/creature_folder.h"
#include "profile/account/favourites_data.h"
#include "profile/account/leaderboard_scores_seam.h"
#include "ui/dialogs/colour_picker_dialog.h"
#include "ui/dialogs/confirmation_dialog.h"
#include "ui/dialogs/dialog_builder.h"
#include "ui/dialogs/information_dialog.h"
#include "ui/dialogs/input_dialog.h"

namespace vexmold {
namespace {

namespace fs = std::filesystem;

// One device of the player with the account screen open, signed in to the shared services as the
// same player as every other device.
struct Screen {
    // Builds everything in the order the screen needs: services, managers, canvas, screen,
    // dialogs, and only then Setup. The scope makes this runtime the current one, and it ends with
    // the constructor, so later actions open their own.
    Screen(engine::EmbeddedServices& backend, const std::string& deviceId)
        : runtime({.name = deviceId, .dataDir = data.Path(), .contentDir = VEXMOLD_CONTENT_DIR}) {
        engine::Runtime::Scope scope(runtime);
        runtime.Get<engine::DeviceId>().SetValue(deviceId);
        auto filter = std::make_shared<engine::WordListProfanityFilter>();
        // A short list of known words, so the rename tests do not depend on a shipped one.
        filter->AddSource("test", {"rotten", "vile"});
        engine::IProfanityFilter::Set(runtime, filter);
        // Each device uses the same profile and is therefore the same player to the services. Only
        // device-a drives the clock they share.
        backend.Connect(runtime, {.profile = "player", .drivesClock = deviceId == "device-a"});
        engine::GameObject* profile = engine::GameObject::Create("Profile");
        settings = profile->AddComponent<SettingsManager>();
        progress = profile->AddComponent<ProgressManager>();
        // Lets the two managers start before the account screen works with them.
        runtime.Tick(0.0f);
        engine::Canvas* canvas = engine::CreateOverlayCanvas("canvas");
        engine::CreateEventSystem();
        account = engine::CreateUiObject("account", canvas->GetTransform())
                      ->GetGameObject()
                      ->AddComponent<AccountManager>();
        // The dialogs come after the screen, so they lie over it.
        confirmation = DialogBuilder::BuildConfirmationDialog(canvas->GetTransform());
        information = DialogBuilder::BuildInformationDialog(canvas->GetTransform());
        input = DialogBuilder::BuildInputDialog(canvas->GetTransform());
        picker = DialogBuilder::BuildColourPickerDialog(canvas->GetTransform());
        account->Setup(*settings, *progress);
        account->Open(true);
        // Gives the anonymous sign-in begun by Setup time to finish, so tests begin with a
        // signed-in player.
        ui.Frame(30);
    }

    // Opens a scope because a test may hold two devices, and the click must act on this one. The
    // frames afterwards let dialogs open and service calls finish.
    void Click(const std::string& button) {
        engine::Runtime::Scope scope(runtime);
        ui.Click(*account->ButtonNamed(button)->GetComponent<engine::RectTransform>());
        ui.Frame(30);
    }
    void Click(const engine::Component& component) {
        engine::Runtime::Scope scope(runtime);
        ui.Click(*component.GetComponent<engine::RectTransform>());
        ui.Frame(30);
    }
    void Rename(const std::string& name) {
        Click(AccountManager::kRename);
        // Needed here as well, since the scope inside Click has already closed.
        engine::Runtime::Scope scope(runtime);
        // The click gives the input field the focus; without it the typed text would go nowhere.
        // Return then submits the name.
        ui.Click(*input->inputFieldText->GetComponent<engine::RectTransform>());
        ui.Type(name);
        ui.TapKey(engine::KeyCode::Return);
        ui.Frame(30);
    }
    // Answers the confirmation with yes and gives the message of the information dialog after it.
    std::string ConfirmAndRead() {
        // The confirmation must already be open, so the backup or restore button has to be clicked
        // first.
        Click(*confirmation->yesButton);
        return InformationShown();
    }
    std::string InformationShown() {
        // Gives an empty text when no dialog is open, so a check for an expected phrase fails
        // cleanly in that case.
        return information->IsOpen() ? information->informationMessageText->GetText() : std::string();
    }
    void CloseInformation() { Click(*information->okayButton); }
    engine::IAuthenticationService& Auth() { return *runtime.Get<engine::OnlineServices>().Authentication(); }
    fs::path Folder() const { return CreatureFolder::Path(runtime); }
    // Writes straight into the device's creature folder, as if the creature had been saved there.
    // The file path is dereferenced, so the name must be one that CreatureFolder accepts.
    void WriteCreature(const std::string& name, const std::string& text) {
        fs::create_directories(Folder());
        std::ofstream(*CreatureFolder::FilePath(Folder(), name)) << text;
    }

    // Declared before the runtime, which takes this folder's path when it is built; the driver
    // comes after the runtime for the same reason.
    engine::TemporaryFolder data;
    engine::Runtime runtime;
    engine::UiDriver ui{runtime};
    SettingsManager* settings = nullptr;
    ProgressManager* progress = nullptr;
    AccountManager* account = nullptr;
    ConfirmationDialog* confirmation = nullptr;
    InformationDialog* information = nullptr;
    InputDialog* input = nullptr;
    ColourPickerDialog* picker = nullptr;
};

class AccountManagerTest : public ::testing::Test {
protected:
    // Must stay above the screen: the device connects to it while being constructed, and members
    // are destroyed in reverse order, so it also outlives the device.
    engine::EmbeddedServices backend;
    Screen first{backend, "device-a"};
};

TEST_F(AccountManagerTest, AProfaneNameListsItsWordsAndChangesNothing) {
    // Nothing was clicked: the sign-in comes from Setup alone.
    ASSERT_TRUE(first.Auth().IsSignedIn());
    EXPECT_EQ(first.runtime.Get<LeaderboardScoresSeam>().setups, 1)
        << "the scores are fetched after signing in";
    first.Rename("so rotten and vile");
    const std::string shown = first.InformationShown();
    EXPECT_NE(shown.find("rotten"), std::string::npos) << shown;
    EXPECT_NE(shown.find("vile"), std::string::npos) << shown;
    // An anonymous player starts without a name, so an empty one here means that the service was
    // not asked to change it.
    EXPECT_TRUE(first.Auth().PlayerName().empty());
    EXPECT_EQ(first.settings->data.onlineUsername, Settings::kDefaultOnlineUsername);
    EXPECT_FALSE(first.account->usernameText->GetGameObject()->ActiveSelf());
}

TEST_F(AccountManagerTest, ACleanNameShowsWithoutItsDiscriminator) {
    first.Rename("Gus");
    // The text after the separator is chosen by the service, so only the start of the name is
    // compared.
    ASSERT_EQ(first.Auth().PlayerName().rfind("Gus#", 0), 0u) << first.Auth().PlayerName();
    EXPECT_EQ(first.account->usernameText->GetText(), "Gus");
    EXPECT_TRUE(first.account->usernameText->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(first.account->placeholderText->GetGameObject()->ActiveSelf());
    EXPECT_EQ(first.settings->data.onlineUsername, "Gus");
}

TEST_F(AccountManagerTest, TheChosenColourIsStoredAndShown) {
    first.Click(AccountManager::kColour);
    ASSERT_TRUE(first.picker->IsOpen());
    // The field needs the focus before the hex digits are typed, and Return hands them over before
    // the choice is confirmed.
    first.Click(*first.picker->hexField);
    {
        // Typing goes directly to the driver and not through Click, so it needs its own scope.
        engine::Runtime::Scope scope(first.runtime);
        first.ui.Type("ff0000");
        first.ui.TapKey(engine::KeyCode::Return);
    }
    first.Click(*first.picker->confirmButton);
    // The digits ff, 00, 00 give 1, 0, 0, and the alpha is full.
    EXPECT_EQ(first.settings->data.onlineUsernameColour, engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(first.account->usernameText->GetColor(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(AccountManagerTest, PlatformSignInLinksAndDeletingTheAccountSignsOut) {
    first.Click(AccountManager::kSignIn);
    EXPECT_TRUE(first.Auth().IsLinkedToProvider());
    EXPECT_EQ(first.account->statusText->GetText(), "Signed in with your platform account");
    // Gives the settings a name that differs from the default, without which the reset after the
    // deletion could not be seen.
    first.Rename("Gus");
    ASSERT_EQ(first.settings->data.onlineUsername, "Gus");

    first.Click(AccountManager::kDelete);
    first.Click(*first.confirmation->yesButton);
    EXPECT_FALSE(first.Auth().IsSignedIn());
    EXPECT_EQ(first.account->statusText->GetText(), "Not signed in");
    EXPECT_FALSE(first.account->usernameText->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(first.account->placeholderText->GetGameObject()->ActiveSelf());
    // Deleting resets the stored name, whereas signing out leaves it alone.
    EXPECT_EQ(first.settings->data.onlineUsername, Settings::kDefaultOnlineUsername);
    // Backing up needs a signed-in player, so ShowState has disabled the button.
    EXPECT_FALSE(first.account->ButtonNamed(AccountManager::kBackUp)->IsInteractable());
}

TEST_F(AccountManagerTest, ABackupRestoredOnAnotherDeviceGivesTheSameProgressAndFavouriteFiles) {
    // The values are set in the managers' data with no call to Save, and the backup must carry
    // them all the same.
    first.progress->data.experience = 4321;
    first.progress->data.unlockedPatterns = {"stripes"};
    first.WriteCreature("Rex", R"({"name":"Rex"})");
    first.settings->data.favouriteCreatures = {"Rex"};
    first.Click(AccountManager::kBackUp);
    EXPECT_NE(first.ConfirmAndRead().find("backed up"), std::string::npos);

    // A second device with its own empty folder and the same player. What it shows after the
    // restore can only have come through the shared services.
    Screen second{backend, "device-b"};
    second.Click(AccountManager::kRestore);
    EXPECT_NE(second.ConfirmAndRead().find("restored"), std::string::npos);
    EXPECT_EQ(second.progress->data.experience, 4321);
    EXPECT_EQ(second.progress->data.unlockedPatterns, std::vector<std::string>{"stripes"});
    // The creature must arrive as a file with the same text, not only as a name in the list of
    // favourites.
    EXPECT_EQ(engine::ReadTextFile(second.Folder() / "Rex.dat", 1 << 20),
              std::optional<std::string>(R"({"name":"Rex"})"));
    EXPECT_EQ(second.settings->data.favouriteCreatures, std::vector<std::string>{"Rex"});
}

TEST_F(AccountManagerTest, ARestoreOfAnEscapingNameOrMalformedProgressWritesNothing) {
    FavouritesData favourites;
    // Good is a harmless name placed beside the escaping one: a single bad name must stop the
    // whole restore, so Good may not be written either.
    favourites.creatures = {{"Good", "g"}, {"../x", "x"}};
    const struct {
        const char* what;
        std::map<std::string, std::string> cloud;
        const char* listed;
    } cases[] = {
        {"escaping name", {{CloudBackup::kFavouritesKey, engine::ToJson(favourites)}}, "../x"},
        {"malformed progress", {{CloudBackup::kProgressKey, "{\"experience\":[}"}}, nullptr},
    };
    // A value that differs from a fresh record, so a restore that replaced or reset the progress
    // would show.
    first.progress->data.experience = 12;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Puts the bad data into the cloud directly, since the screen's own backup would not
            // produce it.
            engine::Runtime::Scope scope(first.runtime);
            auto save = first.runtime.Get<engine::OnlineServices>().CloudSave()->SaveAsync(c.cloud);
            // Waits at most 60 frames, so a save that does not finish fails the next check and
            // does not hang the test.
            for (int i = 0; i < 60 && save.IsPending(); ++i) first.ui.Frame();
            ASSERT_TRUE(save.IsCompleted());
        }
        first.Click(AccountManager::kRestore);
        const std::string shown = first.ConfirmAndRead();
        EXPECT_NE(shown.find("nothing changed"), std::string::npos) << shown;
        // Only a refused name is listed in the dialog; malformed progress has no name to show, so
        // its entry is null.
        if (c.listed) {
            EXPECT_NE(shown.find(c.listed), std::string::npos) << shown;
        }
        first.CloseInformation();
        // The folder was not there before, so its absence shows that not even the directory was
        // created.
        EXPECT_FALSE(fs::exists(first.Folder()));
        // Looks outside the creature folder too, as the name tries to climb out of it.
        EXPECT_FALSE(fs::exists(first.data / "x.dat"));
        EXPECT_EQ(first.progress->data.experience, 12);
        EXPECT_TRUE(first.settings->data.favouriteCreatures.empty());
        // Moves the device on by 185 seconds so that the next case does not follow directly on
        // this restore.
        for (int i = 0; i < 185; ++i) first.runtime.Tick(1.0f);
    }
}

}  // namespace
}  // namespace vexmold
