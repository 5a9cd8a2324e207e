// UTF conversions, patterns and the profanity filter.
#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/text/pattern.h"
#include "engine/text/profanity_filter.h"
#include "engine/text/utf.h"

namespace engine {
namespace {

TEST(UtfTest, LengthsCountUtf16CodeUnits) {
    struct Case {
        const char* text;
        std::size_t units;
    };
    // Two and three UTF-8 bytes can make one unit, but the four-byte character needs a surrogate
    // pair and counts 2. The stray \xFF becomes one U+FFFD, hence 3. The literal is split there
    // because the hex escape would otherwise take in the "b".
    const Case cases[] = {{"", 0}, {"abc", 3}, {"h\xC3\xA9", 2}, {"\xE2\x82\xAC", 1}, {"\xF0\x9F\x98\x80", 2},
                          {"a\xFF" "b", 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16Length(c.text), c.units) << c.text;
        EXPECT_EQ(Utf8ToUtf16(c.text).size(), c.units) << c.text;
    }
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("h\xC3\xA9\xF0\x9F\x98\x80")), "h\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(ValidUtf8("a\xFF"), "a\xEF\xBF\xBD");
}

TEST(PatternTest, UnicodeAwareAndLiteralReplacement) {
    const Pattern letters("\\p{L}+");
    EXPECT_EQ(letters.Matches("Grüße, мир!"), (std::vector<std::string>{"Grüße", "мир"}));
    const Pattern caseless("straße", true);
    EXPECT_TRUE(caseless.IsMatch("STRAßE"));
    const Pattern digits("[0-9]");
    // "$1" must come out as written, not as a reference to a group.
    EXPECT_EQ(digits.ReplaceAll("a1b22", "$1"), "a$1b$1$1");
    const Pattern empty("x*");
    // x* matches emptily before a, before b and at the end, so three dashes go in and no letter is
    // lost.
    EXPECT_EQ(empty.ReplaceAll("ab", "-"), "-a-b-");
    // Unescaped, the dot and the star would let the expression match "axbc" as well.
    EXPECT_EQ(Pattern(Pattern::Escape("a.b(c)*")).Matches("xa.b(c)*y axbc"), std::vector<std::string>{"a.b(c)*"});
    EXPECT_THROW(Pattern("("), std::invalid_argument);
}

class ProfanityFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        filter.AddSource("base", {"darn", "heck", "gosh darn"});
        // Added switched off, so these words count only with ProfanitySources::All or after
        // SetSourceEnabled.
        filter.AddSource("extra", {"Blimey", "ñoño"}, false);
    }
    WordListProfanityFilter filter;
};

TEST_F(ProfanityFilterTest, WholeWordsInAnyCase) {
    EXPECT_TRUE(filter.Contains("oh DARN it"));
    EXPECT_TRUE(filter.Contains("heck!"));
    EXPECT_FALSE(filter.Contains("darning socks"));
    // "heck" does occur inside "checkout", but letters touch it on both sides.
    EXPECT_FALSE(filter.Contains("checkout"));
    EXPECT_FALSE(filter.Contains("blimey"));  // its source is off
    EXPECT_TRUE(filter.Contains("blimey", ProfanitySources::All));
    EXPECT_FALSE(filter.Contains(""));
}

TEST_F(ProfanityFilterTest, ListAllGivesEachWordOnceAsWritten) {
    // HECK repeats Heck and is dropped, while "gosh darn" is a list entry of its own and is not
    // reported as another "darn".
    EXPECT_EQ(filter.ListAll("Heck, darn, HECK and gosh darn"),
              (std::vector<std::string>{"Heck", "darn", "gosh darn"}));
    EXPECT_EQ(filter.ListAll("ÑOÑO blimey heck", ProfanitySources::All),
              (std::vector<std::string>{"ÑOÑO", "blimey", "heck"}));
    EXPECT_TRUE(filter.ListAll("all good").empty());
}

TEST_F(ProfanityFilterTest, ReplaceAllMasksEachCharacter) {
    // The space inside the phrase is masked too, which makes nine masks for "gosh darn".
    EXPECT_EQ(filter.ReplaceAll("oh darn, gosh darn!"), "oh ****, *********!");
    EXPECT_EQ(filter.ReplaceAll("ñoño", '#', ProfanitySources::All), "####");
    filter.SetSourceEnabled("extra", true);
    EXPECT_EQ(filter.ReplaceAll("ñoño"), "****");
}

TEST(ProfanityFilterContentTest, TheShippedListsLoadAsSources) {
    RuntimeOptions options;
    options.contentDir = VEXMOLD_CONTENT_DIR;
    Runtime runtime(options);
    Runtime::Scope scope(runtime);
    IProfanityFilter& filter = IProfanityFilter::Of(runtime);
    EXPECT_TRUE(filter.Contains("what the FUCK"));
    EXPECT_TRUE(filter.Contains("you scumbag"));
    // Longer words must not be caught for a shorter word inside them.
    EXPECT_FALSE(filter.Contains("a classic assessment of Scunthorpe"));
    auto filters = WordListProfanityFilter::LoadFolder(std::string(VEXMOLD_CONTENT_DIR) + "/profanity");
    // The names are the file names without ".txt", in sorted order.
    EXPECT_EQ(filters->SourceNames(), (std::vector<std::string>{"common", "insults"}));
}

}  // namespace
}  // namespace engine
