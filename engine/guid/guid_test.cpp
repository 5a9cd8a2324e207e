#include "engine/guid/guid.h"

#include <gtest/gtest.h>

#include <set>

namespace engine {
namespace {

TEST(GuidTest, CanonicalTextAndSixteenByteForm) {
    const auto guid = Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
    ASSERT_TRUE(guid);
    const std::array<std::uint8_t, 16> expected = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                                   0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    EXPECT_EQ(guid->Bytes(), expected);
    EXPECT_EQ(guid->ToString(), "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(Guid(expected), *guid);
}

TEST(GuidTest, ParseAcceptsTheUsualFormsAndRejectsOthers) {
    const char* accepted[] = {
        "00112233-4455-6677-8899-AABBCCDDEEFF", "00112233445566778899aabbccddeeff",
        "{00112233-4455-6677-8899-aabbccddeeff}", "(00112233-4455-6677-8899-aabbccddeeff)",
        "  00112233-4455-6677-8899-aabbccddeeff\n",
    };
    for (const char* text : accepted) {
        const auto guid = Guid::Parse(text);
        ASSERT_TRUE(guid) << text;
        EXPECT_EQ(guid->ToString(), "00112233-4455-6677-8899-aabbccddeeff") << text;
    }
    const char* rejected[] = {
        "", "not a guid", "00112233-4455-6677-8899-aabbccddeef", "00112233-4455-6677-8899-aabbccddeeffa",
        "0011223-34455-6677-8899-aabbccddeeff", "00112233-4455-6677-8899-aabbccddeefg",
        "{00112233-4455-6677-8899-aabbccddeeff)", "{00112233445566778899aabbccddeeff}",
    };
    for (const char* text : rejected) EXPECT_FALSE(Guid::Parse(text)) << text;

    EXPECT_TRUE(Guid::ParseCanonical("00112233-4455-6677-8899-aabbccddeeff"));
    for (const char* text : accepted) EXPECT_FALSE(Guid::ParseCanonical(text)) << text;
    for (const char* text : rejected) EXPECT_FALSE(Guid::ParseCanonical(text)) << text;
}

TEST(GuidTest, NewGuidsAreCanonicalVersionFourAndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string text = Guid::NewGuid().ToString();
        ASSERT_EQ(text.size(), 36u);
        EXPECT_EQ(text[14], '4');
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
        EXPECT_EQ(Guid::Parse(text)->ToString(), text);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 100u);
}

}  // namespace
}  // namespace engine
