/*
 * Runs one sample type through writer and reader, compares exact bytes against hand-written ones,
 * and feeds the reader truncated and forged input. Round trips alone would miss a mistake made
 * equally in both directions, which is why the literal byte tests exist beside them. Readers here
 * work on named vectors because they borrow the bytes.
 */
#include "engine/net/buffer_serializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Covers the fixed-width unsigned types, two signed ones and the non-integer overloads except Vec2
// and Vec4. Everything starts at zero or empty, so a field that was not read back shows up against
// the non-zero input.
struct Sample {
    std::uint8_t u8 = 0;
    std::uint16_t u16 = 0;
    std::int16_t i16 = 0;
    std::uint32_t u32 = 0;
    std::int32_t i32 = 0;
    std::uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    bool flag = false;
    std::string text;
    Vec3 v{0.0f};
    Quat q{0.0f, 0.0f, 0.0f, 0.0f};
    Color c;

    // The order of these calls is the layout; the same method fills the fields or writes them,
    // depending on s.
    void NetworkSerialize(BufferSerializer& s) {
        s.SerializeValue(u8);
        s.SerializeValue(u16);
        s.SerializeValue(i16);
        s.SerializeValue(u32);
        s.SerializeValue(i32);
        s.SerializeValue(u64);
        s.SerializeValue(f);
        s.SerializeValue(d);
        s.SerializeValue(flag);
        s.SerializeValue(text);
        s.SerializeValue(v);
        s.SerializeValue(q);
        s.SerializeValue(c);
    }
};

// Takes a copy because NetworkSerialize needs mutable fields even when writing.
std::vector<std::uint8_t> Write(Sample sample) {
    auto writer = BufferSerializer::Writer();
    sample.NetworkSerialize(writer);
    return writer.TakeBytes();
}

TEST(BufferSerializerTest, SameStepsWriteAndReadBack) {
    Sample in;
    in.u8 = 0xAB;
    in.u16 = 0xBEEF;
    in.i16 = -2;
    in.u32 = 0xDEADBEEF;
    in.i32 = -123456;
    in.u64 = 0x0123456789ABCDEFull;
    in.f = -1.5f;
    in.d = 1e300;
    in.flag = true;
    // 8 bytes of UTF-8 but 5 UTF-16 units: one each for h, é and the space, two for the emoji.
    in.text = "h\xC3\xA9 \xF0\x9F\x98\x80";  // "hé 😀"
    in.v = {1, 2, 3};
    in.q = QuatXYZW(0.1f, 0.2f, 0.3f, 0.9f);
    in.c = {0.25f, 0.5f, 0.75f, 1.0f};
    const auto bytes = Write(in);
    // 92 bytes in total, with no padding between fields; the bracketed part is the text, a 4-byte
    // count and 5 units of 2 bytes.
    ASSERT_EQ(bytes.size(), 1u + 2 + 2 + 4 + 4 + 8 + 4 + 8 + 1 + (4 + 5 * 2) + 12 + 16 + 16);

    auto reader = BufferSerializer::Reader(bytes);
    Sample out;
    out.NetworkSerialize(reader);
    // Nothing left over means the reader consumed exactly what the writer produced.
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(out.u8, in.u8);
    EXPECT_EQ(out.u16, in.u16);
    EXPECT_EQ(out.i16, in.i16);
    EXPECT_EQ(out.u32, in.u32);
    EXPECT_EQ(out.i32, in.i32);
    EXPECT_EQ(out.u64, in.u64);
    EXPECT_EQ(out.f, in.f);
    EXPECT_EQ(out.d, in.d);
    EXPECT_TRUE(out.flag);
    EXPECT_EQ(out.text, in.text);
    EXPECT_EQ(out.v, in.v);
    EXPECT_EQ(out.q, in.q);
    EXPECT_EQ(out.c.b, in.c.b);
}

TEST(BufferSerializerTest, LittleEndianAndUtf16Texts) {
    auto writer = BufferSerializer::Writer();
    std::uint32_t word = 0x11223344;
    std::int16_t negative = -2;
    float one = 1.0f;
    std::string text = "A\xF0\x9F\x98\x80";  // 'A' then a pair of surrogates
    writer.SerializeValue(word);
    writer.SerializeValue(negative);
    writer.SerializeValue(one);
    writer.SerializeValue(text);
    // The count of 3 covers 'A' and the surrogate pair 0xD83D, 0xDE00. Before it come -2 as 0xFFFE
    // and 1.0f as 0x3F800000, low bytes first.
    const std::vector<std::uint8_t> expected = {0x44, 0x33, 0x22, 0x11, 0xFE, 0xFF, 0x00, 0x00, 0x80, 0x3F,
                                                0x03, 0x00, 0x00, 0x00, 0x41, 0x00, 0x3D, 0xD8, 0x00, 0xDE};
    EXPECT_EQ(writer.Bytes(), expected);
}

TEST(BufferSerializerTest, UnpairedSurrogatesAndInvalidUtf8BecomeReplacementCharacters) {
    // Two units: a high surrogate, 0xD800, with no partner, then 'A'. Just the surrogate is
    // replaced; the letter after it survives.
    const std::vector<std::uint8_t> lone = {0x02, 0, 0, 0, 0x00, 0xD8, 0x41, 0x00};
    auto reader = BufferSerializer::Reader(lone);
    std::string text;
    reader.SerializeValue(text);
    // The literal is split because A is a hex digit and would otherwise be read as part of the
    // \xBD escape.
    EXPECT_EQ(text, "\xEF\xBF\xBD" "A");

    auto writer = BufferSerializer::Writer();
    std::string broken = "a\xFF";
    writer.SerializeValue(broken);
    // The stray 0xFF byte turns into the single unit 0xFFFD, so the count is 2.
    const std::vector<std::uint8_t> expected = {0x02, 0, 0, 0, 0x61, 0x00, 0xFD, 0xFF};
    EXPECT_EQ(writer.Bytes(), expected);
}

TEST(BufferSerializerTest, ReaderFailsInsteadOfReadingPastTheEnd) {
    const auto bytes = Write(Sample{});
    // The empty text makes the full message 82 bytes, and the loop stops one short of that. Each
    // prefix from 0 to 81 bytes has to throw, whether the cut falls between two fields or inside
    // one.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        auto reader = BufferSerializer::Reader(prefix);
        Sample out;
        EXPECT_THROW(out.NetworkSerialize(reader), InvalidOperationError) << "cut at " << cut;
    }
}

TEST(BufferSerializerTest, ForgedCountsFailBeforeAnythingIsReserved) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        // Part of the expected message. It comes from the count check, so finding it proves that
        // this check failed and not the later read past the end.
        const char* named;
    };
    // The second case is a near miss: 3 units need 6 bytes, 4 are left, and 4 / 2 = 2 is less than
    // 3.
    const Case cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF, 'a', 0}, "text of 4294967295"},
        {{0x03, 0, 0, 0, 'a', 0, 'b', 0}, "text of 3"},
    };
    for (const Case& c : cases) {
        auto reader = BufferSerializer::Reader(c.bytes);
        std::string text;
        try {
            reader.SerializeValue(text);
            // Reached when nothing was thrown; without it a reader that accepted the forged count
            // would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const InvalidOperationError& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        }
    }
    // A type with its own NetworkSerialize, so the array elements go through the template for such
    // types; one element takes 8 bytes.
    struct Element {
        std::uint64_t value = 0;
        void NetworkSerialize(BufferSerializer& s) { s.SerializeValue(value); }
    };
    // The count is 2147483647, the largest int32, while the 8 bytes after it hold one element. The
    // throw has to come before the vector is created.
    const std::vector<std::uint8_t> forged = {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4, 5, 6, 7, 8};
    auto reader = BufferSerializer::Reader(forged);
    std::vector<Element> elements;
    EXPECT_THROW(reader.SerializeArray(elements, 8), InvalidOperationError);
    // Reads as -1. The sign is tested before the conversion to size_t, which would turn it into a
    // huge count.
    const std::vector<std::uint8_t> negative = {0xFF, 0xFF, 0xFF, 0xFF};
    auto negativeReader = BufferSerializer::Reader(negative);
    EXPECT_THROW(negativeReader.SerializeArray(elements, 8), InvalidOperationError);
}

}  // namespace
}  // namespace engine
