// The JSON form of a creature: field names, declaration order, and part kinds under "$type".
#include "creature/model/creature_data.h"

#include <gtest/gtest.h>

#include "core/utility/collection_utility.h"

namespace vexmold {
namespace {

// The limb has its scale and rotation set while the foot keeps the default pose, so the expected
// text covers both. The GUIDs are short labels, which the JSON form carries as plain text.
CreatureData CreatureWithLimbAndFoot() {
    CreatureData creature;
    creature.name = "Rex";
    creature.patternID = "Dots";
    auto limb = std::make_unique<AttachedLimb>();
    limb->GUID = "L";
    limb->bodyPartID = "leg";
    limb->boneIndex = 2;
    limb->serializableTransform.scale = {1, 1, 1};
    limb->serializableTransform.rotation = engine::QuatIdentity();
    limb->bones.emplace_back(engine::Vec3(0, 1, 0), engine::QuatIdentity(), 0.0f);
    auto foot = std::make_unique<AttachedExtremity>();
    foot->GUID = "F";
    foot->bodyPartID = "foot";
    foot->connectedLimbGUID = "L";
    foot->shine = 0.1f;
    foot->hideMain = true;
    creature.attachedBodyParts.push_back(std::move(limb));
    creature.attachedBodyParts.push_back(std::move(foot));
    return creature;
}

// The pose of a part that was never given one: scale and rotation are all zeros, and even w is 0.
// Only the foot uses it.
constexpr const char* kZeroPose =
    R"("serializableTransform":{"position":{"x":0,"y":0,"z":0},"scale":{"x":0,"y":0,"z":0},"rotation":{"x":0,"y":0,"z":0,"w":0}})";
// Both parts leave these three fields unset, and JSON writes them out all the same, unlike the
// wire form, which skips them.
constexpr const char* kUnsetLooks =
    R"("stretch":{"x":0,"y":0,"z":0},"primaryColour":{"r":0,"g":0,"b":0,"a":0},"secondaryColour":{"r":0,"g":0,"b":0,"a":0})";

// Compares the whole text, so a renamed, moved or dropped field fails the test. The kind comes
// first in each part, then the shared fields, then those of the kind itself: bones for the limb,
// connectedLimbGUID for the foot.
TEST(CreatureJsonTest, WritesFieldNamesInOrderWithPartKinds) {
    const std::string expected =
        std::string(R"({"name":"Rex","bones":[],"attachedBodyParts":[)") +
        R"({"$type":"AttachedLimb","GUID":"L","bodyPartID":"leg","boneIndex":2,)" +
        R"("serializableTransform":{"position":{"x":0,"y":0,"z":0},"scale":{"x":1,"y":1,"z":1},"rotation":{"x":0,"y":0,"z":0,"w":1}},)" +
        kUnsetLooks + R"(,"shine":-1,"metallic":-1,"hideMain":false,"hideFlipped":false,)" +
        R"("bones":[{"position":{"x":0,"y":1,"z":0},"rotation":{"x":0,"y":0,"z":0,"w":1},"weight":0}]},)" +
        R"({"$type":"AttachedExtremity","GUID":"F","bodyPartID":"foot","boneIndex":-1,)" + kZeroPose + "," +
        kUnsetLooks + R"(,"shine":0.1,"metallic":-1,"hideMain":true,"hideFlipped":false,"connectedLimbGUID":"L"}],)" +
        R"("patternID":"Dots","scale":{"x":1,"y":1},"offset":{"x":0.25,"y":0},)" +
        R"("primaryColour":{"r":1,"g":1,"b":1,"a":1},"secondaryColour":{"r":0,"g":0,"b":0,"a":1},"shine":0,"metallic":0})";
    EXPECT_EQ(engine::ToJson(CreatureWithLimbAndFoot()), expected);
}

// Covers a full round trip, then a sparse text, then texts that must be refused.
TEST(CreatureJsonTest, ReadingRestoresKindsAndKeepsDefaultsForMissingKeys) {
    const CreatureData original = CreatureWithLimbAndFoot();
    const std::string text = engine::ToJson(original);
    std::string error;
    const auto back = engine::FromJson<CreatureData>(text, &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->attachedBodyParts.size(), 2u);
    const auto* limb = dynamic_cast<const AttachedLimb*>(back->attachedBodyParts[0].get());
    const auto* foot = dynamic_cast<const AttachedExtremity*>(back->attachedBodyParts[1].get());
    ASSERT_NE(limb, nullptr);
    ASSERT_NE(foot, nullptr);
    EXPECT_EQ(limb->bones.size(), 1u);
    EXPECT_EQ(foot->connectedLimbGUID, "L");
    EXPECT_EQ(foot->shine, 0.1f);
    // Writing the record again and comparing the text checks all the listed fields at once, beyond
    // the few looked at above.
    EXPECT_EQ(engine::ToJson(*back), text) << "the text is stable through a round trip";

    // An unknown key is skipped, missing keys keep their defaults, and a null part stays in the
    // list as an empty entry, so the size is 2.
    const auto sparse = engine::FromJson<CreatureData>(
        R"({"name":"A","extra":5,"attachedBodyParts":[{"$type":"AttachedBodyPart","bodyPartID":"eye"},null]})");
    ASSERT_TRUE(sparse);
    EXPECT_EQ(sparse->patternID, CreatureData::DEFAULT_TEXT);
    EXPECT_EQ(sparse->offset, engine::Vec2(0.25f, 0));
    ASSERT_EQ(sparse->attachedBodyParts.size(), 2u);
    EXPECT_EQ(sparse->attachedBodyParts[0]->boneIndex, -1);
    EXPECT_EQ(sparse->attachedBodyParts[0]->shine, -1.0f);
    EXPECT_EQ(sparse->attachedBodyParts[1], nullptr);

    // In turn: a part without its kind, a kind that does not exist, text where a number belongs,
    // and an object that is never closed. Each must give no record at all, not a partly filled
    // one.
    for (const char* bad : {R"({"attachedBodyParts":[{"bodyPartID":"eye"}]})",
                            R"({"attachedBodyParts":[{"$type":"Wing"}]})", R"({"bones":[{"weight":"heavy"}]})",
                            R"({"name":"Rex")"}) {
        EXPECT_FALSE(engine::FromJson<CreatureData>(bad)) << bad;
    }
}

// The copy must hold parts at other addresses and yet write the same text, so it is both separate
// and complete.
TEST(CreatureJsonTest, DeepCopyIsAJsonRoundTrip) {
    const CreatureData original = CreatureWithLimbAndFoot();
    const CreatureData copy = CollectionUtility::DeepCopy(original);
    ASSERT_EQ(copy.attachedBodyParts.size(), 2u);
    EXPECT_NE(copy.attachedBodyParts[0].get(), original.attachedBodyParts[0].get());
    EXPECT_EQ(engine::ToJson(copy), engine::ToJson(original));
}

}  // namespace
}  // namespace vexmold
