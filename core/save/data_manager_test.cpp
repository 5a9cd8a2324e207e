/*
 * Runs data managers in a real runtime on temporary folders and checks what ends up in memory, on
 * disk and in the log. The fixture's constructor writes a key file, then StartManager configures a
 * manager and ticks the runtime, which runs Setup: defaults are written if the main file is
 * missing, and the record is loaded. Tests that need existing files therefore write them before
 * starting the manager they check. Files are mostly checked through SaveUtility or as raw bytes,
 * independently of the manager's own Load.
 */
#include "core/save/data_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/cipher/passphrase_cipher.h"
#include "core/save/save_test_records.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/temporary_folder.h"

namespace vexmold {
namespace {

namespace fs = std::filesystem;
using testing::MakeProgress;
using testing::Progress;
using testing::ReadBytes;
using testing::WriteBytes;

constexpr const char* kDefaultPassphrase = "default-passphrase-of-the-test-build";
constexpr const char* kKeyValue = "progress-key-of-the-test-build";

class ProgressManager : public DataManager<ProgressManager, Progress> {};

// Overrides the suffix hook, so with a key the passphrase is the key's value plus `device`;
// passphraseSuffix is then not consulted.
class DeviceBoundManager : public DataManager<DeviceBoundManager, Progress> {
public:
    std::string device;
    std::string PassphraseSuffix() const override { return device; }
};

class DataManagerTest : public ::testing::Test {
protected:
    DataManagerTest() {
        // The values are pasted into the JSON unescaped, so the two constants must hold no quote
        // or backslash. The runtime already exists here, but SecretKeys reads the file in its own
        // constructor, so the file only has to be written before the first Get<SecretKeys>().
        WriteBytes(content / "secret_keys.json",
                   std::string(R"({"defaultPassphrase":")") + kDefaultPassphrase +
                       R"(","keys":[{"name":"progress","value":")" + kKeyValue + R"("}]})");
    }

    // Declaration order matters: the folders must exist before the runtime takes their paths, and
    // they are destroyed after it.
    engine::TemporaryFolder data;
    engine::TemporaryFolder content;
    engine::Runtime runtime{{.name = "game", .dataDir = data.Path(), .contentDir = content.Path()}};
    engine::Runtime::Scope scope{runtime};
    fs::path file = data / "progress.json";

    // Adds the manager, configures it and lets it start.
    template <class Manager = ProgressManager>
    Manager* StartManager(const SecretKey* key = nullptr, std::function<void(Manager&)> configure = {}) {
        // The fields are set between AddComponent and the tick because Start reads them; configure
        // runs last and can override the common values.
        auto* manager = engine::GameObject::Create("manager")->AddComponent<Manager>();
        manager->fileName = "progress.json";
        manager->encryptionKey = key;
        manager->data = MakeProgress(77);  // configured values, overwritten by the first load
        if (configure) configure(*manager);
        runtime.Tick(0.0f);
        return manager;
    }
    const SecretKey* Key() { return runtime.Get<SecretKeys>().Find("progress"); }
};

TEST_F(DataManagerTest, FirstStartWritesTheDefaultsThenLoadsThem) {
    auto* manager = StartManager();
    EXPECT_FALSE(manager->LoadFailed());
    EXPECT_EQ(manager->data, Progress());
    EXPECT_EQ(PassphraseCipher::Decrypt(ReadBytes(file), kDefaultPassphrase), engine::ToJson(Progress()));
    EXPECT_EQ(&ProgressManager::CurrentData(), &manager->data);
}

TEST_F(DataManagerTest, SavesAndLoadsWithTheKeyAndTheSuffix) {
    auto* manager = StartManager(Key());
    EXPECT_EQ(manager->Passphrase(), kKeyValue);
    ProgressManager::CurrentData().experience = 1200;
    manager->Save();
    EXPECT_EQ(SaveUtility::LoadRecord<Progress>(file, kKeyValue)->experience, 1200);
    manager->data.experience = 0;
    manager->Load();
    EXPECT_EQ(manager->data.experience, 1200);

    manager->passphraseSuffix = "-suffix";
    EXPECT_EQ(manager->Passphrase(), std::string(kKeyValue) + "-suffix");
    manager->encryptionKey = nullptr;
    EXPECT_EQ(manager->Passphrase(), kDefaultPassphrase) << "without a key no suffix is added";
}

// Both files of the first manager are enciphered with the key plus device-a. The second manager
// finds a main file, so it writes no defaults, fails on main and backup alike, and logs one error
// for the pair.
TEST_F(DataManagerTest, AFileBoundToAnotherDeviceLoadsAsAFailure) {
    auto* first = StartManager<DeviceBoundManager>(Key(), [](auto& m) { m.device = "device-a"; });
    first->data.experience = 5;
    first->Save();
    engine::DestroyImmediate(first->GetGameObject());

    engine::LogCapture log;
    auto* second = StartManager<DeviceBoundManager>(Key(), [](auto& m) { m.device = "device-b"; });
    EXPECT_TRUE(second->LoadFailed());
    EXPECT_EQ(second->data, Progress());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, file.string()), 1);
}

// Setup looks only at the main file. With none there it saves the defaults, and as there is no old
// main file to move, the backup with record 9 keeps its bytes.
TEST_F(DataManagerTest, OnlyABackupPresentWritesDefaultsAndLeavesTheBackup) {
    SaveUtility::SaveRecord(file, MakeProgress(9), kDefaultPassphrase);
    fs::rename(file, SaveUtility::BackupPath(file));
    const std::string backup = ReadBytes(SaveUtility::BackupPath(file));

    auto* manager = StartManager();
    EXPECT_FALSE(manager->LoadFailed());
    EXPECT_EQ(manager->data, Progress());
    EXPECT_EQ(SaveUtility::TryLoadFile<Progress>(file, kDefaultPassphrase), Progress());
    EXPECT_EQ(ReadBytes(SaveUtility::BackupPath(file)), backup);
}

// After two saves the main file holds record 2 and the backup record 1. The failed read is noted
// at Debug level, which is why no warning or error is counted.
TEST_F(DataManagerTest, ACorruptMainFileTakesTheBackupSilently) {
    SaveUtility::SaveRecord(file, MakeProgress(1), kDefaultPassphrase);
    SaveUtility::SaveRecord(file, MakeProgress(2), kDefaultPassphrase);
    WriteBytes(file, "corrupt");
    engine::LogCapture log;
    auto* manager = StartManager();
    EXPECT_FALSE(manager->LoadFailed());
    EXPECT_EQ(manager->data, MakeProgress(1));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
}

TEST_F(DataManagerTest, BothFilesCorruptGiveDefaultsInMemoryAndLeaveTheFiles) {
    WriteBytes(file, "corrupt main");
    WriteBytes(SaveUtility::BackupPath(file), "corrupt backup");
    engine::LogCapture log;
    auto* manager = StartManager(Key());
    EXPECT_TRUE(manager->LoadFailed());
    EXPECT_EQ(manager->data, Progress());
    EXPECT_EQ(ReadBytes(file), "corrupt main");
    EXPECT_EQ(ReadBytes(SaveUtility::BackupPath(file)), "corrupt backup");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, file.string()), 1);
    // The manager ran with the key, and its messages may name the file but not a passphrase.
    for (const auto& entry : log.Entries()) {
        EXPECT_THAT(entry.message, ::testing::Not(::testing::HasSubstr(kKeyValue)));
        EXPECT_THAT(entry.message, ::testing::Not(::testing::HasSubstr(kDefaultPassphrase)));
    }

    manager->Save();
    EXPECT_EQ(ReadBytes(SaveUtility::BackupPath(file)), "corrupt main")
        << "the next save moves it to the backup";
}

TEST_F(DataManagerTest, RevertSavesTheDefaults) {
    auto* manager = StartManager();
    manager->data = MakeProgress(3);
    manager->Save();
    // Revert goes through Save, so record 3 moves to the backup and can still be read there.
    manager->Revert();
    EXPECT_EQ(manager->data, Progress());
    EXPECT_EQ(SaveUtility::TryLoadFile<Progress>(file, kDefaultPassphrase), Progress());
    EXPECT_EQ(SaveUtility::TryLoadFile<Progress>(SaveUtility::BackupPath(file), kDefaultPassphrase),
              MakeProgress(3));
}

TEST_F(DataManagerTest, CurrentDataNeedsARegisteredManager) {
    EXPECT_THROW(ProgressManager::CurrentData(), std::logic_error);
}

TEST_F(DataManagerTest, TheKeysOfTheBuildAreReadFromTheContentFolder) {
    engine::Runtime shipped({.dataDir = data.Path(), .contentDir = VEXMOLD_CONTENT_DIR});
    EXPECT_FALSE(shipped.Get<SecretKeys>().DefaultPassphrase().empty());

    engine::LogCapture log;
    // The first Get builds SecretKeys, which logs the missing file; the second Get returns the
    // same object, hence a single error.
    engine::Runtime bare({.dataDir = data.Path(), .contentDir = data / "nowhere"});
    EXPECT_TRUE(bare.Get<SecretKeys>().DefaultPassphrase().empty());
    EXPECT_EQ(bare.Get<SecretKeys>().Find("progress"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "keys of the build"), 1);
}

}  // namespace
}  // namespace vexmold
