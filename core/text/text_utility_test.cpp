/*
 * Checks the text helpers by comparing exact strings: stripping, wrapping, colouring, joining,
 * number formatting, version parsing and localisation. The first three tests call static functions
 * and build no runtime; only the localisation test needs one, with the content directory set,
 * because its messages come from there.
 */
#include "core/text/text_utility.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/text/localization.h"

namespace vexmold {
namespace {

TEST(TextUtilityTest, StripsAndCollapses) {
    // Both tags, the control byte and the three-byte character after it vanish, while the text
    // between the tags stays.
    EXPECT_EQ(TextUtility::StripIgnored("<color=red>Re</color>x\x07\xE2\x80\xAE"), "Rex");
    // The part from < to > looks like a tag by its brackets alone, yet it must survive.
    EXPECT_EQ(TextUtility::StripIgnored("I <3 you > them"), "I <3 you > them");
    EXPECT_EQ(TextUtility::StripRejected("Rex\xF0\x9F\x98\x80!"), "Rex!");
    // A two-byte letter is kept, unlike the four-byte character above. The x also ends the hex
    // escape; a hex digit there would be read as part of it.
    EXPECT_EQ(TextUtility::StripRejected("R\xC3\xA9x"), "R\xC3\xA9x");
    EXPECT_EQ(TextUtility::CollapsePattern("a\r\n\tb   c \n d"), "a b c d");
    // Marks already in the text are removed in either letter case, so they cannot close the added
    // pair early.
    EXPECT_EQ(TextUtility::WrapMatched("x</NoParse>y<noparse>"), "<noparse>xy</noparse>");
    EXPECT_EQ(TextUtility::Wrap("<b>"), "<noparse><b></noparse>");
}

TEST(TextUtilityTest, ColouriseJoinAndValues) {
    EXPECT_EQ(TextUtility::Colourise("hi", {1.0f, 0.3f, 0.0f, 1.0f}), "<color=#FF4C00>hi</color>");
    // Channels are clamped first, so 2 gives FF and -1 gives 00. The half cases go to the even
    // number: 0.5 * 255 = 127.5 gives 128 (80), and 0.3 * 255 = 76.5 above gives 76 (4C).
    EXPECT_EQ(TextUtility::Colourise("hi", {2.0f, -1.0f, 0.5f, 1.0f}), "<color=#FF0080>hi</color>");
    EXPECT_EQ(TextUtility::JoinList({}), TextUtility::kEmptyList);
    EXPECT_EQ(TextUtility::JoinList({"a"}), "a");
    EXPECT_EQ(TextUtility::JoinList({"a", "b"}), "a and b");
    EXPECT_EQ(TextUtility::JoinList({"a", "b", "c"}), "a, b and c");
    EXPECT_EQ(TextUtility::FormatValue(1234567, false), "1234567");
    EXPECT_EQ(TextUtility::FormatValue(1234567, true), "1,234,567");
    EXPECT_EQ(TextUtility::FormatValue(0.1f, false), "0.1");
    // Grouping also rounds a float to a whole number, so 2500.6 becomes 2501 before the comma is
    // set.
    EXPECT_EQ(TextUtility::FormatValue(2500.6f, true), "2,501");
}

TEST(TextUtilityTest, ParseVersion) {
    struct Case {
        const char* text;
        Version expected;
        bool warns;
    };
    // Two to four parts are accepted, with a leading v, outer spaces or a suffix after a dash. The
    // rest fall back to the default with one warning, including a part too large for an int.
    const Case cases[] = {
        {"1.2", {1, 2, -1, -1}, false},        {"v1.2.3", {1, 2, 3, -1}, false},
        {"1.2.3.4-beta", {1, 2, 3, 4}, false}, {" 10.0.1 ", {10, 0, 1, -1}, false},
        {"1", TextUtility::kDefaultVersion, true},         {"1.2.3.4.5", TextUtility::kDefaultVersion, true},
        {"1..2", TextUtility::kDefaultVersion, true},      {"1.-2", TextUtility::kDefaultVersion, true},
        {"", TextUtility::kDefaultVersion, true},          {"1.99999999999", TextUtility::kDefaultVersion, true},
        {"one.two", TextUtility::kDefaultVersion, true},
    };
    for (const Case& c : cases) {
        // Made anew in each pass, so a case counts only its own warnings.
        engine::LogCapture log;
        EXPECT_EQ(TextUtility::ParseVersion(c.text), c.expected) << c.text;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warns ? 1 : 0) << c.text;
    }
    // The missing build is -1, which is less than the written 0.
    EXPECT_LT(TextUtility::ParseVersion("1.2"), TextUtility::ParseVersion("1.2.0"));
    // Parts compare as numbers, 9 before 10; as text the order would be reversed.
    EXPECT_LT(TextUtility::ParseVersion("1.9.9"), TextUtility::ParseVersion("1.10"));
}

TEST(TextUtilityTest, LocalizeFormatsAndHasEntryTellsMissingKeys) {
    engine::RuntimeOptions options;
    options.contentDir = VEXMOLD_CONTENT_DIR;
    engine::Runtime runtime(options);
    engine::Runtime::Scope scope(runtime);
    EXPECT_EQ(TextUtility::Localize("text.too_long.message", {12}), "Please use at most 12 characters.");
    EXPECT_TRUE(TextUtility::HasEntry("text.too_long.message"));
    EXPECT_FALSE(TextUtility::HasEntry("no.such.key"));
    // A missing key still yields a non-failing placeholder text, so callers need HasEntry to tell
    // the two apart.
    EXPECT_EQ(TextUtility::Localize("no.such.key"),
              engine::Localization::MissingEntryText(TextUtility::kStringTable, "no.such.key"));
}

}  // namespace
}  // namespace vexmold
