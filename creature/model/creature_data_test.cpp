// The creature records: defaults, constructors, Reset, copies and the construction order.
#include "creature/model/creature_data.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/guid/guid.h"
#include "engine/log/log.h"

namespace vexmold {
namespace {

// Pins the values that the JSON reader falls back on for missing keys and the wire reader for
// fields not sent.
TEST(CreatureDataTest, NewRecordsHoldTheirDefaults) {
    const CreatureData creature;
    EXPECT_EQ(creature.name, "");
    EXPECT_EQ(creature.patternID, CreatureData::DEFAULT_TEXT);
    EXPECT_EQ(creature.Tiling(), engine::Vec2(1, 1));
    EXPECT_EQ(creature.Offset(), engine::Vec2(0.25f, 0));
    EXPECT_EQ(creature.primaryColour, engine::Color(1, 1, 1, 1));
    EXPECT_EQ(creature.secondaryColour, engine::Color(0, 0, 0, 1));
    EXPECT_EQ(creature.shine, 0.0f);

    // The default rotation is all zeros, not the identity, whose w is 1. Code that needs a real
    // rotation has to set one.
    const Bone bone;
    EXPECT_EQ(bone.rotation, engine::QuatXYZW(0, 0, 0, 0));

    // A plain part starts without a GUID and with bone index -1. Its zero colours and the unset
    // shine are what SerializePart treats as absent.
    const AttachedBodyPart plain;
    EXPECT_EQ(plain.GUID, "");
    EXPECT_EQ(plain.boneIndex, -1);
    EXPECT_EQ(plain.shine, CreatureData::UNSET_MATERIAL_VALUE);
    EXPECT_EQ(plain.primaryColour, engine::Color(0, 0, 0, 0));
    EXPECT_EQ(plain.serializableTransform.rotation, engine::QuatXYZW(0, 0, 0, 0));

    // Built from a part id, a limb gets a GUID of its own, so two limbs with the same id can still
    // be told apart by their extremities.
    const AttachedLimb a("leg");
    const AttachedLimb b("leg");
    EXPECT_EQ(a.bodyPartID, "leg");
    ASSERT_TRUE(engine::Guid::Parse(a.GUID));
    // Parsing and printing must give back the same text, which shows that the GUID is already in
    // its standard spelling.
    EXPECT_EQ(engine::Guid::Parse(a.GUID)->ToString(), a.GUID);
    EXPECT_NE(a.GUID, b.GUID);
}

TEST(CreatureDataTest, ResetEmptiesTheSameListsAndCopiesShareNothing) {
    CreatureData creature;
    creature.name = "Rex";
    creature.patternID = "Dots";
    creature.scale = {3, 3};
    creature.primaryColour = {0.2f, 0.2f, 0.2f, 1};
    creature.metallic = 0.7f;
    creature.bones.emplace_back();
    creature.attachedBodyParts.push_back(std::make_unique<AttachedLimb>("leg"));

    // Copied before the reset, so that the checks at the end can show the copy does not follow the
    // original.
    CreatureData copy = creature;
    ASSERT_EQ(copy.attachedBodyParts.size(), 1u);
    EXPECT_NE(copy.attachedBodyParts[0].get(), creature.attachedBodyParts[0].get());
    // The cast shows that cloning kept the derived kind; a copy made as a plain part would lose
    // the limb's bones.
    EXPECT_NE(dynamic_cast<AttachedLimb*>(copy.attachedBodyParts[0].get()), nullptr);

    // Code that holds a reference to either list must still see the live list after a reset, so
    // the addresses are compared.
    const auto* bones = &creature.Bones();
    const auto* parts = &creature.AttachedBodyParts();
    creature.bones.reserve(16);
    // Taken after the reserve, which may move the elements to a new block; clear then keeps that
    // block.
    const Bone* storage = creature.bones.data();
    creature.Reset();
    EXPECT_EQ(&creature.Bones(), bones);
    EXPECT_EQ(&creature.AttachedBodyParts(), parts);
    EXPECT_TRUE(creature.bones.empty());
    EXPECT_EQ(creature.bones.data(), storage) << "emptied in place, not replaced";
    EXPECT_TRUE(creature.attachedBodyParts.empty());
    EXPECT_EQ(creature.name, CreatureData::DEFAULT_TEXT);
    EXPECT_EQ(creature.patternID, CreatureData::DEFAULT_TEXT);
    EXPECT_EQ(creature.scale, engine::Vec2(1, 1));
    EXPECT_EQ(creature.primaryColour, engine::Color(1, 1, 1, 1));
    EXPECT_EQ(creature.metallic, 0.0f);
    EXPECT_EQ(copy.name, "Rex") << "the copy kept its own values";
}

std::unique_ptr<AttachedBodyPart> Plain(const char* guid) {
    auto part = std::make_unique<AttachedBodyPart>();
    part->GUID = guid;
    return part;
}
std::unique_ptr<AttachedBodyPart> Limb(const char* guid) {
    auto part = std::make_unique<AttachedLimb>();
    part->GUID = guid;
    return part;
}
// The limb's GUID is a field of the derived type, so it is set before the pointer is converted to
// the base type.
std::unique_ptr<AttachedBodyPart> Extremity(const char* guid, const char* limb) {
    auto part = std::make_unique<AttachedExtremity>();
    part->GUID = guid;
    part->connectedLimbGUID = limb;
    return part;
}

// Reduces the ordered parts to their GUIDs, so that a whole order can be compared in one
// expectation.
std::vector<std::string> Order(const CreatureData::PartList& parts) {
    std::vector<std::string> guids;
    for (const AttachedBodyPart* part : CreatureData::InConstructionOrder(parts)) guids.push_back(part->GUID);
    return guids;
}

TEST(CreatureDataTest, ExtremitiesFollowTheirLimbs) {
    // The cases hold functions that make parts, not the parts, because a braced list copies its
    // elements and a unique_ptr cannot be copied. The warnings field counts log messages, not
    // orphans: the last case has two orphans and expects one message.
    struct Case {
        std::vector<std::function<std::unique_ptr<AttachedBodyPart>()>> parts;
        std::vector<std::string> expected;
        int warnings;
    };
    // The first case puts the foot before its limb, so it has to wait; the third is already in
    // order and must come out unchanged.
    const Case cases[] = {
        {{[] { return Extremity("E", "L"); }, [] { return Limb("L"); }}, {"L", "E"}, 0},
        {{[] { return Extremity("E", "nobody"); }}, {"E"}, 1},
        {{[] { return Plain("A"); }, [] { return Limb("L"); }, [] { return Extremity("E", "L"); }, [] { return Plain("B"); }},
         {"A", "L", "E", "B"},
         0},
        // Two feet waiting for one limb come out from the last pending to the first.
        {{[] { return Extremity("E1", "L"); }, [] { return Extremity("E2", "L"); }, [] { return Plain("A"); },
          [] { return Limb("L"); }},
         {"A", "L", "E2", "E1"},
         0},
        // A hand held by a foot's GUID is placed once that foot is.
        {{[] { return Extremity("H", "F"); }, [] { return Extremity("F", "L"); }, [] { return Limb("L"); }},
         {"L", "F", "H"},
         0},
        {{[] { return Extremity("O1", "x"); }, [] { return Plain("A"); }, [] { return Extremity("O2", "y"); }},
         {"A", "O1", "O2"},
         1},
    };
    for (const Case& c : cases) {
        CreatureData::PartList parts;
        for (const auto& make : c.parts) parts.push_back(make());
        parts.push_back(nullptr);  // empty entries are left out
        // Must exist before Order runs, since the warning is logged inside that call. A new
        // capture for each case keeps the counts apart.
        engine::LogCapture log;
        EXPECT_EQ(Order(parts), c.expected);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings);
    }
}

}  // namespace
}  // namespace vexmold
