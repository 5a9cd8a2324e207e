// Localised lookup and composite formatting.
#include "engine/text/localization.h"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/text/composite_format.h"

namespace engine {
namespace {

// The cases share one argument list, so an index in a format picks from 3, 10, 1234.5, -1234567.0,
// -7, 0.1f, true and "name", counted from 0; {1}{0}{1} thus joins 10, 3 and 10.
TEST(CompositeFormatTest, Placeholders) {
    struct Case {
        const char* format;
        const char* expected;
    };
    // A positive width pads on the left and a negative one on the right. 1234.5 under N0 must give
    // 1,234, so an exact half does not round up here, and D2 counts digits without the sign, so -7
    // becomes -07.
    const Case cases[] = {
        {"{0} of {1}", "3 of 10"},
        {"{1}{0}{1}", "10310"},
        {"{{literal}} {0}", "{literal} 3"},
        {"[{0,4}] [{0,-4}]", "[   3] [3   ]"},
        {"{2:F2} {2:N0} {3:N1}", "1234.50 1,234 -1,234,567.0"},
        {"{0:D3} {4:D2}", "003 -07"},
        {"{5} {6}", "0.1 True"},
        {"{7:F2}", "name"},  // a text ignores number formats
        {"{0:Q}", "3"},      // an unknown format gives the own text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatComposite(c.format, {3, 10, 1234.5, -1234567.0, -7, 0.1f, true, "name"}), c.expected)
            << c.format;
    }
}

TEST(CompositeFormatTest, BadFormatTextsNeverThrow) {
    struct Case {
        const char* format;
        const char* expected;
    };
    // What cannot be read as a placeholder stays as written, while valid placeholders after it are
    // still filled: "{ {0}" gives "{ a".
    const Case cases[] = {
        {"{0", "{0"},         {"{1} {0}", "{1} a"}, {"{x}", "{x}"},         {"a } b", "a } b"},
        {"{-1}", "{-1}"},     {"{}", "{}"},         {"{0,x}", "{0,x}"},     {"{0,999999999}", "{0,999999999}"},
        {"{ {0}", "{ a"},     {"{0:F999}", "a"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Declared outside the macro so that the text can still be compared after the no-throw
        // check.
        std::string result;
        EXPECT_NO_THROW(result = FormatComposite(c.format, {"a"})) << c.format;
        EXPECT_EQ(result, c.expected) << c.format;
    }
    // A new capture, so that the count covers this one call: an index with no argument must log
    // exactly one warning.
    LogCapture log;
    FormatComposite("{5}", {});
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep test processes that run side by side out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() /
                 ("vexmold-strings-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder / "game");
        Write("game/en.json", R"({"hello": "Hello {0}", "only.en": "English", "number": 5})");
        Write("game/de.json", R"({"hello": "Hallo {0}"})");
        // Cut off after the colon, so that parsing this table fails.
        Write("game/fr.json", R"({"hello": )");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // The temporary stream closes at the end of the statement, so the text is on file before a
    // lookup reads it. The parent folder must already exist.
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    std::filesystem::path folder;
};

TEST_F(LocalizationTest, CurrentLanguageThenFallbackThenMissingText) {
    Localization strings(folder);
    EXPECT_EQ(strings.GetString("game", "hello"), "Hello {0}");
    strings.SetLanguage("de");
    EXPECT_EQ(strings.GetString("game", "hello"), "Hallo {0}");
    EXPECT_EQ(strings.GetString("game", "only.en"), "English");
    EXPECT_EQ(strings.GetString("game", "nope"), Localization::MissingEntryText("game", "nope"));
    EXPECT_FALSE(strings.HasEntry("game", "nope"));
    EXPECT_FALSE(strings.HasEntry("game", "number"));  // not a text
    EXPECT_TRUE(strings.HasEntry("game", "only.en"));
    EXPECT_FALSE(strings.HasEntry("../game", "hello"));
}

TEST_F(LocalizationTest, AMalformedTableCountsAsEmpty) {
    LogCapture log;
    Localization strings(folder);
    strings.SetLanguage("fr");
    EXPECT_EQ(strings.GetString("game", "hello"), "Hello {0}");
    // The lookup tries the broken French table first and then the English one; only the former may
    // log an error.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(LocalizationContentTest, TheRuntimeReadsTheShippedTables) {
    RuntimeOptions options;
    options.contentDir = VEXMOLD_CONTENT_DIR;
    Runtime runtime(options);
    // Makes this runtime the one that Localization::Current() finds; declared after the runtime,
    // it ends before it.
    Runtime::Scope scope(runtime);
    EXPECT_TRUE(Localization::Current().HasEntry("game", "text.too_long.title"));
}

}  // namespace
}  // namespace engine
