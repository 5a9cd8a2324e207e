/*
 * Checks that registry keys depend on the text alone, that a creature comes back from its JSON
 * with its part type intact, and that failed lookups report false. The runtime is passed
 * explicitly to each call, and the second test uses two of them to show that their entries stay
 * apart.
 */
#include "creature/model/creature_text_registry.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"

namespace vexmold {
namespace {

class CreatureTextRegistryTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    // Declared after the runtime, so it is destroyed first, while the runtime it was given still
    // exists.
    engine::Runtime::Scope scope{runtime};
};

TEST_F(CreatureTextRegistryTest, KeysAreTheLowerCaseSha256OfTheText) {
    EXPECT_EQ(CreatureTextRegistry::Register(runtime, ""), "");
    // SHA-256("abc"), a standard test vector.
    EXPECT_EQ(CreatureTextRegistry::Register(runtime, "abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    CreatureData creature;
    creature.name = "Statue";
    // A derived part, so the cast below shows that the text keeps the part's concrete type and not
    // just its base fields.
    creature.attachedBodyParts.push_back(std::make_unique<AttachedLimb>("leg"));
    const std::string json = engine::ToJson(creature);
    const std::string key = CreatureTextRegistry::Register(runtime, json);
    EXPECT_EQ(key.size(), 64u);
    EXPECT_EQ(CreatureTextRegistry::Register(runtime, json), key) << "the same text, the same key";

    CreatureData found;
    ASSERT_TRUE(CreatureTextRegistry::TryGet(runtime, key, found));
    EXPECT_EQ(found.name, "Statue");
    ASSERT_EQ(found.attachedBodyParts.size(), 1u);
    EXPECT_NE(dynamic_cast<AttachedLimb*>(found.attachedBodyParts[0].get()), nullptr);

    EXPECT_FALSE(CreatureTextRegistry::TryGet(runtime, "", found));
    EXPECT_FALSE(CreatureTextRegistry::TryGet(runtime, "unknown", found));
    // This text has a key, so the lookup gets past the map and fails in the JSON parse instead.
    EXPECT_FALSE(CreatureTextRegistry::TryGet(runtime, CreatureTextRegistry::Register(runtime, "abc"), found))
        << "not a creature";
    EXPECT_EQ(found.name, "Statue") << "a failed lookup leaves the record alone";

    CreatureTextRegistry::Clear(runtime);
    EXPECT_FALSE(CreatureTextRegistry::TryGet(runtime, key, found));
}

TEST_F(CreatureTextRegistryTest, EachRuntimeHasItsOwnRegistry) {
    const std::string key = CreatureTextRegistry::Register(runtime, R"({"name":"Here"})");
    engine::Runtime other;
    // With a second scope open, the lookups below show that the registry follows its argument.
    engine::Runtime::Scope otherScope(other);
    CreatureData found;
    EXPECT_FALSE(CreatureTextRegistry::TryGet(other, key, found));
    EXPECT_TRUE(CreatureTextRegistry::TryGet(runtime, key, found)) << "whichever runtime is current";
    EXPECT_EQ(found.name, "Here");
}

}  // namespace
}  // namespace vexmold
