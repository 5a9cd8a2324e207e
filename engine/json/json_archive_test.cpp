/*
 * Pins down the JSON archive's contract through exact texts, round trips and expected failures.
 * The records at the top are described once, by macro or by a hand-written Describe, and ToJson
 * and FromJson both work from that one description. Most tests write a record and compare the
 * text, or read a text and compare fields; failing reads give an empty result plus a reason that
 * starts with the path to the bad value. Part and its derived types cover elements held by
 * pointer, whose kind travels in a "$type" key. Defaults matter throughout, because a key absent
 * from the text leaves the member as its initialiser set it.
 */
#include "engine/json/json_archive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace jsontest {

using engine::Color;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// Travels as its underlying number, so Creative is written as 1 and the text 1.0 is refused as a
// non-integer.
enum class Mode : std::int32_t { Adventure = 0, Creative = 1 };

struct Inner {
    std::string label = "inner";
    std::vector<int> numbers;
};
ENGINE_JSON_FIELDS(Inner, label, numbers)

struct Everything {
    // Mostly non-zero defaults, so a test can tell a member left alone from one that was reset to
    // zero.
    bool flag = true;
    int count = 7;
    // 200 lies above the signed 8-bit range, and the expected text shows it as a number rather
    // than a character.
    std::uint8_t small = 200;
    std::int64_t big = 0;
    std::uint64_t huge = 0;
    float ratio = 0.5f;
    double precise = 0.25;
    Mode mode = Mode::Creative;
    std::string name = "default";
    Vec2 offset{0.25f, 0.0f};
    Vec3 position{1.0f, 2.0f, 3.0f};
    Vec4 tangent{0.0f, 0.0f, 0.0f, 1.0f};
    Quat rotation = engine::QuatIdentity();
    Color colour = Color::White();
    Inner inner;
    std::vector<Inner> inners;
    std::vector<float> floats;
    // std::vector<bool> hands out proxy objects instead of bool references, so its elements need a
    // path of their own through any generic list code.
    std::vector<bool> flags;
    std::vector<std::vector<int>> grid;
};
ENGINE_JSON_FIELDS(Everything, flag, count, small, big, huge, ratio, precise, mode, name, offset, position,
                   tangent, rotation, colour, inner, inners, floats, flags, grid)

struct Part {
    // The virtual destructor lets unique_ptr<Part> delete derived objects, and makes the type
    // polymorphic, which typeid and dynamic_cast in the tests below depend on.
    virtual ~Part() = default;
    std::string id;
    float shine = -1.0f;
};
struct Limb : Part {
    std::vector<Vec3> bones;
};
struct Hand : Part {
    std::string limb;
};
// Has a field description but is left out of DescribeKinds, so it stands for a kind the archive
// cannot name: writing one throws, and reading "$type":"Unlisted" fails.
struct Unlisted : Part {};
ENGINE_JSON_FIELDS(Part, id, shine)
ENGINE_JSON_FIELDS_DERIVED(Limb, Part, bones)
ENGINE_JSON_FIELDS_DERIVED(Hand, Part, limb)
ENGINE_JSON_FIELDS_DERIVED(Unlisted, Part, id)

inline const engine::JsonKinds<Part>& DescribeKinds(Part*) {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The names given here are the exact "$type" texts; changing one changes the
    // format. Part is listed too, since a plain Part can be an element. The pointer parameter has
    // no name because only its type matters.
    static const auto kinds = engine::JsonKinds<Part>().Add<Part>("Part").Add<Limb>("Limb").Add<Hand>("Hand");
    return kinds;
}

struct Body {
    std::string name;
    // Elements may be null; a null is written as null and keeps its place in the list.
    std::vector<std::unique_ptr<Part>> parts;
    std::shared_ptr<Part> favourite;
};
ENGINE_JSON_FIELDS(Body, name, parts, favourite)

// A key whose name differs from the member, and a field with its own rule for each direction.
struct Renamed {
    std::string guid;
    int stored = 0;
};
// Runs for both directions, so the branches must use the same key and undo each other: stored 21
// is written as 42 and read back as 42 / 2 = 21.
inline void Describe(engine::JsonArchive& archive, Renamed& value) {
    archive("GUID", value.guid);
    if (archive.IsReading()) {
        // Starts at 0 because a missing key leaves the variable untouched; stored then becomes 0
        // and does not keep its earlier value.
        int doubled = 0;
        archive("doubled", doubled);
        value.stored = doubled / 2;
    } else {
        int doubled = value.stored * 2;
        archive("doubled", doubled);
    }
}

struct Single {
    float value = 0.0f;
};
ENGINE_JSON_FIELDS(Single, value)

struct Bone {
    Vec3 position{};
    Quat rotation = engine::QuatIdentity();
    float weight = 0.0f;
};
ENGINE_JSON_FIELDS(Bone, position, rotation, weight)

namespace {

using engine::FromJson;
using engine::JsonError;
using engine::ToJson;

// Compares floats by representation, since == treats 0.0 and -0.0 as equal and would miss a lost
// sign.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Exact strings fix the key order, the lack of spaces and the number format: 1.0f becomes 1, and
// 0.1f becomes 0.1 without the digits a widening to double would add.
TEST(JsonArchive, WritesCompactTextWithKeysInDeclarationOrder) {
    Bone bone{{1.0f, 0.1f, -2.5f}, engine::QuatXYZW(0.0f, 0.5f, 0.0f, 0.8660254f), 50.0f};
    EXPECT_EQ(
        ToJson(bone),
        R"({"position":{"x":1,"y":0.1,"z":-2.5},"rotation":{"x":0,"y":0.5,"z":0,"w":0.8660254},"weight":50})");

    // Untouched members are written as well, including empty lists, so the text holds the full set
    // of keys.
    Everything defaults;
    EXPECT_EQ(ToJson(defaults),
              R"({"flag":true,"count":7,"small":200,"big":0,"huge":0,"ratio":0.5,"precise":0.25,"mode":1,)"
              R"("name":"default","offset":{"x":0.25,"y":0},"position":{"x":1,"y":2,"z":3},)"
              R"("tangent":{"x":0,"y":0,"z":0,"w":1},"rotation":{"x":0,"y":0,"z":0,"w":1},)"
              R"("colour":{"r":1,"g":1,"b":1,"a":1},"inner":{"label":"inner","numbers":[]},"inners":[],)"
              R"("floats":[],"flags":[],"grid":[]})");
}

// Uses values at the edges of each type, then checks both the members and the text written again
// from the result.
TEST(JsonArchive, RoundTripKeepsEveryValueAndTheText) {
    Everything record;
    record.flag = false;
    record.count = -123456;
    record.small = 255;
    record.big = std::numeric_limits<std::int64_t>::min();
    // 18446744073709551615 fits neither a signed 64-bit integer nor, exactly, a double, so the
    // reader must keep unsigned integers as such.
    record.huge = std::numeric_limits<std::uint64_t>::max();
    record.ratio = 1.0f / 3.0f;
    record.precise = 0.1;
    record.mode = Mode::Adventure;
    // Mixes quotes, a backslash, multi-byte UTF-8 and control characters, so both escaping and
    // plain copying are exercised.
    record.name = "Rex \"the\" \\ Grüße 🦖\n\t\x01";
    record.offset = {-1.5f, 1e-30f};
    // A value near the float maximum, a negative zero and the smallest denormal.
    record.position = {3.4e38f, -0.0f, 1e-45f};
    record.rotation = engine::QuatXYZW(0.1f, 0.2f, 0.3f, 0.9f);
    record.colour = {0.3f, 0.6f, 0.9f, 0.5f};
    record.inner = {"x", {1, -2, 3}};
    record.inners = {{"a", {}}, {"b", {4}}};
    record.floats = {0.1f, 0.2f, 100000000.0f};
    record.flags = {true, false, true};
    record.grid = {{1, 2}, {}, {3}};

    const std::string text = ToJson(record);
    std::string error;
    const auto back = FromJson<Everything>(text, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->flag, false);
    EXPECT_EQ(back->count, -123456);
    EXPECT_EQ(back->small, 255);
    EXPECT_EQ(back->big, record.big);
    EXPECT_EQ(back->huge, record.huge);
    EXPECT_EQ(Bits(back->ratio), Bits(record.ratio));
    EXPECT_EQ(back->precise, 0.1);
    EXPECT_EQ(back->mode, Mode::Adventure);
    EXPECT_EQ(back->name, record.name);
    EXPECT_EQ(back->offset, record.offset);
    EXPECT_EQ(Bits(back->position.y), Bits(-0.0f)) << "the sign of zero survives";
    EXPECT_EQ(back->position, record.position);
    EXPECT_EQ(back->rotation, record.rotation);
    EXPECT_EQ(back->colour, record.colour);
    EXPECT_EQ(back->inner.numbers, record.inner.numbers);
    ASSERT_EQ(back->inners.size(), 2u);
    EXPECT_EQ(back->inners[1].label, "b");
    EXPECT_EQ(back->floats, record.floats);
    EXPECT_EQ(back->flags, record.flags);
    EXPECT_EQ(back->grid, record.grid);
    // Also covers members without a check of their own above, such as tangent.
    EXPECT_EQ(ToJson(*back), text) << "the text is byte-stable through a round trip";
}

// Each value must give exactly the listed text, and that text must give back the same bits.
TEST(JsonArchive, FloatsAreTheShortestTextThatReadsBackTheSameFloat) {
    // The less obvious rows: negative zero keeps a fraction so its sign is visible as a float, and
    // 16777217 has no float of its own, so the literal is already 16777216 before it is written.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1"},
        {-0.0f, "-0.0"},
        {1.0f / 3.0f, "0.33333334"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {16777217.0f, "16777216"},
        // Parsed as a double and then narrowed, this text gives the neighbouring float.
        {7.038531e-26f, "7.038531e-26"},
    };
    for (const auto& c : cases) {
        const std::string text = ToJson(Single{c.value});
        EXPECT_EQ(text, std::string(R"({"value":)") + c.text + "}");
        const auto back = FromJson<Single>(text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(Bits(back->value), Bits(c.value)) << c.text;
    }
}

// count appears twice and ends as 4. position names only x, so y and z stay 2 and 3: defaults
// survive inside nested objects too, not just at the top level.
TEST(JsonArchive, MissingKeysKeepDefaultsUnknownKeysAreIgnoredTheLastRepeatCounts) {
    const auto record = FromJson<Everything>(
        R"({"count":3,"unknown":{"deep":[1,{"x":null}]},"position":{"x":5},"inner":{},"count":4})");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->count, 4);
    EXPECT_EQ(record->position, Vec3(5.0f, 2.0f, 3.0f));
    EXPECT_EQ(record->inner.label, "inner");
    EXPECT_EQ(record->name, "default");
    EXPECT_EQ(record->colour, Color::White());
}

TEST(JsonArchive, KeysAndFieldsNeedNotMatch) {
    const std::string text = ToJson(Renamed{"abc", 21});
    EXPECT_EQ(text, R"({"GUID":"abc","doubled":42})");
    const auto back = FromJson<Renamed>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->guid, "abc");
    EXPECT_EQ(back->stored, 21);
}

TEST(JsonArchive, EveryBadTextFailsWithNoRecord) {
    // The first rows break the JSON grammar or its encoding; the later ones are well-formed but do
    // not fit the member, and their reasons carry a path with zero-based indices, as in
    // inners[1].numbers[1]. 1e400 overflows a double and counts as malformed, while 1e39 parses
    // and is refused only when narrowed to float. 2147483648 is one past the largest 32-bit int.
    const struct {
        const char* text;
        const char* error;  // a part of the reason
    } cases[] = {
        {"", "malformed"},
        {"{", "malformed"},
        {R"({"count":})", "malformed"},
        {R"({"count":1} x)", "malformed"},
        {R"({"count":1,})", "malformed"},
        {"{'count':1}", "malformed"},
        {R"(/* note */ {"count":1})", "malformed"},
        {R"({"count":NaN})", "malformed"},
        {R"({"ratio":1e400})", "malformed"},
        {"{\"name\":\"\xff\"}", "malformed"},
        {R"({"name":"\ud800"})", "malformed"},
        {"[]", "expected an object"},
        {R"({"count":"3"})", "count: expected an integer"},
        {R"({"count":1.5})", "count: expected an integer"},
        {R"({"count":true})", "count: expected an integer"},
        {R"({"count":2147483648})", "count: an integer out of range"},
        {R"({"small":256})", "small: an integer out of range"},
        {R"({"small":-1})", "small: an integer out of range"},
        {R"({"huge":-1})", "huge: an integer out of range"},
        {R"({"ratio":"0.5"})", "ratio: expected a number"},
        {R"({"ratio":1e39})", "ratio: a number out of a float's range"},
        {R"({"ratio":null})", "ratio: expected a number"},
        {R"({"name":5})", "name: expected a text"},
        {R"({"name":null})", "name: expected a text"},
        {R"({"flag":1})", "flag: expected true or false"},
        {R"({"mode":1.0})", "mode: expected an integer"},
        {R"({"position":[1,2,3]})", "position: expected an object"},
        {R"({"position":{"y":"2"}})", "position.y: expected a number"},
        {R"({"inner":[]})", "inner: expected an object"},
        {R"({"inners":{}})", "inners: expected a list"},
        {R"({"inners":[{},{"numbers":[1,"x"]}]})", "inners[1].numbers[1]: expected an integer"},
        {R"({"grid":[[1],[2,[3]]]})", "grid[1][1]: expected an integer"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(FromJson<Everything>(c.text, &error)) << c.text;
        // Matches a substring, so the rest of the wording may change without touching the table.
        EXPECT_THAT(error, ::testing::HasSubstr(c.error)) << c.text;
    }
}

// Puts a bare word after a string value to force a parse failure, then checks that neither piece
// of the input shows up in the reason.
TEST(JsonArchive, ReasonsNeverQuoteTheText) {
    std::string error;
    EXPECT_FALSE(FromJson<Everything>(R"({"name":"hunter2" secret})", &error));
    EXPECT_THAT(error, ::testing::Not(::testing::HasSubstr("secret")));
    EXPECT_THAT(error, ::testing::Not(::testing::HasSubstr("hunter2")));
}

TEST(JsonArchive, NestingIsLimitedTo64) {
    // The object adds one level to depth - 1 arrays, so depth 64 means one object around 63
    // arrays. The key is unknown to the record, which shows that skipped values count towards the
    // limit too.
    const auto nested = [](int depth) {
        // The record's own object is the first level.
        return R"({"unknown":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    };
    EXPECT_TRUE(FromJson<Everything>(nested(engine::kJsonMaxDepth)));
    std::string error;
    EXPECT_FALSE(FromJson<Everything>(nested(engine::kJsonMaxDepth + 1), &error));
    EXPECT_THAT(error, ::testing::HasSubstr("deeper than 64"));
}

TEST(JsonArchive, TextsOverTheSizeCapFail) {
    const std::string text = R"({"name":"abc"})";
    // The cap is inclusive: this text is 14 bytes, so a cap of 14 passes and 13 fails.
    EXPECT_TRUE(FromJson<Everything>(text, nullptr, text.size()));
    std::string error;
    EXPECT_FALSE(FromJson<Everything>(text, &error, text.size() - 1));
    EXPECT_THAT(error, ::testing::HasSubstr("over the limit"));
}

// Writing reports failure by throwing, unlike reading, which returns an empty result.
TEST(JsonArchive, ValuesThatCannotBeReadBackAreNeverWritten) {
    Everything nanRatio;
    nanRatio.ratio = std::nanf("");
    EXPECT_THROW(ToJson(nanRatio), JsonError);
    Everything infinite;
    infinite.precise = std::numeric_limits<double>::infinity();
    EXPECT_THROW(ToJson(infinite), JsonError);
    Everything inList;
    inList.floats = {1.0f, std::numeric_limits<float>::infinity()};
    // Caught by hand instead of with EXPECT_THROW because the message must also name the failing
    // element, floats[1].
    try {
        ToJson(inList);
        FAIL() << "an infinite element was written";
    } catch (const JsonError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("floats[1]"));
    }
    Everything badText;
    // 0xC3 opens a two-byte UTF-8 sequence that never ends, so the text is not valid UTF-8.
    badText.name = "a\xc3";
    EXPECT_THROW(ToJson(badText), JsonError);
    Body unlisted;
    unlisted.parts.push_back(std::make_unique<Unlisted>());
    EXPECT_THROW(ToJson(unlisted), JsonError);
}

// Writes one element of each listed kind plus a null, then checks the concrete types that come
// back. "$type" leads each object, followed by the base fields and then the derived ones.
TEST(JsonArchive, PolymorphicElementsKeepTheirKind) {
    Body body;
    body.name = "b";
    body.parts.push_back(std::make_unique<Part>());
    auto limb = std::make_unique<Limb>();
    limb->id = "leg";
    limb->bones = {{1.0f, 2.0f, 3.0f}};
    body.parts.push_back(std::move(limb));
    auto hand = std::make_unique<Hand>();
    hand->id = "foot";
    hand->shine = 0.5f;
    hand->limb = "leg-guid";
    body.parts.push_back(std::move(hand));
    body.parts.push_back(nullptr);

    const std::string text = ToJson(body);
    EXPECT_EQ(text, R"({"name":"b","parts":[{"$type":"Part","id":"","shine":-1},)"
                    R"({"$type":"Limb","id":"leg","shine":-1,"bones":[{"x":1,"y":2,"z":3}]},)"
                    R"({"$type":"Hand","id":"foot","shine":0.5,"limb":"leg-guid"},null],"favourite":null})");

    const auto back = FromJson<Body>(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->parts.size(), 4u);
    const Part& plain = *back->parts[0];
    // typeid asks for exactly Part; a dynamic_cast to Part would succeed for a Limb or Hand as
    // well.
    EXPECT_EQ(typeid(plain), typeid(Part));
    const auto* backLimb = dynamic_cast<const Limb*>(back->parts[1].get());
    ASSERT_NE(backLimb, nullptr);
    EXPECT_EQ(backLimb->id, "leg");
    EXPECT_EQ(backLimb->bones, std::vector<Vec3>{Vec3(1.0f, 2.0f, 3.0f)});
    const auto* backHand = dynamic_cast<const Hand*>(back->parts[2].get());
    ASSERT_NE(backHand, nullptr);
    EXPECT_EQ(backHand->limb, "leg-guid");
    EXPECT_EQ(backHand->shine, 0.5f);
    EXPECT_EQ(back->parts[3], nullptr);
    EXPECT_EQ(ToJson(*back), text);

    // "$type" follows another key here, so the kind has to be found before the fields can be read.
    // This also covers the shared_ptr member.
    const auto favourite = FromJson<Body>(R"({"favourite":{"limb":"x","$type":"Hand"}})");
    ASSERT_TRUE(favourite);
    ASSERT_NE(dynamic_cast<const Hand*>(favourite->favourite.get()), nullptr)
        << "\"$type\" may come anywhere";
}

TEST(JsonArchive, PolymorphicElementsWithoutAKnownKindFail) {
    // A missing "$type", one that is not a text and an unlisted name are refused, and so is an
    // element that is not an object. The last row shows the path continuing into a derived type's
    // own fields.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"parts":[{"id":"x"}]})", "parts[0]: an element without a \"$type\" text"},
        {R"({"parts":[{"$type":7}]})", "parts[0]: an element without a \"$type\" text"},
        {R"({"parts":[{"$type":"Unlisted"}]})", "parts[0]: an element of an unknown \"$type\""},
        {R"({"parts":[{"$type":"Part"},"Part"]})", "parts[1]: expected an object"},
        {R"({"parts":[{"$type":"Limb","bones":[{"x":"1"}]}]})", "parts[0].bones[0].x: expected a number"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(FromJson<Body>(c.text, &error)) << c.text;
        EXPECT_THAT(error, ::testing::HasSubstr(c.error)) << c.text;
    }
}

TEST(JsonArchive, ControlCharactersAreEscaped) {
    Inner inner{"a\"b\\c\n\x01\x1f/\x7f", {}};
    EXPECT_EQ(ToJson(inner), "{\"label\":\"a\\\"b\\\\c\\n\\u0001\\u001f/\x7f\",\"numbers\":[]}");
}

}  // namespace
}  // namespace jsontest
