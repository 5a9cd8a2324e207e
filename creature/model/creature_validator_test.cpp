/*
 * Checks which creature records are accepted, which reason is given when several checks could
 * fail, and how the item databases shape the result. The fixture makes a runtime current and gives
 * it a manager holding five small body part items. Valid() builds a record that fits those items,
 * and a test then breaks one thing in it and calls the validator with an explicit manager. Records
 * are built afresh for each table case, but items are shared through the manager, so a changed
 * item stays changed until it is reset. The closing tests use managers of other runtimes.
 */
#include "creature/model/creature_validator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "core/database/database_manager.h"
#include "creature/model/body_part_kinds.h"
#include "creature/model/item_databases.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace vexmold {
namespace {

using engine::Vec3;

// gtest builds a new fixture for each TEST_F, so items changed by one test do not reach the next.
// Within one test they do persist.
class CreatureValidatorTest : public ::testing::Test {
protected:
    // Runs after the members are constructed, so scope has already made runtime current when the
    // game object is created.
    void SetUp() override {
        auto* databases = engine::GameObject::Create("databases")->AddComponent<DatabaseManager>();
        auto parts = std::make_shared<Database>();
        auto prefab = std::make_shared<engine::Prefab>();
        // Gives each item the same prefab, complexity 10 and health 100, so a total can be read
        // off the number of parts: three known parts make 30 and 300. The kind and limb bone count
        // are what tell the items apart for the record checks.
        auto add = [&](std::shared_ptr<BodyPart> part, PartConstructorKind kind, int limbBones) {
            part->templates.constructible = prefab;
            part->templates.constructorKind = kind;
            part->templates.limbBoneCount = limbBones;
            part->complexity = 10;
            part->health = 100;
            parts->Set(part->Name(), part);
        };
        add(std::make_shared<Detail>("horn"), PartConstructorKind::BodyPart, 0);
        auto leg = std::make_shared<Leg>("leg");
        // Set on the leg alone. The stump is also a three-bone limb but keeps the default, which
        // lets a case replace the leg without tripping the bone count check first.
        leg->canAttachExtremity = true;
        add(leg, PartConstructorKind::Limb, 3);
        add(std::make_shared<vexmold::Arm>("stump"), PartConstructorKind::Limb, 3);  // carries nothing
        add(std::make_shared<vexmold::Foot>("foot"), PartConstructorKind::Extremity, 0);
        // Has the same prefab as the horn and differs only in id and kind, so it is the kind None
        // that makes it count as having no template.
        add(std::make_shared<Detail>("bare"), PartConstructorKind::None, 0);
        // The manager finds the items under this key. A manager without the entry makes the
        // validator throw, as a later test shows.
        databases->databases.emplace(item_databases::kBodyParts, parts);
    }

    // Returns the base record type, whatever the id. Cases use this to put a limb's or an
    // extremity's id on a record of the wrong type.
    static std::unique_ptr<AttachedBodyPart> Part(const std::string& id, const std::string& guid) {
        auto part = std::make_unique<AttachedBodyPart>();
        Fill(*part, id, guid);
        return part;
    }
    // The default of 3 bones equals the limb bone count of the leg and stump templates; any other
    // number has to fail against them.
    static std::unique_ptr<AttachedLimb> Limb(const std::string& id, const std::string& guid, int bones = 3) {
        auto limb = std::make_unique<AttachedLimb>();
        Fill(*limb, id, guid);
        for (int b = 0; b < bones; ++b)
            limb->bones.emplace_back(Vec3(0.1f * b, 0, 0), engine::QuatIdentity(), 0);
        return limb;
    }
    // The first argument is the foot's own GUID, the second the GUID of the limb it hangs on. Both
    // are strings, so swapping them would compile.
    static std::unique_ptr<AttachedExtremity> Foot(const std::string& guid, const std::string& limb) {
        auto foot = std::make_unique<AttachedExtremity>();
        Fill(*foot, "foot", guid);
        foot->connectedLimbGUID = limb;
        return foot;
    }
    // Sets what a valid part needs beyond its defaults. Stretch, colours, shine and metallic are
    // left alone, and the valid case relies on those defaults passing.
    static void Fill(AttachedBodyPart& part, const std::string& id, const std::string& guid) {
        part.bodyPartID = id;
        part.GUID = guid;
        // Bone 1 exists in any spine of the minimum length of 2, so replacing the spine with 20
        // bones leaves the parts attached to a real bone.
        part.boneIndex = 1;
        part.serializableTransform.scale = Vec3(1);
        part.serializableTransform.rotation = engine::QuatIdentity();
    }

    // Four bones, a horn, a leg with its foot: complexity 4 + 30, health 300.
    static CreatureData Valid() {
        // The part order matters: horn at 0, leg at 1, foot at 2. The foot names GUID l and must
        // come after the leg, and the cases address parts by these indexes.
        CreatureData data;
        data.name = "Walker";
        for (int i = 0; i < 4; ++i)
            data.bones.emplace_back(Vec3(0, 0.5f, 0.2f * i), engine::QuatIdentity(), 10);
        data.attachedBodyParts.push_back(Part("horn", "h"));
        data.attachedBodyParts.push_back(Limb("leg", "l"));
        data.attachedBodyParts.push_back(Foot("f", "l"));
        return data;
    }
    static AttachedBodyPart& At(CreatureData& data, std::size_t i) { return *data.attachedBodyParts[i]; }
    // The cast is unchecked, so this may only be used while part 1 is still the AttachedLimb that
    // Valid() put there.
    static AttachedLimb& LegOf(CreatureData& data) { return static_cast<AttachedLimb&>(At(data, 1)); }
    // Replaces the whole spine with identical bones at the origin, so only the count changes the
    // outcome.
    static void Bones(CreatureData& data, int count) {
        data.bones.assign(static_cast<std::size_t>(count), Bone(Vec3(0), engine::QuatIdentity(), 10));
    }

    // Looks up the manager of the fixture's own runtime, even while another runtime is current.
    // The two-runtime test depends on this when it copies entries across.
    DatabaseManager& Items() { return DatabaseManager::Of(runtime); }

    engine::Runtime runtime;
    // Declared after runtime because it refers to it: members are constructed in this order and
    // destroyed in reverse, so the scope ends before its runtime does.
    engine::Runtime::Scope scope{runtime};
};

// Each case starts from a valid record, applies one change and names the start of the expected
// reason. Cases that break two things at once pin down which check is reported first.
TEST_F(CreatureValidatorTest, FirstFailingCheckGivesItsReason) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        // A std::function rather than a plain function pointer, because the cases that change an
        // item capture this.
        std::function<void(CreatureData&)> change;
        const char* reason;  // empty: valid
    };
    const Case cases[] = {
        {"valid as built", [](CreatureData&) {}, ""},
        {"null part", [](CreatureData& d) { d.attachedBodyParts[1].reset(); }, "Part 1 is missing"},
        // Strings run before counts: a long name wins over a missing spine.
        {"129-unit name",
         [](CreatureData& d) {
             d.name.assign(129, 'n');
             d.bones.clear();
         },
         "The name is 129 units long (at most 128)"},
        {"128-unit name of two-unit characters",
         [](CreatureData& d) {
             d.name.clear();
             // Each character takes 4 bytes in UTF-8 but 2 units in UTF-16. The name is therefore
             // 256 bytes and exactly 128 units long, which passes because the limit counts units.
             for (int i = 0; i < 64; ++i) d.name += "\xF0\x9F\x98\x80";
         },
         ""},
        {"long pattern", [](CreatureData& d) { d.patternID.assign(129, 'p'); },
         "The pattern id is 129 units long"},
        {"empty part id", [](CreatureData& d) { At(d, 0).bodyPartID.clear(); }, "The id of part 0 is empty"},
        {"long GUID", [](CreatureData& d) { At(d, 0).GUID.assign(129, 'g'); },
         "The GUID of part 0 is 129 units long"},
        {"empty limb GUID",
         [](CreatureData& d) { static_cast<AttachedExtremity&>(At(d, 2)).connectedLimbGUID.clear(); },
         "The limb GUID of part 2 is empty"},
        // Counts run before anything else looks at the parts; no bones is no pass.
        {"no bones", [](CreatureData& d) { d.bones.clear(); }, "The creature has 0 bones (at least 2)"},
        {"one bone and an unknown part",
         [](CreatureData& d) {
             Bones(d, 1);
             At(d, 0).bodyPartID = "ghost";
         },
         "The creature has 1 bones (at least 2)"},
        {"21 bones", [](CreatureData& d) { Bones(d, 21); }, "The creature has 21 bones (at most 20)"},
        {"101 parts",
         [](CreatureData& d) {
             // The three parts already there plus 98 make 101. So many horns would also break the
             // complexity limit, so this shows that the part count is reported first.
             for (int i = 0; i < 98; ++i) d.attachedBodyParts.push_back(Part("horn", std::to_string(i)));
         },
         "The creature has 101 parts (at most 100)"},
        {"bone far away", [](CreatureData& d) { d.bones[2].position = Vec3(0, 10000, 0); },
         "Bone 2: position (0, 10000, 0) is not finite or beyond 9999"},
        {"bone not a number", [](CreatureData& d) { d.bones[0].position.x = nan; }, "Bone 0: position"},
        {"bone rotation too short",
         [](CreatureData& d) { d.bones[1].rotation = engine::Quat(0.05f, 0, 0, 0); },
         "Bone 1: rotation (0, 0, 0, 0.05) is not a valid rotation"},
        {"bone rotation of norm 4", [](CreatureData& d) { d.bones[1].rotation = engine::Quat(2, 0, 0, 0); },
         ""},
        {"bone weight", [](CreatureData& d) { d.bones[3].weight = 100.5f; },
         "Bone 3: weight 100.5 is outside 0..100"},
        {"unknown part", [](CreatureData& d) { At(d, 0).bodyPartID = "ghost"; }, "Unknown body part 'ghost'"},
        {"no template", [](CreatureData& d) { At(d, 0).bodyPartID = "bare"; },
         "Body part 'bare' has no template to build"},
        {"limb as plain record", [](CreatureData& d) { d.attachedBodyParts[1] = Part("leg", "l"); },
         "Part 'leg' is a limb but its record is not"},
        {"limb bone count", [](CreatureData& d) { LegOf(d).bones.pop_back(); },
         "Limb 'leg' has 2 bones, its template 3"},
        {"limb record for a detail", [](CreatureData& d) { d.attachedBodyParts[0] = Limb("horn", "h"); },
         "Part 'horn' is not a limb but its record is"},
        {"extremity as plain record", [](CreatureData& d) { d.attachedBodyParts[2] = Part("foot", "f"); },
         "Part 'foot' is an extremity but its record is not"},
        {"extremity record for a detail",
         [](CreatureData& d) {
             d.attachedBodyParts[0] = Foot("h", "l");
             // Foot() fills in the id foot, so it has to be overwritten. The record also names
             // limb l, which only follows at index 1, yet the mismatch of record type is the
             // reason given.
             At(d, 0).bodyPartID = "horn";
         },
         "Part 'horn' is not an extremity but its record is"},
        {"GUID twice", [](CreatureData& d) { At(d, 1).GUID = "h"; }, "GUID 'h' is used twice"},
        {"bone index -1", [](CreatureData& d) { At(d, 0).boneIndex = -1; },
         "Part 'horn' hangs from bone -1 (0..3)"},
        {"bone index past the spine", [](CreatureData& d) { At(d, 0).boneIndex = 4; },
         "Part 'horn' hangs from bone 4 (0..3)"},
        {"extremity before its limb",
         [](CreatureData& d) { std::swap(d.attachedBodyParts[1], d.attachedBodyParts[2]); },
         "Extremity 'foot' names limb 'l', which does not come before it"},
        {"extremity on a limb that carries none",
         [](CreatureData& d) { d.attachedBodyParts[1] = Limb("stump", "l"); },
         "Limb 'l' cannot carry extremity 'foot'"},
        {"two extremities on one limb",
         [](CreatureData& d) { d.attachedBodyParts.push_back(Foot("f2", "l")); },
         "Limb 'l' already carries an extremity"},
        {"body colour", [](CreatureData& d) { d.primaryColour.g = 1.5f; },
         "The primary colour is not a valid colour"},
        {"body secondary not a number", [](CreatureData& d) { d.secondaryColour.a = nan; },
         "The secondary colour is not a valid colour"},
        {"body shine unset is not allowed", [](CreatureData& d) { d.shine = -1; },
         "Shine -1 is outside 0..1"},
        {"body metallic", [](CreatureData& d) { d.metallic = 2; }, "Metallic 2 is outside 0..1"},
        {"part position", [](CreatureData& d) { At(d, 0).serializableTransform.position.z = inf; },
         "Part 'horn': position"},
        {"part scale magnitude",
         [](CreatureData& d) { At(d, 0).serializableTransform.scale = Vec3(0, 0, 10000); },
         "Part 'horn': scale (0, 0, 10000) is not finite or beyond 9999"},
        {"part rotation",
         [](CreatureData& d) { At(d, 0).serializableTransform.rotation = engine::Quat(0, 0, 0, 0); },
         "Part 'horn': the rotation is not valid"},
        {"part stretch", [](CreatureData& d) { At(d, 0).stretch = Vec3(0, 1.5f, 0); },
         "Part 'horn': stretch (0, 1.5, 0) is outside -1..1"},
        {"part colour", [](CreatureData& d) { At(d, 0).secondaryColour.r = -0.1f; },
         "Part 'horn': the secondary colour is not valid"},
        {"part shine unset", [](CreatureData& d) { At(d, 0).shine = -1; }, ""},
        {"part shine full", [](CreatureData& d) { At(d, 0).shine = 1; }, ""},
        {"part shine -0.5", [](CreatureData& d) { At(d, 0).shine = -0.5f; },
         "Part 'horn': shine -0.5 is neither unset nor within 0..1"},
        {"part metallic", [](CreatureData& d) { At(d, 0).metallic = nan; }, "Part 'horn': metallic nan"},
        {"limb bone", [](CreatureData& d) { LegOf(d).bones[2].weight = -1; },
         "Part 'leg' bone 2: weight -1 is outside 0..100"},
        // 20 bones and parts of complexity 80 make the limit of 100; 81 is one too many.
        {"parts of complexity 80",
         [this](CreatureData& d) {
             Bones(d, 20);
             // Changes the shared item, not the record: horn 60, leg 10 and foot 10 make 80, and
             // with 20 bones the total is exactly 100.
             Items().GetDatabaseEntry<Detail>(item_databases::kBodyParts, "horn")->complexity = 60;
         },
         ""},
        {"parts of complexity 81",
         [this](CreatureData& d) {
             Bones(d, 20);
             Items().GetDatabaseEntry<Detail>(item_databases::kBodyParts, "horn")->complexity = 61;
         },
         "Complexity 101 is above 100"},
        {"scale at the margin",
         [](CreatureData& d) { At(d, 0).serializableTransform.scale = Vec3(7.5f, 1, 1); }, ""},
        {"scale past the margin",
         [](CreatureData& d) { At(d, 0).serializableTransform.scale = Vec3(7.6f, 1, 1); },
         "Part 'horn': scale (7.6, 1, 1) is outside 0.01..7.5"},
        {"scale too small",
         [](CreatureData& d) { At(d, 0).serializableTransform.scale = Vec3(1, 0.005f, 1); },
         "Part 'horn': scale (1, 0.005, 1) is outside 0.01..7.5"},
        {"health",
         [this](CreatureData&) {
             // With 100 each from the leg and the foot, the total is 9801 + 200 = 10001, one above
             // the limit.
             Items().GetDatabaseEntry<Detail>(item_databases::kBodyParts, "horn")->health = 9801;
         },
         "Total part health 10001 is above 10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto horn = Items().GetDatabaseEntry<Detail>(item_databases::kBodyParts, "horn");
        // Undoes what an earlier case did to the shared horn. Without this, a complexity of 61
        // would carry over into the cases after it.
        horn->complexity = 10;
        horn->health = 100;
        CreatureData data = Valid();
        c.change(data);
        // A non-empty start value shows that a successful check clears the reason instead of
        // leaving it untouched.
        std::string reason = "stale";
        const bool valid = CreatureValidator::Validate(data, Items(), &reason);
        EXPECT_EQ(valid, std::string(c.reason).empty());
        if (valid) {
            EXPECT_EQ(reason, "");
        } else {
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test. It lets a case leave out the tail of a message, such as how a NaN is printed.
            EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
        }
    }
}

// The totals skip a part whose id has no item instead of failing on it, so they can be asked for
// before a record has been validated.
TEST_F(CreatureValidatorTest, TotalsAndUnknownPartsCountOnlyKnownItems) {
    CreatureData data = Valid();
    At(data, 0).bodyPartID = "ghost";
    EXPECT_TRUE(CreatureValidator::HasUnknownParts(&data, Items()));
    EXPECT_FALSE(CreatureValidator::HasUnknownParts(nullptr, Items()));
    // Four bones plus leg and foot at 10 each; the ghost adds nothing, and in the same way the
    // health is 200, not 300.
    EXPECT_EQ(CreatureValidator::TotalComplexity(data, Items()), 4 + 20);
    EXPECT_EQ(CreatureValidator::TotalPartHealth(data, Items()), 200);
    // A null creature counts as valid and as having no unknown parts, so a caller that needs a
    // creature has to test for null itself.
    EXPECT_TRUE(CreatureValidator::Validate(nullptr, Items()));
    const CreatureData valid = Valid();
    EXPECT_FALSE(CreatureValidator::HasUnknownParts(&valid, Items()));
}

// An admission converts to true only with a record inside. On success the reason is empty; on
// refusal the record is absent and the reason is the same text that Validate gives.
TEST_F(CreatureValidatorTest, AdmitHandsOverTheRecordOrTheReason) {
    CreatureValidator::Admission admitted = CreatureValidator::Admit(Valid(), Items());
    ASSERT_TRUE(admitted) << admitted.reason;
    EXPECT_EQ(admitted.reason, "");
    EXPECT_EQ(admitted.record->Data().name, "Walker");
    EXPECT_EQ(admitted.record->Data().attachedBodyParts.size(), 3u);

    CreatureData ghost = Valid();
    At(ghost, 0).bodyPartID = "ghost";
    const CreatureValidator::Admission refused = CreatureValidator::Admit(std::move(ghost), Items());
    EXPECT_FALSE(refused);
    EXPECT_FALSE(refused.record.has_value());
    EXPECT_EQ(refused.reason, "Unknown body part 'ghost'");
}

// A missing database is a setup error, not a fault of the creature, so it surfaces as an exception
// rather than as false with a reason.
TEST_F(CreatureValidatorTest, AManagerWithoutABodyPartDatabaseRaisesOutOfTheCheck) {
    engine::Runtime other({.name = "other"});
    // Makes the other runtime current so that the bare manager is created there and not beside the
    // fixture's filled one.
    engine::Runtime::Scope inOther(other);
    auto* bare = engine::GameObject::Create("databases")->AddComponent<DatabaseManager>();
    EXPECT_THROW(CreatureValidator::Validate(Valid(), *bare), KeyNotFoundError);
    EXPECT_THROW(CreatureValidator::Admit(Valid(), *bare), KeyNotFoundError);
}

// A host and a client in one process: each checks against its own items, whichever is current.
TEST_F(CreatureValidatorTest, EachRuntimeValidatesAgainstItsOwnItems) {
    engine::Runtime without({.name = "without horns"});
    {
        engine::Runtime::Scope inWithout(without);
        auto* databases = engine::GameObject::Create("databases")->AddComponent<DatabaseManager>();
        auto parts = std::make_shared<Database>();
        // Takes over the fixture's items except the horn, so the two managers disagree about
        // exactly one id, the one that part 0 of Valid() uses.
        for (const auto& [id, item] : Items().GetDatabase(item_databases::kBodyParts).objects)
            if (id != "horn") parts->Set(id, item);
        databases->databases.emplace(item_databases::kBodyParts, parts);
    }
    const CreatureData data = Valid();
    // Repeats the same checks with each runtime current in turn. Identical results show that the
    // manager passed in decides, not the current runtime.
    for (engine::Runtime* current : {&runtime, &without}) {
        engine::Runtime::Scope inCurrent(*current);
        SCOPED_TRACE(current->Name());
        std::string reason;
        EXPECT_TRUE(CreatureValidator::Validate(data, DatabaseManager::Of(runtime), &reason)) << reason;
        EXPECT_FALSE(CreatureValidator::Validate(data, DatabaseManager::Of(without), &reason));
        EXPECT_EQ(reason, "Unknown body part 'horn'");
        EXPECT_TRUE(CreatureValidator::Admit(data, DatabaseManager::Of(runtime)));
        EXPECT_FALSE(CreatureValidator::Admit(data, DatabaseManager::Of(without)));
        EXPECT_FALSE(CreatureValidator::HasUnknownParts(&data, DatabaseManager::Of(runtime)));
        EXPECT_TRUE(CreatureValidator::HasUnknownParts(&data, DatabaseManager::Of(without)));
    }
}

}  // namespace
}  // namespace vexmold
