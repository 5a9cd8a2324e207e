/*
 * Runs the sanitizer against a counting filter and a recording notifier, both installed in the
 * runtime, so that a test can read the result, the notices and the filter calls side by side. The
 * fixture serves the tests of cleaning, refusal and two runtimes. The last two tests build their
 * own runtime, one to use the real filter and one to leave the notifier out.
 */
#include "core/text/text_sanitizer.h"

#include <gtest/gtest.h>

#include "core/notice/notifier.h"
#include "core/text/text_utility.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/text/profanity_filter.h"

namespace vexmold {
namespace {

// Counts the calls so a test can see that none was made.
class CountingFilter final : public engine::IProfanityFilter {
public:
    bool Contains(std::string_view text, engine::ProfanitySources) override {
        ++calls;
        return text.find("heck") != std::string_view::npos;
    }
    // The words come back in the fixed order heck, darn, and each at most once, whatever their
    // order in the text.
    std::vector<std::string> ListAll(std::string_view text, engine::ProfanitySources sources) override {
        ++calls;
        lastSources = sources;
        std::vector<std::string> words;
        if (text.find("heck") != std::string_view::npos) words.push_back("heck");
        if (text.find("darn") != std::string_view::npos) words.push_back("darn");
        return words;
    }
    std::string ReplaceAll(std::string_view text, char, engine::ProfanitySources) override {
        ++calls;
        return std::string(text);
    }
    int calls = 0;
    // Starts at a value other than All, so finding All later proves that a call passed it.
    engine::ProfanitySources lastSources = engine::ProfanitySources::Enabled;
};

// Stands where the interface's information dialog would, with every notice it was given.
class ShownNotices final : public INotifier {
public:
    struct Shown {
        std::string title;
        std::string message;
    };
    void Inform(const std::string& title, const std::string& message) override {
        shown.push_back({title, message});
    }
    std::vector<Shown> shown;

    // Returns the very object it installs, so the test reads the list that the runtime's notices
    // are added to.
    static std::shared_ptr<ShownNotices> In(engine::Runtime& runtime) {
        auto notices = std::make_shared<ShownNotices>();
        INotifier::Set(runtime, notices);
        return notices;
    }
};

class TextSanitizerTest : public ::testing::Test {
protected:
    // The filter is declared after the runtime but is already built here, because all member
    // initialisers run before the constructor body.
    TextSanitizerTest() : runtime(Options()), scope(runtime) {
        engine::IProfanityFilter::Set(runtime, filter);
    }
    static engine::RuntimeOptions Options() {
        engine::RuntimeOptions options;
        // The content supplies the string table from which the expected notice texts come.
        options.contentDir = VEXMOLD_CONTENT_DIR;
        return options;
    }

    // The order of these members matters: scope and notices are built from the runtime, so it must
    // come first, and it is destroyed after them.
    engine::Runtime runtime;
    engine::Runtime::Scope scope;
    std::shared_ptr<CountingFilter> filter = std::make_shared<CountingFilter>();
    std::shared_ptr<ShownNotices> notices = ShownNotices::In(runtime);
};

TEST_F(TextSanitizerTest, StripsTrimsAndChecksTheLength) {
    struct Case {
        const char* text;
        int maxLength;
        bool ok;
        const char* result;
        bool dialog;
    };
    // The last row is five bytes of UTF-8 but three UTF-16 units, so it just fits the limit of 3;
    // counting bytes would refuse it.
    const Case cases[] = {
        {"  Rex  ", 10, true, "Rex", false},
        {"   \t ", 10, false, "", false},                   // white space only: silent
        {"<b></b>\x01\xE2\x80\x8B", 10, false, "", false},  // only ignored characters: silent
        {"<b>Rex</b>", 3, true, "Rex", false},              // exactly the limit after stripping
        {"Rexy", 3, false, "", true},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 3, false, "", true},  // two pictographs are four units
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 4, true, "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", false},
        {"\xC3\xA9t\xC3\xA9", 3, true, "\xC3\xA9t\xC3\xA9", false},
    };
    for (const Case& c : cases) {
        // The rows share one fixture, so notices from the row before must go before this row's are
        // counted.
        notices->shown.clear();
        // A value left over from earlier use must not survive a refusal.
        std::string result = "stale";
        EXPECT_EQ(TextSanitizer::TrySanitize(runtime, c.text, c.maxLength, false, result), c.ok) << c.text;
        EXPECT_EQ(result, c.result) << c.text;
        EXPECT_EQ(notices->shown.size(), c.dialog ? 1u : 0u) << c.text;
    }
    EXPECT_EQ(filter->calls, 0) << "no profanity check was asked for";
}

TEST_F(TextSanitizerTest, TheLengthNoticeNamesTheLimit) {
    std::string result;
    // The text has 12 characters against a limit of 5. The profanity check is asked for, so the
    // zero calls below come from the order of the checks.
    EXPECT_FALSE(TextSanitizer::TrySanitize(runtime, "far too long", 5, true, result));
    // An ASSERT, because the lines below index the first notice and must not run on an empty list.
    ASSERT_EQ(notices->shown.size(), 1u);
    EXPECT_EQ(notices->shown[0].title, "Too long");
    EXPECT_EQ(notices->shown[0].message, "Please use at most 5 characters.");
    EXPECT_EQ(filter->calls, 0) << "the length fails before the filter is asked";
}

TEST_F(TextSanitizerTest, ProfanityAsksEverySourceAndListsTheWords) {
    std::string result;
    EXPECT_TRUE(TextSanitizer::TrySanitize(runtime, "nice name", 20, true, result));
    EXPECT_EQ(result, "nice name");
    EXPECT_TRUE(notices->shown.empty());

    EXPECT_FALSE(TextSanitizer::TrySanitize(runtime, "heck darn", 20, true, result));
    EXPECT_EQ(result, "");
    EXPECT_EQ(filter->lastSources, engine::ProfanitySources::All);
    ASSERT_EQ(notices->shown.size(), 1u);
    EXPECT_EQ(notices->shown[0].title, "Not allowed");
    // Two words are joined by the final separator alone, without a comma.
    EXPECT_EQ(notices->shown[0].message, "Please do not use heck and darn.");
}

// A host and its clients share a process: the text is checked and answered in the runtime it was
// typed in, not in the one that happens to be current.
TEST_F(TextSanitizerTest, TheTypingRuntimeFiltersAndNotifiesWhicheverIsCurrent) {
    engine::Runtime other;  // no content: none of the notice texts in its string table
    engine::Runtime::Scope otherScope(other);
    const auto otherFilter = std::make_shared<CountingFilter>();
    engine::IProfanityFilter::Set(other, otherFilter);
    const auto otherNotices = ShownNotices::In(other);
    std::string result;
    // The runtime passed in is the fixture's while the other one is current, so a lookup through
    // the current runtime would reach the wrong filter and notifier.
    EXPECT_FALSE(TextSanitizer::TrySanitize(runtime, "heck no", 20, true, result));
    EXPECT_EQ(filter->calls, 1);
    EXPECT_EQ(otherFilter->calls, 0);
    ASSERT_EQ(notices->shown.size(), 1u);
    EXPECT_EQ(notices->shown[0].title, "Not allowed");
    EXPECT_EQ(notices->shown[0].message, "Please do not use heck.");
    // Repeats the check for the length notice, which takes another path; the count goes from one
    // to two.
    EXPECT_FALSE(TextSanitizer::TrySanitize(runtime, "far too long", 5, false, result));
    EXPECT_EQ(notices->shown.size(), 2u);
    EXPECT_TRUE(otherNotices->shown.empty());
}

TEST(TextSanitizerRealFilterTest, TheShippedWordListsAreUsed) {
    engine::RuntimeOptions options;
    options.contentDir = VEXMOLD_CONTENT_DIR;
    engine::Runtime runtime(options);
    engine::Runtime::Scope scope(runtime);
    const auto notices = ShownNotices::In(runtime);
    std::string result;
    EXPECT_FALSE(TextSanitizer::TrySanitize(runtime, "Shit Happens", 30, true, result));
    // Shares its first letters with the refused word above but must pass; the single notice
    // counted below belongs to that refusal.
    EXPECT_TRUE(TextSanitizer::TrySanitize(runtime, "Shiitake", 30, true, result));
    EXPECT_EQ(notices->shown.size(), 1u);
}

TEST(TextSanitizerWithoutDialogTest, TheMessageIsLoggedWhenNothingShowsIt) {
    engine::RuntimeOptions options;
    options.contentDir = VEXMOLD_CONTENT_DIR;
    engine::Runtime runtime(options);
    engine::Runtime::Scope scope(runtime);
    // Must exist before the call so that it catches the warning; no notifier has been installed in
    // this runtime.
    engine::LogCapture log;
    std::string result;
    EXPECT_FALSE(TextSanitizer::TrySanitize(runtime, "far too long", 3, false, result));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Please use at most 3 characters."), 1);
}

}  // namespace
}  // namespace vexmold
