// The creature wire format, byte for byte.
#include "creature/model/creature_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "creature/model/creature_wire_codec.h"
#include "engine/log/log.h"

namespace vexmold {
namespace {

using Bytes = std::vector<std::uint8_t>;
using engine::BufferSerializer;

// Joins the pieces in order, which lets the expected record be written down one field at a time.
Bytes Concat(std::initializer_list<Bytes> pieces) {
    Bytes all;
    for (const Bytes& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

// Takes the colour by value because SerializeColour needs an object it may modify, even when it
// only writes.
Bytes ColourBytes(engine::Color colour) {
    auto writer = BufferSerializer::Writer();
    CreatureWireCodec::SerializeColour(writer, colour);
    return writer.TakeBytes();
}

// Expects the read to be refused and hands back the message. The check is not fatal, so a read
// that succeeds is recorded as a failure and the caller continues with whatever error holds.
std::string ErrorOf(const Bytes& bytes) {
    std::string error;
    EXPECT_FALSE(CreatureData::FromWireBytes(bytes, &error));
    return error;
}

// Returns the message of the InvalidOperationError that writing must raise; an exception of
// another type escapes and fails the test by itself. If writing succeeds, the failure is recorded
// here and the empty text also fails the caller's search for words.
std::string WriteErrorOf(const CreatureData& creature) {
    try {
        creature.ToWireBytes();
    } catch (const engine::InvalidOperationError& error) {
        return error.what();
    }
    ADD_FAILURE() << "writing succeeded";
    return "";
}

// True when each word occurs somewhere in the message, in no particular order. These are substring
// matches, so the tests pin the numbers in a message without fixing its wording.
bool Names(const std::string& message, std::initializer_list<const char*> words) {
    for (const char* word : words) {
        if (message.find(word) == std::string::npos) return false;
    }
    return true;
}

TEST(CreatureWireCodecTest, RotationPacking) {
    // Each zero component gives t = 0.5 and 0.5 * 1023 = 511.5, which rounds to the even 512.
    // Index 3 for w in the top two bits and three times 512 make 0xE0080200.
    EXPECT_EQ(CreatureWireCodec::EncodeRotation(engine::QuatIdentity()), 0xE0080200u);
    EXPECT_EQ(CreatureWireCodec::EncodeRotation(engine::QuatXYZW(0, 0, 0, 0)), 0xE0080200u);
    // The largest component is -1, so all signs are flipped, which turns this into the identity
    // before packing.
    EXPECT_EQ(CreatureWireCodec::EncodeRotation(engine::QuatXYZW(0, 0, 0, -1)), 0xE0080200u);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One NaN component makes the norm NaN, and the whole rotation is then replaced by the
    // identity, not just that component.
    EXPECT_EQ(CreatureWireCodec::EncodeRotation(engine::QuatXYZW(nan, 0, 0, 1)), 0xE0080200u);
    const std::uint32_t half = CreatureWireCodec::EncodeRotation(engine::QuatXYZW(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(half >> 30, 0u) << "equal components: the lowest index wins";
    // (0.5 + 0.7071) / 1.4142 is about 0.85355, and times 1023 that is 873.2, which rounds to 873.
    // The index bits are zero because x is the one left out.
    EXPECT_EQ(half, (873u << 20) | (873u << 10) | 873u);
    // Not normalised on input: (0, 0, 2, 0) is z.
    EXPECT_EQ(CreatureWireCodec::EncodeRotation(engine::QuatXYZW(0, 0, 2, 0)) >> 30, 2u);

    auto writer = BufferSerializer::Writer();
    engine::Quat identity = engine::QuatIdentity();
    CreatureWireCodec::SerializeRotation(writer, identity);
    // The packed word goes out with its lowest byte first, so the byte holding the index comes
    // last.
    EXPECT_EQ(writer.Bytes(), (Bytes{0x00, 0x02, 0x08, 0xE0}));

    // Values outside the range of a smallest-three component are clamped: -1 gives t of about
    // -0.21 and becomes 0, and 1 gives about 1.21 and becomes 1023.
    EXPECT_EQ(CreatureWireCodec::EncodeComponent(-1.0f), 0u);
    EXPECT_EQ(CreatureWireCodec::EncodeComponent(1.0f), 1023u);
    EXPECT_FLOAT_EQ(CreatureWireCodec::DecodeComponent(0), -CreatureWireCodec::kHalfSqrt2);
    EXPECT_FLOAT_EQ(CreatureWireCodec::DecodeComponent(1023), CreatureWireCodec::kHalfSqrt2);

    for (const engine::Vec3 euler : {engine::Vec3(10, 20, 30), engine::Vec3(170, 300, 5), engine::Vec3(0, 180, 90),
                                     engine::Vec3(89, 1, 359)}) {
        const engine::Quat q = engine::Euler(euler);
        const engine::Quat back = CreatureWireCodec::DecodeRotation(CreatureWireCodec::EncodeRotation(q));
        // Decoding makes the omitted component positive, so the result may be the negative of the
        // input. The absolute value of the dot product treats the two as equal.
        EXPECT_GT(std::abs(glm::dot(q, back)), 0.99999f) << euler.x << " " << euler.y << " " << euler.z;
        // Holds the negated input to a tighter bound, since it should pack like q itself and not
        // merely land near it.
        const engine::Quat same = CreatureWireCodec::DecodeRotation(CreatureWireCodec::EncodeRotation(-q));
        EXPECT_GT(std::abs(glm::dot(same, back)), 0.999999f) << "q and -q are one rotation";
    }
}

// Rotations whose components sit close to a rounding boundary, so that computing t in single
// precision gives a different step; the values are worked out from the packing rules in double.
TEST(CreatureWireCodecTest, RotationComponentsRoundInDoublePrecision) {
    struct ComponentCase {
        float component;
        std::uint32_t value;
    };
    // A single-precision t gives 904 and 493.
    for (const ComponentCase& c :
         {ComponentCase{0.5432902574539185f, 905}, ComponentCase{-0.02626594714820385f, 492}})
        EXPECT_EQ(CreatureWireCodec::EncodeComponent(c.component), c.value) << c.component;

    struct RotationCase {
        engine::Quat rotation;
        // The packed word and its bytes are both given, so a wrong byte order can be told apart
        // from a wrong packing.
        std::uint32_t packed;
        Bytes wire;
    };
    const RotationCase cases[] = {
        // Largest z, negative: the others flip sign; x, y, w encode as 810, 324, 905.
        {engine::QuatXYZW(-0.262f, 0.165f, -0.434f, -0.345f), 0xB2A51389u, {0x89, 0x13, 0xA5, 0xB2}},
        // Largest w; x, y, z encode as 492, 51, 687.
        {engine::QuatXYZW(-0.022f, -0.533f, 0.203f, 0.613f), 0xDEC0CEAFu, {0xAF, 0xCE, 0xC0, 0xDE}},
    };
    for (const RotationCase& c : cases) {
        EXPECT_EQ(CreatureWireCodec::EncodeRotation(c.rotation), c.packed);
        auto writer = BufferSerializer::Writer();
        // A mutable copy, because SerializeRotation takes the rotation by non-const reference for
        // the sake of reading.
        engine::Quat rotation = c.rotation;
        CreatureWireCodec::SerializeRotation(writer, rotation);
        EXPECT_EQ(writer.Bytes(), c.wire);
    }
}

TEST(CreatureWireCodecTest, ColourBytesAreABGR) {
    EXPECT_EQ(ColourBytes({1, 0, 0, 1}), (Bytes{0xFF, 0x00, 0x00, 0xFF}));
    EXPECT_EQ(ColourBytes({0.3f, 0.5f, 0, 1}), (Bytes{0xFF, 0x00, 0x80, 0x4C}));  // 76.5 -> 76, 127.5 -> 128
    // Red 2 is clamped to 255, green -1 and the NaN blue become 0, and alpha 0.5 gives 127.5,
    // which rounds to the even 128, or 0x80.
    EXPECT_EQ(ColourBytes({2, -1, std::numeric_limits<float>::quiet_NaN(), 0.5f}), (Bytes{0x80, 0x00, 0x00, 0xFF}));
    const Bytes wire{0xFF, 0x00, 0x80, 0x4C};
    auto reader = BufferSerializer::Reader(wire);
    engine::Color colour;
    CreatureWireCodec::SerializeColour(reader, colour);
    // 0x4C is 76 and 0x80 is 128. The reader returns these steps divided by 255, so the original
    // 0.3 and 0.5 do not come back exactly.
    EXPECT_EQ(colour, engine::Color(76 / 255.0f, 128 / 255.0f, 0, 1));
}

TEST(CreatureWireCodecTest, OnlyExactCanonicalGuidsTravelInSixteenBytes) {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    ASSERT_TRUE(CreatureWireCodec::TryGetGuidHalves("00112233-4455-6677-8899-aabbccddeeff", low, high));
    // The first three groups are stored with their bytes reversed. The low half therefore holds
    // 00112233 in its lowest 32 bits, 4455 above it and 6677 at the top.
    EXPECT_EQ(low, 0x6677445500112233ull);
    // The last two groups keep their text order in the bytes. 88 is the first byte and so the
    // lowest, which makes the number read backwards.
    EXPECT_EQ(high, 0xFFEEDDCCBBAA9988ull);
    EXPECT_EQ(CreatureWireCodec::GuidFromHalves(low, high), "00112233-4455-6677-8899-aabbccddeeff");
    // Upper case, missing dashes, braces or a leading space would all be lost in 16 bytes, because
    // GuidFromHalves can only produce the canonical spelling. Such texts have to be turned down
    // here so that they travel as text.
    for (const char* text : {"", "00112233-4455-6677-8899-AABBCCDDEEFF", "00112233445566778899aabbccddeeff",
                             "{00112233-4455-6677-8899-aabbccddeeff}", " 00112233-4455-6677-8899-aabbccddeeff",
                             "left-arm"}) {
        EXPECT_FALSE(CreatureWireCodec::TryGetGuidHalves(text, low, high)) << text;
    }
}

// A small creature, and the bytes it must give, checked by hand field by field.
CreatureData SmallCreature() {
    // Tiling, offset and metallic are not set, so the expected bytes also fix the defaults of a
    // new creature: (1, 1), (0.25, 0) and 0.
    CreatureData creature;
    creature.name = "Rex";
    creature.patternID = "Dots";
    creature.primaryColour = {1, 0, 0, 1};
    creature.secondaryColour = {0.3f, 0.5f, 0, 1};
    creature.shine = 0.5f;
    creature.bones.emplace_back(engine::Vec3(0, 1, 2), engine::QuatIdentity(), 50.0f);
    auto eye = std::make_unique<AttachedBodyPart>();
    eye->GUID = "00112233-4455-6677-8899-aabbccddeeff";
    eye->bodyPartID = "eye";
    eye->boneIndex = 0;
    eye->serializableTransform.position = {0, 0, 1};
    eye->serializableTransform.rotation = engine::QuatIdentity();
    // Equal on all axes but not 1, which selects the short form with a single float for the scale.
    eye->serializableTransform.scale = {2, 2, 2};
    // Sets the top bit of the first flag byte. With the canonical GUID bit 0x04 and kind 0 in the
    // lowest two bits, that byte becomes 0x84.
    eye->hideFlipped = true;
    creature.attachedBodyParts.push_back(std::move(eye));
    return creature;
}

// The complete record, 131 bytes. Numbers are little-endian, and a string is a 4-byte count of
// UTF-16 units followed by 2 bytes for each. Other tests patch this array at computed offsets, so
// a change to a field's size or place must be carried over to those offsets.
const Bytes kSmallCreature = Concat({
    {0x01},                                                  // version
    {0x03, 0, 0, 0, 'R', 0, 'e', 0, 'x', 0},                 // name
    {0x04, 0, 0, 0, 'D', 0, 'o', 0, 't', 0, 's', 0},         // pattern
    {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F},        // tiling (1, 1)
    {0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x00, 0x00},        // offset (0.25, 0)
    {0xFF, 0x00, 0x00, 0xFF},                                // primary A B G R
    {0xFF, 0x00, 0x80, 0x4C},                                // secondary
    {0x00, 0x00, 0x00, 0x3F},                                // shine 0.5
    {0x00, 0x00, 0x00, 0x00},                                // metallic 0
    {0x01, 0x00},                                            // one bone
    {0, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40},  // (0, 1, 2)
    {0x00, 0x02, 0x08, 0xE0},                                // identity
    {0x00, 0x00, 0x48, 0x42},                                // weight 50
    {0x01},                                                  // one distinct id
    {0x03, 0, 0, 0, 'e', 0, 'y', 0, 'e', 0},                 // "eye"
    {0x01, 0x00},                                            // one part
    {0x84},                                                  // plain | canonical GUID | hide flipped
    {0x04},                                                  // uniform scale
    {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF},
    {0x00},                                                  // id index
    {0x00, 0x00},                                            // bone 0
    {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F},        // (0, 0, 1)
    {0x00, 0x02, 0x08, 0xE0},                                // identity
    {0x00, 0x00, 0x00, 0x40},                                // scale 2
});

TEST(CreatureWireTest, ASmallCreatureMatchesItsHandCheckedBytes) {
    // Compares against fixed bytes rather than a round trip, which would not notice a change made
    // to the writer and the reader alike.
    EXPECT_EQ(SmallCreature().ToWireBytes(), kSmallCreature);
    const auto back = CreatureData::FromWireBytes(kSmallCreature);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "Rex");
    EXPECT_EQ(back->bones[0].weight, 50.0f);
    ASSERT_EQ(back->attachedBodyParts.size(), 1u);
    const AttachedBodyPart& eye = *back->attachedBodyParts[0];
    // Asks for the exact type, since a limb or extremity record would also bind to this reference.
    EXPECT_EQ(typeid(eye), typeid(AttachedBodyPart));
    EXPECT_EQ(eye.GUID, "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(eye.bodyPartID, "eye");
    EXPECT_EQ(eye.serializableTransform.scale, engine::Vec3(2, 2, 2));
    EXPECT_TRUE(eye.hideFlipped);
    EXPECT_FALSE(eye.hideMain);
    // Values not sent keep a new part's values.
    EXPECT_EQ(eye.stretch, engine::Vec3(0));
    EXPECT_EQ(eye.primaryColour, engine::Color(0, 0, 0, 0));
    EXPECT_EQ(eye.shine, -1.0f);
    EXPECT_EQ(eye.metallic, -1.0f);
    // The identity comes back with components of about 0.0007 instead of 0, but these encode to
    // step 512 again, so the loss does not grow with repeated sending.
    EXPECT_EQ(back->ToWireBytes(), kSmallCreature) << "a read record writes the same bytes";
}

TEST(CreatureWireTest, EveryTruncationFailsCleanly) {
    // The cut runs from 0, an empty buffer, to 130, one byte short of the whole. Each prefix must
    // be refused with a message, so no field at the end of the record is optional.
    for (std::size_t cut = 0; cut < kSmallCreature.size(); ++cut) {
        const Bytes prefix(kSmallCreature.begin(), kSmallCreature.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(ErrorOf(prefix).empty()) << cut;
    }
}

TEST(CreatureWireTest, ScaleCostsOnlyWhatItNeeds) {
    // Size of the same creature with scale 1, for which no scale bytes are sent. The cases below
    // state only what they add to it.
    const std::size_t base = [] {
        CreatureData creature = SmallCreature();
        creature.attachedBodyParts[0]->serializableTransform.scale = {1, 1, 1};
        return creature.ToWireBytes().size();
    }();
    struct Case {
        engine::Vec3 scale;
        std::size_t extra;
    };
    // A uniform 2 costs one float and an uneven scale three. 1.000001 is close enough to 1 to cost
    // nothing, while 1.01 is not.
    for (const Case& c : {Case{{2, 2, 2}, 4}, Case{{1, 2, 1}, 12}, Case{{1, 1, 1.000001f}, 0}, Case{{1, 1, 1.01f}, 12}}) {
        CreatureData creature = SmallCreature();
        creature.attachedBodyParts[0]->serializableTransform.scale = c.scale;
        const Bytes bytes = creature.ToWireBytes();
        EXPECT_EQ(bytes.size(), base + c.extra) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
        const auto back = CreatureData::FromWireBytes(bytes);
        ASSERT_TRUE(back);
        // A scale that was left out reads back as exactly 1, so the small deviation of 1.000001 is
        // dropped.
        const engine::Vec3 expected = c.extra == 0 ? engine::Vec3(1) : c.scale;
        EXPECT_EQ(back->attachedBodyParts[0]->serializableTransform.scale, expected);
    }
}

TEST(CreatureWireTest, NonCanonicalGuidsTravelAsTextUnchanged) {
    for (const char* guid : {"00112233-4455-6677-8899-AABBCCDDEEFF", "", "my-own-id", "{00112233-4455-6677-8899-aabbccddeeff}"}) {
        CreatureData creature = SmallCreature();
        creature.attachedBodyParts[0]->GUID = guid;
        auto foot = std::make_unique<AttachedExtremity>();
        // This GUID is canonical while the limb GUID is not, so one part has to carry one of them
        // in 16 bytes and the other as text.
        foot->GUID = "ffeeddcc-bbaa-9988-7766-554433221100";
        // Matches the GUID of the eye, which is a plain part and so does not count as the foot's
        // limb.
        foot->connectedLimbGUID = guid;
        creature.attachedBodyParts.push_back(std::move(foot));
        const Bytes bytes = creature.ToWireBytes();
        const auto back = CreatureData::FromWireBytes(bytes);
        ASSERT_TRUE(back) << guid;
        // The foot's limb is missing, so it stays last; the eye keeps its place.
        EXPECT_EQ(back->attachedBodyParts[0]->GUID, guid);
        const auto* extremity = dynamic_cast<const AttachedExtremity*>(back->attachedBodyParts[1].get());
        ASSERT_NE(extremity, nullptr);
        EXPECT_EQ(extremity->connectedLimbGUID, guid);
        EXPECT_EQ(extremity->GUID, "ffeeddcc-bbaa-9988-7766-554433221100");
    }
    CreatureData upper = SmallCreature();
    upper.attachedBodyParts[0]->GUID = "00112233-4455-6677-8899-AABBCCDDEEFF";
    const Bytes bytes = upper.ToWireBytes();
    // The text form replaces the 16 bytes with a 4-byte length and 36 characters of 2 bytes each:
    // 131 - 16 + 4 + 72 = 191.
    EXPECT_EQ(bytes.size(), kSmallCreature.size() - 16 + 4 + 36 * 2);
}

// 20 bones, a 3-bone limb with a foot listed before it, 10 plain parts with varied values.
CreatureData TypicalCreature() {
    CreatureData creature;
    // The last character is 4 bytes in UTF-8 and a surrogate pair in UTF-16, so the name shows
    // that the conversion handles characters of two units.
    creature.name = "Long \xF0\x9F\x90\x8D";
    creature.patternID = "Stripes";
    creature.scale = {2, 3};
    creature.offset = {0.1f, -0.4f};
    creature.primaryColour = {0.2f, 0.4f, 0.6f, 1};
    creature.secondaryColour = {0.9f, 0.1f, 0.0f, 0.5f};
    creature.shine = 0.25f;
    creature.metallic = 0.75f;
    for (int i = 0; i < 20; ++i) {
        creature.bones.emplace_back(engine::Vec3(0, 0.5f, 0.1f * static_cast<float>(i)),
                                    engine::Euler(static_cast<float>(i * 7), static_cast<float>(i * 13), 0),
                                    static_cast<float>(i * 5));
    }
    auto limb = std::make_unique<AttachedLimb>("leg");
    limb->boneIndex = 4;
    limb->serializableTransform.rotation = engine::Euler(0, 0, 30);
    limb->serializableTransform.scale = {1, 1, 1};
    for (int i = 0; i < 3; ++i) limb->bones.emplace_back(engine::Vec3(0.3f, -0.2f * i, 0.4f), engine::QuatIdentity(), 0);
    auto foot = std::make_unique<AttachedExtremity>("foot");
    // Has to happen before the limb is moved into the creature, after which the pointer is null.
    foot->connectedLimbGUID = limb->GUID;
    foot->serializableTransform.rotation = engine::QuatIdentity();
    foot->serializableTransform.scale = {1.5f, 1.5f, 1.5f};
    foot->primaryColour = {0.1f, 0.1f, 0.1f, 1};
    creature.attachedBodyParts.push_back(std::move(foot));
    creature.attachedBodyParts.push_back(std::move(limb));
    for (int i = 0; i < 10; ++i) {
        // Ten parts share two ids, so the table of distinct ids holds four entries with the leg
        // and the foot, and the parts refer to them by index.
        auto part = std::make_unique<AttachedBodyPart>(i % 2 ? "eye" : "spike");
        part->boneIndex = i;
        part->serializableTransform.position = {0.1f * i, 0.2f, -0.3f};
        part->serializableTransform.rotation = engine::Euler(static_cast<float>(i * 30), 0, 0);
        // Part 0 gets scale 1 and so exercises the omitted form, while the others need all three
        // values.
        part->serializableTransform.scale = {1, 1 + 0.1f * i, 1};
        if (i % 3 == 0) part->stretch = {0.5f, -0.25f, 0};
        if (i % 4 == 0) part->secondaryColour = {0, 1, 0, 1};
        // Zero is a set value and differs from the -1 of an unset shine. It must be sent, or the
        // part would come back unset.
        if (i == 5) part->shine = 0.0f;
        if (i == 6) part->metallic = 1.0f;
        part->hideMain = i == 7;
        creature.attachedBodyParts.push_back(std::move(part));
    }
    return creature;
}

// Uses the absolute dot product because packing may return the negated quaternion, which is the
// same rotation.
void ExpectRotationNear(const engine::Quat& a, const engine::Quat& b) {
    EXPECT_GT(std::abs(glm::dot(a, b)), 0.99999f);
}

void ExpectColourNear(const engine::Color& a, const engine::Color& b) {
    // Rounding to 255 steps is off by at most half a step, about 0.00196; the small extra term
    // allows for floating-point error.
    const float step = 0.5f / 255.0f + 1e-6f;
    EXPECT_NEAR(a.r, b.r, step);
    EXPECT_NEAR(a.g, b.g, step);
    EXPECT_NEAR(a.b, b.b, step);
    EXPECT_NEAR(a.a, b.a, step);
}

TEST(CreatureWireTest, ATypicalCreatureRoundTripsWithOnlyTheKnownLosses) {
    const CreatureData sent = TypicalCreature();
    const auto received = CreatureData::FromWireBytes(sent.ToWireBytes());
    ASSERT_TRUE(received);
    // Text and plain floats must match exactly. Only packed rotations and colours are compared
    // with a tolerance.
    EXPECT_EQ(received->name, sent.name);
    EXPECT_EQ(received->patternID, sent.patternID);
    EXPECT_EQ(received->scale, sent.scale);
    EXPECT_EQ(received->offset, sent.offset);
    ExpectColourNear(received->primaryColour, sent.primaryColour);
    ExpectColourNear(received->secondaryColour, sent.secondaryColour);
    EXPECT_EQ(received->shine, sent.shine);
    EXPECT_EQ(received->metallic, sent.metallic);
    ASSERT_EQ(received->bones.size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(received->bones[i].position, sent.bones[i].position);
        EXPECT_EQ(received->bones[i].weight, sent.bones[i].weight);
        ExpectRotationNear(received->bones[i].rotation, sent.bones[i].rotation);
    }

    // The foot was listed first; it arrives right after its limb.
    const auto order = CreatureData::InConstructionOrder(sent.attachedBodyParts);
    ASSERT_EQ(received->attachedBodyParts.size(), 12u);
    EXPECT_EQ(order[0]->bodyPartID, "leg");
    EXPECT_EQ(order[1]->bodyPartID, "foot");
    for (std::size_t i = 0; i < order.size(); ++i) {
        const AttachedBodyPart& a = *order[i];
        const AttachedBodyPart& b = *received->attachedBodyParts[i];
        // A part that came back as the base type would still match in the shared fields, so the
        // type is compared separately.
        EXPECT_EQ(typeid(a), typeid(b)) << i;
        EXPECT_EQ(a.GUID, b.GUID);
        EXPECT_EQ(a.bodyPartID, b.bodyPartID);
        EXPECT_EQ(a.boneIndex, b.boneIndex);
        EXPECT_EQ(a.serializableTransform.position, b.serializableTransform.position);
        EXPECT_EQ(a.serializableTransform.scale, b.serializableTransform.scale);
        ExpectRotationNear(a.serializableTransform.rotation, b.serializableTransform.rotation);
        EXPECT_EQ(a.stretch, b.stretch);
        ExpectColourNear(a.primaryColour, b.primaryColour);
        ExpectColourNear(a.secondaryColour, b.secondaryColour);
        EXPECT_EQ(a.shine, b.shine);
        EXPECT_EQ(a.metallic, b.metallic);
        EXPECT_EQ(a.hideMain, b.hideMain);
        EXPECT_EQ(a.hideFlipped, b.hideFlipped);
    }
    const auto* limb = dynamic_cast<const AttachedLimb*>(received->attachedBodyParts[0].get());
    ASSERT_NE(limb, nullptr);
    ASSERT_EQ(limb->bones.size(), 3u);
    EXPECT_EQ(limb->bones[2].position, engine::Vec3(0.3f, -0.4f, 0.4f));
    const auto* foot = dynamic_cast<const AttachedExtremity*>(received->attachedBodyParts[1].get());
    ASSERT_NE(foot, nullptr);
    // Compared with the GUID of the received limb, so the link between the two parts must hold
    // within the new record.
    EXPECT_EQ(foot->connectedLimbGUID, limb->GUID);
}

TEST(CreatureWireTest, WritingFailsAtTheLimitsWithTheNumbers) {
    CreatureData ids;
    // 255 distinct ids are the most the id table accepts. The parts stay far below their own limit
    // of 1024, so the next id can only fail on the table.
    for (int i = 0; i < 255; ++i) ids.attachedBodyParts.push_back(std::make_unique<AttachedBodyPart>("part" + std::to_string(i)));
    ASSERT_TRUE(CreatureData::FromWireBytes(ids.ToWireBytes()));
    ids.attachedBodyParts.push_back(std::make_unique<AttachedBodyPart>("one more"));
    // The message must contain both the count found and the limit.
    EXPECT_TRUE(Names(WriteErrorOf(ids), {"256", "255"})) << WriteErrorOf(ids);

    CreatureData parts;
    // All parts share one id, so the id table stays at one entry and only the part count reaches
    // its limit.
    for (int i = 0; i < 1024; ++i) parts.attachedBodyParts.push_back(std::make_unique<AttachedBodyPart>("eye"));
    const auto accepted = CreatureData::FromWireBytes(parts.ToWireBytes());
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->attachedBodyParts.size(), 1024u);
    parts.attachedBodyParts.push_back(std::make_unique<AttachedBodyPart>("eye"));
    EXPECT_TRUE(Names(WriteErrorOf(parts), {"1025", "1024"})) << WriteErrorOf(parts);

    CreatureData bones;
    bones.bones.resize(1025);
    EXPECT_TRUE(Names(WriteErrorOf(bones), {"1025", "1024"})) << WriteErrorOf(bones);

    // Null entries are dropped with a warning; they do not count.
    CreatureData holes = SmallCreature();
    // Placed first, so the expected bytes also show that dropping it shifts no index and leaves no
    // gap.
    holes.attachedBodyParts.insert(holes.attachedBodyParts.begin(), nullptr);
    // Must exist before the write in order to catch the warning.
    engine::LogCapture log;
    EXPECT_EQ(holes.ToWireBytes(), kSmallCreature);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST(CreatureWireTest, ReadingRefusesForgedVersionsAndCounts) {
    // The version byte alone is enough: the reader must complain about the version rather than
    // about the missing data behind it.
    EXPECT_TRUE(Names(ErrorOf({0x02}), {"version 2", "1"})) << ErrorOf({0x02});

    // The small creature's bone count is at offset 55; its part count follows the bone and the id table.
    const std::size_t boneCount = 1 + 10 + 12 + 8 + 8 + 4 + 4 + 4 + 4;
    Bytes bones = kSmallCreature;
    // The count is little-endian: 0x01 followed by 0x04 is 0x0401, or 1025.
    bones[boneCount] = 0x01;
    bones[boneCount + 1] = 0x04;  // 1025
    EXPECT_TRUE(Names(ErrorOf(bones), {"1025", "1024"})) << ErrorOf(bones);
    bones[boneCount] = 0x00;  // 1024 is allowed, but the bytes are not there
    // The high byte is still 0x04, so the count is 1024. It is checked against the bytes that
    // remain, so a short message cannot claim a long list.
    EXPECT_TRUE(Names(ErrorOf(bones), {"bone list of 1024", "cannot fit"})) << ErrorOf(bones);

    // Adds the 2-byte bone count, one bone of 12 + 4 + 4 bytes, the id count and the 10 bytes of
    // eye, which gives 88.
    const std::size_t partCount = boneCount + 2 + 20 + 1 + 10;
    Bytes parts = kSmallCreature;
    parts[partCount] = 0x01;
    parts[partCount + 1] = 0x04;
    EXPECT_TRUE(Names(ErrorOf(parts), {"1025", "1024"})) << ErrorOf(parts);
    // 0xFFFF is the largest value the field can hold. It must read as 65535, not as a negative
    // number that would slip under the limit.
    parts[partCount] = 0xFF;
    parts[partCount + 1] = 0xFF;
    EXPECT_TRUE(Names(ErrorOf(parts), {"65535", "1024"})) << ErrorOf(parts);
}

TEST(CreatureWireTest, ReadingToleratesWhatItCanMakeSenseOf) {
    // Offset 90, the first flag byte of the only part: the part count at 88 plus its 2 bytes.
    const std::size_t part = 1 + 10 + 12 + 8 + 8 + 4 + 4 + 4 + 4 + 2 + 20 + 1 + 10 + 2;
    // An id index beyond the table gives an empty id.
    Bytes badIndex = kSmallCreature;
    // Skips the 2 flag bytes and the 16-byte GUID to reach the id index at 108. The table has one
    // entry, so 7 is out of range.
    badIndex[part + 2 + 16] = 7;
    auto read = CreatureData::FromWireBytes(badIndex);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->attachedBodyParts[0]->bodyPartID, "");
    // Kind 3 reads as a plain part.
    Bytes kind3 = kSmallCreature;
    // The kind sits in the lowest two bits, so 0x84 becomes 0x87 and the other flags stay as they
    // were.
    kind3[part] |= 3;
    read = CreatureData::FromWireBytes(kind3);
    ASSERT_TRUE(read);
    const AttachedBodyPart& kind3Part = *read->attachedBodyParts[0];
    EXPECT_EQ(typeid(kind3Part), typeid(AttachedBodyPart));
    // Scale mode 3 reads three values, like mode 2.
    Bytes mode3 = kSmallCreature;
    // The scale mode sits in bits 2 and 3 of the second flag byte; this replaces mode 1, the
    // uniform scale.
    mode3[part + 1] = 3 << 2;
    // The scale is the last field of the record, so the two extra floats can simply be appended
    // behind the existing 2.
    mode3.insert(mode3.end(), {0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x80, 0x40});  // 3, 4 after the 2
    read = CreatureData::FromWireBytes(mode3);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->attachedBodyParts[0]->serializableTransform.scale, engine::Vec3(2, 3, 4));
    // A bone index is 16 bits, read back with its sign.
    CreatureData negative = SmallCreature();
    // Sent as 0xFFFF; without sign extension it would come back as 65535.
    negative.attachedBodyParts[0]->boneIndex = -1;
    read = CreatureData::FromWireBytes(negative.ToWireBytes());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->attachedBodyParts[0]->boneIndex, -1);
}

// A part's own NetworkSerialize uses a wider form than the one inside a creature: a 32-bit bone
// index, GUIDs as text and unpacked floats.
TEST(CreatureWireTest, PlainPartFormCarriesEveryField) {
    AttachedLimb limb("leg");
    limb.GUID = "L";
    // Too large for the 16 bits used inside a creature, so it only survives if this form keeps all
    // 32.
    limb.boneIndex = 70000;
    limb.serializableTransform.scale = {1, 2, 3};
    limb.primaryColour = {0.3f, 0, 0, 0};
    limb.hideMain = true;
    limb.bones.emplace_back(engine::Vec3(1, 2, 3), engine::QuatXYZW(0, 0, 0, 0), 7.0f);
    auto writer = BufferSerializer::Writer();
    limb.NetworkSerialize(writer);
    const Bytes bytes = writer.TakeBytes();
    // In order: GUID, id, bone index, 40 bytes of position, rotation and scale, stretch, two
    // colours, shine, metallic and the two hide flags, 114 bytes in all.
    const std::size_t base = (4 + 2) + (4 + 6) + 4 + 40 + 12 + 16 + 16 + 4 + 4 + 1 + 1;
    // The limb adds a 4-byte bone count and 32 bytes for its bone: position 12, rotation 16,
    // weight 4.
    EXPECT_EQ(bytes.size(), base + 4 + 32);
    // The GUID takes 6 bytes and the id 10, so the bone index starts at 16. 70000 is 0x11170, sent
    // lowest byte first.
    EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 20), (Bytes{0x70, 0x11, 0x01, 0x00})) << "int32 bone index";

    auto reader = BufferSerializer::Reader(bytes);
    AttachedLimb back;
    back.NetworkSerialize(reader);
    // Nothing left over means the reader consumed as many bytes as the writer produced, so a
    // following part would start in the right place.
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(back.GUID, "L");
    EXPECT_EQ(back.bodyPartID, "leg");
    EXPECT_EQ(back.boneIndex, 70000);
    EXPECT_EQ(back.serializableTransform.scale, engine::Vec3(1, 2, 3));
    EXPECT_EQ(back.primaryColour, limb.primaryColour) << "full floats, no rounding";
    EXPECT_TRUE(back.hideMain);
    ASSERT_EQ(back.bones.size(), 1u);
    EXPECT_EQ(back.bones[0].weight, 7.0f);

    AttachedExtremity foot;
    foot.connectedLimbGUID = "L";
    auto footWriter = BufferSerializer::Writer();
    foot.NetworkSerialize(footWriter);
    auto footReader = BufferSerializer::Reader(footWriter.Bytes());
    AttachedExtremity footBack;
    footBack.NetworkSerialize(footReader);
    EXPECT_EQ(footBack.connectedLimbGUID, "L");
    // An extremity built without arguments has an empty GUID, and reading keeps it empty instead
    // of making one up.
    EXPECT_EQ(footBack.GUID, "");
}

}  // namespace
}  // namespace vexmold
