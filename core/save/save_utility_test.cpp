/*
 * Checks the save protocol on real files in a temporary folder, from the format on disk to saves
 * that fail halfway. The number given to MakeProgress shows which save a file came from: after
 * saving 1 and then 2, the main file holds 2 and the backup 1. Failures are made by overwriting
 * files, by a record that cannot be serialised or by throwing from the save-step hook. TryLoadFile
 * looks at one file alone, while LoadRecord also tries the backup.
 */
#include "core/save/save_utility.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/cipher/passphrase_cipher.h"
#include "core/save/save_test_records.h"
#include "engine/crypto/base64.h"
#include "engine/storage/save_step.h"
#include "engine/testing/temporary_folder.h"

namespace vexmold {
namespace {

namespace fs = std::filesystem;
using testing::MakeProgress;
using testing::Progress;
using testing::ReadBytes;
using testing::WriteBytes;

class SaveUtilityTest : public ::testing::Test {
protected:
    engine::TemporaryFolder folder;
    engine::SaveStepHook hook;
    fs::path path = folder / "progress.json";
    fs::path backup = SaveUtility::BackupPath(path);
    fs::path temporary = SaveUtility::TemporaryPath(path);

    // Takes effect only for saves that are given &hook; nullptr clears the callback.
    void FailAt(std::function<void(engine::SaveStep)> beforeStep) { hook.beforeStep = std::move(beforeStep); }
};

TEST_F(SaveUtilityTest, AnEmptyPassphraseWritesPlainJson) {
    SaveUtility::SaveRecord(path, MakeProgress(5), "");
    // The field order follows ENGINE_JSON_FIELDS, and the float 0.8f is written as 0.8 rather than
    // with the digits of its widened value.
    EXPECT_EQ(ReadBytes(path), R"({"experience":5,"unlocked":["tail-5"],"volume":0.8})");
    EXPECT_EQ(SaveUtility::LoadRecord<Progress>(path, ""), MakeProgress(5));
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(SaveUtilityTest, APassphraseWritesOneLineOfBase64DifferentOnEverySave) {
    SaveUtility::SaveRecord(path, MakeProgress(5), "secret");
    const std::string first = ReadBytes(path);
    SaveUtility::SaveRecord(path, MakeProgress(5), "secret");
    const std::string second = ReadBytes(path);
    EXPECT_NE(first, second);
    EXPECT_TRUE(engine::Base64Decode(second)) << "canonical Base64, no line breaks";
    EXPECT_EQ(PassphraseCipher::Decrypt(second, "secret"), engine::ToJson(MakeProgress(5)));
    EXPECT_EQ(SaveUtility::LoadRecord<Progress>(path, "secret"), MakeProgress(5));
}

TEST_F(SaveUtilityTest, APlainFileIsUnreadableWithAPassphraseAndTheReverse) {
    SaveUtility::SaveRecord(path, MakeProgress(1), "");
    EXPECT_FALSE(SaveUtility::TryLoadFile<Progress>(path, "secret"));
    EXPECT_FALSE(SaveUtility::LoadRecord<Progress>(path, "secret")) << "the file exists: no defaults";
    SaveUtility::SaveRecord(path, MakeProgress(2), "secret");
    EXPECT_FALSE(SaveUtility::TryLoadFile<Progress>(path, "other"));
    EXPECT_FALSE(SaveUtility::TryLoadFile<Progress>(path, ""));
}

TEST_F(SaveUtilityTest, NoFilesGiveADefaultRecord) {
    EXPECT_FALSE(SaveUtility::TryLoadFile<Progress>(path, ""));
    const auto record = SaveUtility::LoadRecord<Progress>(path, "secret");
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, Progress());
}

TEST_F(SaveUtilityTest, TheBackupHoldsExactlyThePreviousSave) {
    SaveUtility::SaveRecord(path, MakeProgress(1), "secret");
    const std::string first = ReadBytes(path);
    SaveUtility::SaveRecord(path, MakeProgress(2), "secret");
    EXPECT_EQ(ReadBytes(backup), first);
    const std::string second = ReadBytes(path);
    // The third save drops record 1: only one earlier save is kept.
    SaveUtility::SaveRecord(path, MakeProgress(3), "secret");
    EXPECT_EQ(ReadBytes(backup), second);
}

TEST_F(SaveUtilityTest, ACorruptMainFileFallsBackToTheBackup) {
    SaveUtility::SaveRecord(path, MakeProgress(1), "secret");
    SaveUtility::SaveRecord(path, MakeProgress(2), "secret");
    // The last entry is a real enciphered file cut to 100 characters, taken before the loop
    // overwrites the main file. Loading writes nothing, so the backup keeps record 1 through all
    // the rounds.
    const std::vector<std::string> corrupted = {"", "garbage", "QUJD", ReadBytes(path).substr(0, 100)};
    for (const std::string& corrupt : corrupted) {
        WriteBytes(path, corrupt);
        EXPECT_EQ(SaveUtility::LoadRecord<Progress>(path, "secret"), MakeProgress(1)) << corrupt;
    }
    WriteBytes(backup, "{also corrupt");
    EXPECT_FALSE(SaveUtility::LoadRecord<Progress>(path, "secret"));
    fs::remove(path);
    EXPECT_FALSE(SaveUtility::LoadRecord<Progress>(path, "secret"))
        << "a lone unreadable backup is no default";
}

TEST_F(SaveUtilityTest, AnIoErrorDuringTheReplaceStillLeavesTheNewRecordAsMain) {
    SaveUtility::SaveRecord(path, MakeProgress(1), "secret");
    SaveUtility::SaveRecord(path, MakeProgress(2), "secret");
    const std::string previousBackup = ReadBytes(backup);
    // A system_error here is an I/O failure that the replace recovers from. Record 3 still becomes
    // the main file, but the backup step is lost, so the backup stays at record 1 and record 2 is
    // in neither file.
    FailAt([](engine::SaveStep step) {
        if (step == engine::SaveStep::LinkBackup)
            throw std::system_error(EIO, std::generic_category(), "injected");
    });
    SaveUtility::SaveRecord(path, MakeProgress(3), "secret", &hook);
    EXPECT_EQ(SaveUtility::TryLoadFile<Progress>(path, "secret"), MakeProgress(3));
    EXPECT_EQ(ReadBytes(backup), previousBackup);
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(SaveUtilityTest, ARecordThatCannotBeWrittenLeavesTheFilesAlone) {
    SaveUtility::SaveRecord(path, MakeProgress(1), "");
    Progress broken = MakeProgress(2);
    // JSON has no NaN, so ToJson throws before SaveText is entered; that is why neither a
    // temporary file nor a backup appears.
    broken.volume = std::nanf("");
    EXPECT_THROW(SaveUtility::SaveRecord(path, broken, ""), engine::JsonError);
    EXPECT_EQ(SaveUtility::LoadRecord<Progress>(path, ""), MakeProgress(1));
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_FALSE(fs::exists(backup));
}

// A save stopped at any of its steps, as by a crash, leaves a readable main file with the old or
// the new record, and the next save goes through.
TEST_F(SaveUtilityTest, ASaveInterruptedAtAnyStepLeavesAReadableRecord) {
    // Not derived from std::exception, so a handler for std::exception does not take it, unlike
    // the system_error injected in the test of I/O errors.
    struct Crash {};
    using engine::SaveStep;
    // The hook throws before the named step runs. A stop at RenameMain therefore leaves the old
    // main file, and only SyncFolder, which follows it, finds the new record in place.
    const struct {
        SaveStep step;
        bool newRecordInPlace;
    } cases[] = {
        {SaveStep::OpenTemporary, false},  {SaveStep::WriteTemporary, false},
        {SaveStep::FlushTemporary, false}, {SaveStep::LinkBackup, false},
        {SaveStep::RenameBackup, false},   {SaveStep::RenameMain, false},
        {SaveStep::SyncFolder, true},
    };
    for (const std::string passphrase : {"", "secret"}) {
        for (const auto& c : cases) {
            const int at = static_cast<int>(c.step);
            fs::remove(path);
            fs::remove(backup);
            fs::remove(temporary);
            FailAt(nullptr);
            SaveUtility::SaveRecord(path, MakeProgress(0), passphrase);
            // The two saves give a main file with record 1 and a backup with record 0, so the
            // stopped save has both to handle.
            SaveUtility::SaveRecord(path, MakeProgress(1), passphrase);

            FailAt([&](SaveStep step) {
                if (step == c.step) throw Crash{};
            });
            EXPECT_THROW(SaveUtility::SaveRecord(path, MakeProgress(2), passphrase, &hook), Crash) << at;
            FailAt(nullptr);
            const auto main = SaveUtility::TryLoadFile<Progress>(path, passphrase);
            ASSERT_TRUE(main) << "step " << at << ": the main file itself is readable";
            EXPECT_EQ(*main, MakeProgress(c.newRecordInPlace ? 2 : 1)) << at;

            // The next save must clear up after the stopped one: the backup becomes whichever
            // record survived, 1 or 2, and no leftover file remains.
            SaveUtility::SaveRecord(path, MakeProgress(3), passphrase);
            EXPECT_EQ(SaveUtility::TryLoadFile<Progress>(path, passphrase), MakeProgress(3)) << at;
            EXPECT_EQ(SaveUtility::TryLoadFile<Progress>(backup, passphrase), *main) << at;
            EXPECT_FALSE(fs::exists(temporary)) << at;
            EXPECT_FALSE(fs::exists(backup.string() + ".new")) << at;
        }
    }
}

}  // namespace
}  // namespace vexmold
