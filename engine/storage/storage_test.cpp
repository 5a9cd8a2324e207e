/*
 * Drives the data folder, the text-file functions and the preference store against real files,
 * each test in a fresh TemporaryFolder or under its own environment variables. Raw stream helpers
 * plant and inspect the bytes without going through the code under test. I/O errors are injected
 * through a SaveStepHook that throws just before a chosen step. Restarts are played by ending one
 * Runtime and building another on the same folder, while LogCapture counts the messages logged.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/save_step.h"
#include "engine/storage/text_file.h"
#include "engine/testing/temporary_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// when this returns.
void WriteRaw(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// A missing file reads as an empty string, because the iterators of an unopened stream are at
// their end at once.
std::string ReadRaw(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Sets or clears environment variables for one test and restores them afterwards.
class Environment {
public:
    void Set(const char* name, const char* value) {
        // Only the first call for a name records the old value; a second would otherwise save the
        // test's own value and restore that.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// The first usable source wins: the given path, VEXMOLD_DATA_DIR, XDG_DATA_HOME, then HOME. An
// empty text counts as absent and a relative XDG path is passed over, so that row ends under HOME.
// Only the last two sources get a folder name appended.
TEST(DataFolder, ResolvesByTheOrderOfItsSources) {
    const struct {
        const char* given;
        const char* own;
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"/given", "/own", "/xdg", "/given"},
        {"", "/own", "/xdg", "/own"},
        {"", nullptr, "/xdg", "/xdg/vexmold"},
        {"", "", "/xdg", "/xdg/vexmold"},
        {"", nullptr, "relative", "/home/player/.local/share/vexmold"},
        {"", nullptr, nullptr, "/home/player/.local/share/vexmold"},
    };
    for (const auto& c : cases) {
        // Built inside the loop, so each row's variables are restored before the next row sets its
        // own.
        Environment environment;
        environment.Set("HOME", "/home/player");
        environment.Set("VEXMOLD_DATA_DIR", c.own);
        environment.Set("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DataFolder::Resolve(c.given), fs::path(c.expected)) << c.expected;
    }
}

TEST(DataFolder, IsMadeForTheRuntime) {
    TemporaryFolder folder;
    Runtime runtime({.dataDir = folder / "a" / "b"});
    EXPECT_EQ(runtime.Get<DataFolder>().Path(), folder / "a" / "b");
    EXPECT_EQ(DataFolder::Of(runtime), folder / "a" / "b");
    EXPECT_TRUE(fs::is_directory(folder / "a" / "b"));
}

TEST(TextFile, ReadsWholeFilesUpToTheCap) {
    TemporaryFolder folder;
    std::string error;
    EXPECT_FALSE(ReadTextFile(folder / "missing", 100, &error));
    EXPECT_EQ(error, "no such file");
    EXPECT_FALSE(ReadTextFile(folder.Path(), 100, &error)) << "a folder is no text file";
    EXPECT_EQ(error, "not a regular file");
    // Opening a FIFO for reading waits for a writer: it must be refused without being opened.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(ReadTextFile(folder / "fifo", 100, &error));
    EXPECT_EQ(error, "not a regular file");

    WriteRaw(folder / "ten", "0123456789");
    EXPECT_EQ(ReadTextFile(folder / "ten", 10), "0123456789");
    // The ten bytes pass the reading loop, whose limit is 9 + 3 to leave room for a byte-order
    // mark; the check after the mark is stripped refuses them.
    EXPECT_FALSE(ReadTextFile(folder / "ten", 9, &error));
    EXPECT_THAT(error, ::testing::HasSubstr("longer than 9"));

    WriteRaw(folder / "marked", "\xEF\xBB\xBF{}");
    EXPECT_EQ(ReadTextFile(folder / "marked", 2), "{}") << "the byte-order mark goes and does not count";

    const std::string big(200000, 'x');
    WriteRaw(folder / "big", big);
    EXPECT_EQ(ReadTextFile(folder / "big", big.size()), big);
}

TEST(TextFile, ReplaceKeepsTheOldMainAsTheBackup) {
    TemporaryFolder folder;
    const fs::path main = folder / "record", temporary = folder / "record.tmp",
                   backup = folder / "record.bak";

    WriteTextFileDurably(temporary, "first");
    ReplaceWithBackup(temporary, main, backup);
    EXPECT_EQ(ReadRaw(main), "first");
    EXPECT_FALSE(fs::exists(backup)) << "no main file before: nothing to back up";

    // A hard link cannot be made over an existing name, so the replace has to remove this leftover
    // first, or this save would go without a backup.
    WriteRaw(backup.string() + ".new", "stale staging link of an interrupted save");
    WriteTextFileDurably(temporary, "second");
    ReplaceWithBackup(temporary, main, backup);
    WriteTextFileDurably(temporary, "third");
    ReplaceWithBackup(temporary, main, backup);
    EXPECT_EQ(ReadRaw(main), "third");
    EXPECT_EQ(ReadRaw(backup), "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2)
        << "only the main file and the backup remain";
}

TEST(TextFile, AnIoErrorDuringTheReplaceFallsBackToOneRename) {
    // Each step is failed in turn; RenameMainFallback is a separate step, so the same hook lets
    // the fall-back rename through.
    for (const SaveStep failing : {SaveStep::LinkBackup, SaveStep::RenameBackup, SaveStep::RenameMain}) {
        TemporaryFolder folder;
        const fs::path main = folder / "record", temporary = folder / "record.tmp",
                       backup = folder / "record.bak";
        WriteRaw(main, "old");
        WriteRaw(backup, "older");
        SaveStepHook hook{[failing](SaveStep step) {
            if (step == failing) throw std::system_error(EIO, std::generic_category(), "injected");
        }};
        LogCapture log;
        WriteTextFileDurably(temporary, "new", &hook);
        ReplaceWithBackup(temporary, main, backup, &hook);
        EXPECT_EQ(ReadRaw(main), "new");
        EXPECT_FALSE(fs::exists(temporary));
        EXPECT_FALSE(fs::exists(backup.string() + ".new"));
        EXPECT_EQ(log.Count(LogLevel::Warning, "without one"), 1);
        // By the time RenameMain fails, the old main has already been renamed over the backup,
        // which then holds "old"; the two earlier failures come before that rename.
        if (failing != SaveStep::RenameMain) {
            EXPECT_EQ(ReadRaw(backup), "older") << "the backup is not touched";
        }
    }
}

TEST(TextFile, AFailedFallbackReachesTheCallerAndKeepsTheOldMain) {
    TemporaryFolder folder;
    const fs::path main = folder / "record", temporary = folder / "record.tmp",
                   backup = folder / "record.bak";
    WriteRaw(main, "old");
    // The first throw sends the replace into its fall-back; the second comes from inside that
    // handler and so leaves the function. Neither rename over the main file has run by then.
    SaveStepHook hook{[](SaveStep step) {
        if (step == SaveStep::LinkBackup || step == SaveStep::RenameMainFallback) {
            throw std::system_error(EIO, std::generic_category(), "injected");
        }
    }};
    WriteTextFileDurably(temporary, "new", &hook);
    EXPECT_THROW(ReplaceWithBackup(temporary, main, backup, &hook), std::system_error);
    EXPECT_EQ(ReadRaw(main), "old");
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    // Lives as long as the test, so it outlasts every Runtime made in the body and lets a second
    // one find the first one's files.
    TemporaryFolder folder;
    RuntimeOptions Options() const { return {.name = "prefs", .dataDir = folder.Path()}; }
};

TEST_F(PreferenceStoreTest, ValuesSurviveARestart) {
    {
        Runtime runtime(Options());
        auto& store = runtime.Get<PreferenceStore>();
        store.SetInt("level", 12);
        store.SetFloat("volume", 0.1f);
        store.SetString("name", "Grüße");
        store.SetString("gone", "x");
        store.DeleteKey("gone");
    }
    Runtime runtime(Options());
    auto& store = runtime.Get<PreferenceStore>();
    EXPECT_EQ(store.GetInt("level"), 12);
    EXPECT_EQ(store.GetFloat("volume"), 0.1f);
    EXPECT_EQ(store.GetString("name"), "Grüße");
    EXPECT_FALSE(store.HasKey("gone"));
    // Pins the exact layout: one array for each kind, no trace of the deleted key, and 0.1 written
    // short rather than as 0.1f widened to a double, 0.10000000149.
    EXPECT_EQ(ReadRaw(store.File()),
              R"({"ints":[{"key":"level","value":12}],"floats":[{"key":"volume","value":0.1}],)"
              R"("texts":[{"key":"name","value":"Grüße"}]})");
}

TEST_F(PreferenceStoreTest, AKeyHoldsOneKindAtATime) {
    Runtime runtime(Options());
    auto& store = runtime.Get<PreferenceStore>();
    store.SetInt("k", 3);
    EXPECT_EQ(store.GetFloat("k", 9.0f), 9.0f);
    EXPECT_EQ(store.GetString("k", "d"), "d");
    store.SetString("k", "text");
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "text");
    EXPECT_EQ(store.GetInt("missing", 5), 5);
}

TEST_F(PreferenceStoreTest, RefusesValuesThatCouldNotBeStored) {
    Runtime runtime(Options());
    auto& store = runtime.Get<PreferenceStore>();
    LogCapture log;
    store.SetFloat("f", std::nanf(""));
    // The byte 0xff occurs nowhere in UTF-8, nor does the 0xfe used as a key below, so both the
    // text check and the key check are hit.
    store.SetString("t", "\xff");
    store.SetInt("\xfe", 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_FALSE(store.HasKey("f"));
    EXPECT_FALSE(store.HasKey("t"));
}

TEST_F(PreferenceStoreTest, SavedWhenTheGamePausesOrQuits) {
    Runtime runtime(Options());
    auto& store = runtime.Get<PreferenceStore>();
    store.SetInt("a", 1);
    EXPECT_FALSE(fs::exists(store.File()));
    runtime.SetApplicationPause(true);
    EXPECT_THAT(ReadRaw(store.File()), ::testing::HasSubstr(R"("a")"));
    // Set after the first write, so finding it later proves that Quit() writes again while the
    // runtime is still alive.
    store.SetInt("b", 2);
    runtime.Quit();
    EXPECT_THAT(ReadRaw(store.File()), ::testing::HasSubstr(R"("b")"));
}

TEST_F(PreferenceStoreTest, AnUnreadableFileFallsBackToTheBackupOrStartsEmpty) {
    {
        Runtime runtime(Options());
        runtime.Get<PreferenceStore>().SetInt("a", 1);
        runtime.Get<PreferenceStore>().Save();
        // Not saved by hand: the runtime's end writes it, which moves the file with 1 to the
        // backup and puts 2 in the main file.
        runtime.Get<PreferenceStore>().SetInt("a", 2);
    }
    const fs::path file = folder / std::string(PreferenceStore::kFileName);
    WriteRaw(file, "{broken");
    {
        LogCapture log;
        Runtime runtime(Options());
        EXPECT_EQ(runtime.Get<PreferenceStore>().GetInt("a"), 1) << "the backup holds the first save";
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
    WriteRaw(file, "{broken");
    // Well-formed JSON, but the int is given as the text "1"; it is refused instead of converted,
    // so neither file can be used.
    WriteRaw(file.string() + ".bak", R"({"ints":[{"key":"a","value":"1"}]})");
    LogCapture log;
    Runtime runtime(Options());
    EXPECT_FALSE(runtime.Get<PreferenceStore>().HasKey("a"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "empty preferences"), 1);
}

}  // namespace
}  // namespace engine
