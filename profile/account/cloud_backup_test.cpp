/*
 * Plays backups and restores between two simulated devices that share one embedded backend and one
 * player, then checks the result, the files on disk and the data in memory. A call on a device
 * starts a task, and ticking that device's runtime carries it to its end. The same ticks move the
 * clock that spaces backups and restores, so a test that restores repeatedly has to wait in
 * between. Records can also be put into the cloud directly, which lets a test offer content that a
 * backup would not produce. The last test checks the file name rule alone, without a device.
 */
#include "profile/account/cloud_backup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/json_archive.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/services/embedded_services.h"
#include "engine/services/online_services.h"
#include "engine/storage/text_file.h"
#include "engine/system/device_id.h"
#include "engine/testing/temporary_folder.h"
#include "profile/account/creature_folder.h"
#include "profile/account/favourites_data.h"

namespace vexmold {
namespace {

namespace fs = std::filesystem;

// One device of the player: its own data folder and device id, signed in to the shared services
// as the same player as every other device.
struct Device {
    Device(engine::EmbeddedServices& backend, const std::string& deviceId)
        : runtime({.name = deviceId, .dataDir = data.Path(), .contentDir = VEXMOLD_CONTENT_DIR}) {
        engine::Runtime::Scope scope(runtime);
        runtime.Get<engine::DeviceId>().SetValue(deviceId);
        // Exactly one of the two devices gets drivesClock, the one named device-a.
        backend.Connect(runtime, {.profile = "player", .drivesClock = deviceId == "device-a"});
        engine::GameObject* profile = engine::GameObject::Create("Profile");
        settings = profile->AddComponent<SettingsManager>();
        progress = profile->AddComponent<ProgressManager>();
        backup = profile->AddComponent<CloudBackup>();
        backup->settings = settings;
        backup->progress = progress;
        runtime.Tick(0.0f);
        Finish(runtime.Get<engine::OnlineServices>().Authentication()->SignInAnonymouslyAsync());
    }

    // Gives up after 600 ticks of a sixtieth of a second, 10 seconds of game time, so a task that
    // never ends fails a check instead of hanging the test.
    template <class T>
    const engine::Task<T>& Finish(const engine::Task<T>& task) {
        for (int i = 0; i < 600 && task.IsPending(); ++i) runtime.Tick(1.0f / 60.0f);
        return task;
    }
    // The argument is evaluated first, so the backup or restore has already begun when the scope
    // is entered; the scope covers the ticks. A task that did not complete gives a default result,
    // whose status is Failed.
    CloudBackupResult Run(engine::Task<CloudBackupResult> task) {
        engine::Runtime::Scope scope(runtime);
        Finish(task);
        EXPECT_TRUE(task.IsCompleted());
        return task.IsCompleted() ? task.Result() : CloudBackupResult{};
    }
    // Advances in whole seconds, rounding a fraction up: 170 makes 170 ticks and 170.5 makes 171.
    void Wait(double seconds) {
        engine::Runtime::Scope scope(runtime);
        for (double t = 0.0; t < seconds; t += 1.0) runtime.Tick(1.0f);
    }
    fs::path Folder() const { return CreatureFolder::Path(runtime); }
    void WriteCreature(const std::string& name, const std::string& text) {
        fs::create_directories(Folder());
        // The optional is dereferenced without a test, so the name has to be a plain one.
        std::ofstream(*CreatureFolder::FilePath(Folder(), name)) << text;
    }
    std::vector<std::string> FilesInFolder() const {
        std::vector<std::string> names;
        if (fs::exists(Folder())) {
            for (const auto& entry : fs::directory_iterator(Folder()))
                names.push_back(entry.path().filename().string());
        }
        // A directory iterator has no fixed order; sorting allows comparison with a written-out
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Goes straight to the service, past CloudBackup, so it does not use up the interval and can
    // store malformed texts. A failed ASSERT_TRUE leaves only this function, not the test that
    // called it.
    void PutInCloud(const std::map<std::string, std::string>& values) {
        engine::Runtime::Scope scope(runtime);
        ASSERT_TRUE(
            Finish(runtime.Get<engine::OnlineServices>().CloudSave()->SaveAsync(values)).IsCompleted());
    }

    // Has to be declared before runtime, whose initialiser uses data.Path(): members are built in
    // the order of declaration.
    engine::TemporaryFolder data;
    engine::Runtime runtime;
    SettingsManager* settings = nullptr;
    ProgressManager* progress = nullptr;
    CloudBackup* backup = nullptr;
};

class CloudBackupTest : public ::testing::Test {
protected:
    // Comes before the devices because both connect to it while they are built; it is also
    // destroyed after them.
    engine::EmbeddedServices backend;
    Device first{backend, "device-a"};
    Device second{backend, "device-b"};
};

TEST_F(CloudBackupTest, BackupRestoredOnAnotherDeviceGivesTheSameProgressAndFavouriteFiles) {
    first.progress->data.experience = 1234;
    first.progress->data.unlockedBodyParts = {"horn", "fin"};
    first.progress->data.unlockedMaps = {Map::Island, Map::Cave};
    first.WriteCreature("Rex", R"({"name":"Rex","scale":1.5})");
    first.WriteCreature("Mossy", R"({"name":"Mossy"})");
    // Unloved has a file but is no favourite, and Ghost is a favourite without a file. Neither is
    // sent, which leaves the count of 2.
    first.WriteCreature("Unloved", R"({"name":"Unloved"})");
    first.settings->data.favouriteCreatures = {"Rex", "Ghost", "Mossy"};  // Ghost has no file

    const CloudBackupResult sent = first.Run(first.backup->BackUpAsync());
    ASSERT_EQ(sent.status, CloudBackupStatus::Done);
    EXPECT_EQ(sent.creatures, 2u);

    // Mossy is already kept here, so it stays first and only Rex is appended.
    second.settings->data.favouriteCreatures = {"Mossy"};
    const CloudBackupResult restored = second.Run(second.backup->RestoreAsync());
    ASSERT_EQ(restored.status, CloudBackupStatus::Done);
    EXPECT_EQ(engine::ToJson(second.progress->data), engine::ToJson(first.progress->data))
        << "the record travels as JSON, so a device with another id reads it";
    EXPECT_EQ(second.FilesInFolder(), (std::vector<std::string>{"Mossy.dat", "Rex.dat"}));
    for (const char* name : {"Rex", "Mossy"}) {
        EXPECT_EQ(engine::ReadTextFile(*CreatureFolder::FilePath(second.Folder(), name), 1 << 20),
                  engine::ReadTextFile(*CreatureFolder::FilePath(first.Folder(), name), 1 << 20))
            << name;
    }
    EXPECT_EQ(second.settings->data.favouriteCreatures, (std::vector<std::string>{"Mossy", "Rex"}))
        << "a favourite already there is not added twice";

    // Reloading replaces the value in memory, so the 1234 below has to come from what the restore
    // saved.
    second.progress->Load();
    EXPECT_EQ(second.progress->data.experience, 1234) << "the restored progress was saved on this device";
}

// Each case pairs one bad record with a good one, so the checks also show that the good half is
// not applied on its own.
TEST_F(CloudBackupTest, HostileOrMalformedRecordsWriteNothing) {
    const auto favourites = [](const std::string& name) {
        FavouritesData data;
        // Good stands before the bad name: a restore that wrote files while still checking names
        // would leave Good.dat behind.
        data.creatures = {{"Good", R"({"name":"Good"})"}, {name, R"({"name":"x"})"}};
        return engine::ToJson(data);
    };
    const std::string goodProgress = R"({"experience":900})";
    const struct {
        const char* what;
        std::string progress;
        std::string favourites;
        std::string refused;  // the name listed, when one is
    } cases[] = {
        {"parent folder", goodProgress, favourites("../x"), "../x"},
        {"separator", goodProgress, favourites("a/b"), "a/b"},
        {"back slash", goodProgress, favourites("a\\b"), "a\\b"},
        {"dot", goodProgress, favourites("."), "."},
        {"dot dot", goodProgress, favourites(".."), ".."},
        {"empty", goodProgress, favourites(""), ""},
        {"control character", goodProgress, favourites("a\x01"), "a\x01"},
        {"changed by sanitising", goodProgress, favourites(" Rex"), " Rex"},
        {"reserved character", goodProgress, favourites("Rex?"), "Rex?"},
        {"33 characters", goodProgress, favourites(std::string(33, 'a')), std::string(33, 'a')},
        {"malformed progress", "{\"experience\":", favourites("Fine"), ""},
        {"progress of the wrong type", R"({"experience":"lots"})", favourites("Fine"), ""},
        {"malformed favourites", goodProgress, R"({"creatures":[{"name":1}]})", ""},
    };
    second.progress->data.experience = 7;
    second.settings->data.favouriteCreatures = {"Old"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both keys are set for each case, so no record of the case before is left in play.
        second.PutInCloud(
            {{CloudBackup::kProgressKey, c.progress}, {CloudBackup::kFavouritesKey, c.favourites}});
        const CloudBackupResult result = second.Run(second.backup->RestoreAsync());
        EXPECT_EQ(result.status, CloudBackupStatus::Refused);
        // An empty refused has two meanings: the record could not be parsed, or the refused name
        // is itself the empty string. The label tells the two apart, and for unparsed records the
        // names are not checked.
        if (!c.refused.empty() || std::string(c.what) == "empty") {
            EXPECT_EQ(result.refusedNames, std::vector<std::string>{c.refused});
        }
        EXPECT_TRUE(second.FilesInFolder().empty());
        // This is where "../x" would land: one level above the creatures folder, in the data
        // folder itself.
        EXPECT_FALSE(fs::exists(second.data / "x.dat"));
        EXPECT_EQ(second.progress->data.experience, 7);
        EXPECT_EQ(second.settings->data.favouriteCreatures, std::vector<std::string>{"Old"});
        // A refused restore uses up the interval too; without this wait the next case would get
        // TooSoon.
        second.Wait(CloudBackup::kInterval);
    }
}

// The refused calls must not restart the interval. The restore after 170 seconds is still too
// soon, and the one 11 seconds later passes only because the interval is counted from the first
// backup.
TEST_F(CloudBackupTest, TheIntervalSpacesBackupsAndRestores) {
    ASSERT_EQ(first.Run(first.backup->BackUpAsync()).status, CloudBackupStatus::Done);
    const CloudBackupResult again = first.Run(first.backup->BackUpAsync());
    EXPECT_EQ(again.status, CloudBackupStatus::TooSoon);
    EXPECT_GT(again.secondsLeft, CloudBackup::kInterval - 1.0);
    EXPECT_EQ(first.Run(first.backup->RestoreAsync()).status, CloudBackupStatus::TooSoon);
    first.Wait(CloudBackup::kInterval - 10.0);
    EXPECT_EQ(first.Run(first.backup->RestoreAsync()).status, CloudBackupStatus::TooSoon);
    first.Wait(11.0);
    EXPECT_EQ(first.Run(first.backup->RestoreAsync()).status, CloudBackupStatus::Done);
}

TEST_F(CloudBackupTest, RestoredFavouritesAreAddedOnlyUpToTheMostKept) {
    FavouritesData cloud;
    cloud.creatures = {{"Rex", "r"}, {"New1", "1"}, {"New2", "2"}};
    second.PutInCloud({{CloudBackup::kFavouritesKey, engine::ToJson(cloud)}});
    std::vector<std::string>& kept = second.settings->data.favouriteCreatures;
    // Fills the list to 48 names, and Rex makes 49, so one place is left. New1 takes it and New2
    // finds none, while Rex must not appear twice.
    for (int i = 0; kept.size() < CloudBackup::kMaxFavourites - 2; ++i)
        kept.push_back("Mine" + std::to_string(i));
    kept.push_back("Rex");

    ASSERT_EQ(second.Run(second.backup->RestoreAsync()).status, CloudBackupStatus::Done);
    ASSERT_EQ(kept.size(), CloudBackup::kMaxFavourites);
    EXPECT_EQ(kept.back(), "New1");
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "Rex"), 1);
    EXPECT_EQ(second.progress->data.experience, 0) << "no progress record in the cloud leaves progress alone";
}

// With the first device signed out, its save fails and the result is Failed. The second device is
// still signed in and finds no records, which counts as Done with nothing changed.
TEST_F(CloudBackupTest, FailingServiceChangesNothing) {
    first.runtime.Get<engine::OnlineServices>().Authentication()->SignOut();
    first.progress->data.experience = 5;
    EXPECT_EQ(first.Run(first.backup->BackUpAsync()).status, CloudBackupStatus::Failed);
    EXPECT_EQ(second.Run(second.backup->RestoreAsync()).status, CloudBackupStatus::Done);
    EXPECT_EQ(second.progress->data.experience, 0) << "nothing reached the cloud";
}

// The folder need not exist, since the rule works on the text of the path alone. The names of 32
// and 33 letters lie on either side of kMaxNameLength.
TEST(CreatureFolderTest, OnlyPlainNamesBecomeFilesInTheFolder) {
    const fs::path folder = "/data/creatures";
    const struct {
        std::string name;
        bool plain;
    } cases[] = {
        {"Rex", true},
        {"Big Rex 2", true},
        {std::string(32, 'a'), true},
        {"Écaille", true},
        {std::string(33, 'a'), false},
        {"", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"a/b", false},
        {"a\\b", false},
        {"a\tb", false},
        {"Rex ", false},
        {"C:", false},
        {"a*", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = CreatureFolder::FilePath(folder, c.name);
        ASSERT_EQ(file.has_value(), c.plain);
        if (file) {
            EXPECT_EQ(*file, folder / (c.name + ".dat"));
        }
    }
    // A folder written with a trailing slash must give the same file as one without.
    EXPECT_EQ(CreatureFolder::FilePath("/data/creatures/", "Rex"), fs::path("/data/creatures/Rex.dat"));
}

}  // namespace
}  // namespace vexmold
