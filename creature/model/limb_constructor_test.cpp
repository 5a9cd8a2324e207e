/*
 * Builds a creature with one mirrored leg and foot from hand-written records and checks how limbs,
 * their twins and their extremities work together. The fixture sets up a runtime with the built-in
 * catalogue, Walker supplies the record, and a test finds the unflipped part with MainOf and
 * reaches its twin through Flipped. The tests cover linking and leg height, the round trip from
 * record to bones and back, the bone weight limits with their event, and the turning of the leg
 * tips after a frame.
 */
#include "creature/model/limb_constructor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/database/database_manager.h"
#include "creature/model/catalogue/built_in_catalogue_for_tests.h"
#include "creature/model/creature_constructor.h"
#include "creature/model/creature_template.h"
#include "creature/model/creature_validator.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace vexmold {
namespace {

using engine::Vec3;

class LimbConstructorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBuiltInCatalogue();
        creature = engine::Instantiate(MakeCreatureTemplate())->GetComponent<CreatureConstructor>();
        // The creature stands away from the origin and is turned, so a bone position in world
        // space differs from the same position in creature space. Checks through
        // InverseTransformPoint would fail if the two were mixed up.
        creature->GetTransform()->SetPositionAndRotation(Vec3(1, 0, 2), engine::Euler(0, -40, 0));
    }

    // A leg on the right (x > 0) whose bones run outwards and down to the ground (where a foot
    // without a base offset puts the leg's tip), and a foot near `footAt`.
    static CreatureData Walker(const Vec3& footAt) {
        CreatureData data;
        // The body bones lie at z 0, 0.2, 0.4 and 0.6, so index 1, which both parts name, is the
        // one at the leg's z of 0.2.
        for (int i = 0; i < 4; ++i)
            data.bones.emplace_back(Vec3(0, 0.6f, 0.2f * i), engine::QuatIdentity(), 20);
        auto leg = std::make_unique<AttachedLimb>("leg-long");
        leg->boneIndex = 1;
        leg->serializableTransform = {};
        leg->serializableTransform.position = Vec3(0.15f, 0.5f, 0.2f);
        leg->serializableTransform.rotation = engine::QuatIdentity();
        leg->serializableTransform.scale = Vec3(1);
        // The leg bones come out at (0.15, 0.5), (0.20, 0.25) and (0.25, 0) in x and y. The last
        // one must start at height 0, or a foot would move it and the captured bones would no
        // longer equal these.
        for (int b = 0; b < 3; ++b)
            leg->bones.emplace_back(Vec3(0.15f + 0.05f * b, 0.5f - 0.25f * b, 0.2f), engine::QuatIdentity(),
                                    30);
        auto foot = std::make_unique<AttachedExtremity>("foot-paw");
        foot->boneIndex = 1;
        // The link is by GUID, so it has to be read here, before the leg is moved into the record
        // and this pointer becomes null.
        foot->connectedLimbGUID = leg->GUID;
        foot->serializableTransform.position = footAt;
        foot->serializableTransform.rotation = engine::QuatIdentity();
        foot->serializableTransform.scale = Vec3(1);
        data.attachedBodyParts.push_back(std::move(foot));  // construction puts it after its limb
        data.attachedBodyParts.push_back(std::move(leg));
        return data;
    }

    // Returns the first unflipped part that is a T or derives from it, so asking for
    // LimbConstructor also finds a leg. Null when there is none, which the callers assert before
    // use.
    template <class T>
    T* MainOf() const {
        for (const auto& part : creature->BodyPartConstructors())
            if (auto* found = dynamic_cast<T*>(part.Get()); found && !found->IsFlipped()) return found;
        return nullptr;
    }

    // The scope needs a living runtime, so it is declared after it: members are built in this
    // order and destroyed in reverse. Both exist before SetUp runs.
    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
    CreatureConstructor* creature = nullptr;
};

TEST_F(LimbConstructorTest, FootAttachesToTheNearerTipOfItsLimbOrTheTwin) {
    // The last leg bone is at x 0.25 and its mirror at -0.25. A foot at x 0.3 is therefore nearer
    // to the main leg, and one at -0.3 nearer to the twin, where the main foot hangs on the
    // flipped leg and the twin foot on the main one.
    for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        creature->Clear();
        creature->Construct(Walker(Vec3(0.3f * side, 0.1f, 0.2f)));
        auto* leg = MainOf<LimbConstructor>();
        auto* foot = MainOf<FootConstructor>();
        ASSERT_NE(leg, nullptr);
        ASSERT_NE(foot, nullptr);
        auto* twinLeg = static_cast<LimbConstructor*>(leg->Flipped());
        auto* twinFoot = static_cast<ExtremityConstructor*>(foot->Flipped());
        LimbConstructor* nearer = side > 0 ? leg : twinLeg;
        LimbConstructor* farther = side > 0 ? twinLeg : leg;
        EXPECT_EQ(foot->ConnectedLimb(), nearer);
        EXPECT_EQ(twinFoot->ConnectedLimb(), farther);
        EXPECT_EQ(nearer->ConnectedExtremity(), foot);
        EXPECT_EQ(foot->GetTransform()->Parent(), nearer->extremity.Get());
        EXPECT_EQ(twinFoot->GetTransform()->Parent(), farther->extremity.Get());
        EXPECT_NEAR(glm::distance(foot->GetTransform()->Position(), nearer->extremity->Position()), 0.0f,
                    1e-5f);
        EXPECT_NEAR(glm::distance(twinFoot->GetTransform()->Position(), farther->extremity->Position()), 0.0f,
                    1e-5f);
        // The leg and its twin are registered separately. On the second pass this also shows that
        // Clear took the first pair out, since leftovers would make four.
        EXPECT_EQ(creature->LegConstructors().size(), 2u);

        // Feet keep their legs' tips at the foot's height; without a foot the tips go to the ground.
        auto* paw = static_cast<FootConstructor*>(foot);
        paw->baseOffset = 0.2f;
        // The offset has to be set before this call, because scaling is what moves the tips again.
        // The expected height is 0.2 * 0.5 = 0.1, for both legs although only one foot is scaled.
        paw->SetScale(Vec3(0.5f), MinMax{0.25f, 2.5f});
        for (LimbConstructor* limb : {leg, twinLeg})
            EXPECT_NEAR(creature->GetTransform()->InverseTransformPoint(limb->bones.back()->Position()).y,
                        0.1f, 1e-5f);
        // Detaching one foot must also unlink its twin and lower both legs.
        paw->DetachFromLimb();
        EXPECT_EQ(twinFoot->ConnectedLimb(), nullptr);
        for (LimbConstructor* limb : {leg, twinLeg})
            EXPECT_NEAR(creature->GetTransform()->InverseTransformPoint(limb->bones.back()->Position()).y,
                        0.0f, 1e-5f);
    }
}

TEST_F(LimbConstructorTest, LimbBonesMirrorAndComeBackOnCapture) {
    CreatureData data = Walker(Vec3(0.3f, 0.1f, 0.2f));
    std::swap(data.attachedBodyParts[0], data.attachedBodyParts[1]);  // peers must send the limb first
    std::string reason;
    ASSERT_TRUE(CreatureValidator::Validate(data, DatabaseManager::Of(runtime), &reason)) << reason;
    // The record must still pass after a trip through its wire form, as a receiving peer would
    // check it.
    const auto sent = CreatureData::FromWireBytes(data.ToWireBytes());
    ASSERT_TRUE(sent);
    EXPECT_TRUE(CreatureValidator::Validate(*sent, DatabaseManager::Of(runtime), &reason)) << reason;
    creature->Construct(data);
    auto* leg = MainOf<LimbConstructor>();
    ASSERT_NE(leg, nullptr);
    auto* twin = static_cast<LimbConstructor*>(leg->Flipped());
    engine::Transform& self = *creature->GetTransform();
    ASSERT_EQ(leg->bones.size(), 3u);
    for (std::size_t b = 0; b < 3; ++b) {
        const Vec3 main = self.InverseTransformPoint(leg->bones[b]->Position());
        const Vec3 mirrored = self.InverseTransformPoint(twin->bones[b]->Position());
        // A twin bone has the same y and z and the opposite x, so x is negated before comparing:
        // 0.25 on the main side belongs to -0.25 on the other.
        EXPECT_NEAR(glm::distance(main, Vec3(-mirrored.x, mirrored.y, mirrored.z)), 0.0f, 1e-5f);
        EXPECT_FLOAT_EQ(twin->GetLimbBoneWeight(static_cast<int>(b)), 30.0f);
    }
    creature->CaptureData();
    const auto* captured = dynamic_cast<const AttachedLimb*>(leg->Record());
    // The cast relies on the swap above, which made the leg the first part.
    const auto& source = static_cast<const AttachedLimb&>(*data.attachedBodyParts[0]);
    ASSERT_NE(captured, nullptr);
    for (std::size_t b = 0; b < 3; ++b) {
        EXPECT_NEAR(glm::distance(captured->bones[b].position, source.bones[b].position), 0.0f, 1e-5f);
        EXPECT_FLOAT_EQ(captured->bones[b].weight, 30.0f);
    }
}

TEST_F(LimbConstructorTest, LimbBoneWeightsAddAndRemoveWithinRangeAndAnnounceIt) {
    creature->Construct(Walker(Vec3(0.3f, 0.1f, 0.2f)));
    auto* leg = MainOf<LimbConstructor>();
    ASSERT_NE(leg, nullptr);
    std::vector<std::pair<int, float>> events;
    leg->OnSetLimbBoneWeight.AddListener([&](int bone, float weight) { events.emplace_back(bone, weight); });
    struct Case {
        float amount;  // added when positive, removed when negative
        float weight;  // bone 1's weight after, from 30
    };
    // From 30, adding 25 gives 55 and adding 90 would give 120, so it stops at 100. Removing 20
    // gives 10, and removing 80 would give -50, so it stops at 0.
    for (const Case c : {Case{25, 55}, Case{90, 100}, Case{-20, 10}, Case{-80, 0}}) {
        SCOPED_TRACE(c.amount);
        leg->SetLimbBoneWeight(1, 30);
        // Setting the start weight raises the event too, so it is dropped here. What remains must
        // be exactly one event carrying the limited weight, not the requested one.
        events.clear();
        if (c.amount > 0)
            leg->AddLimbBoneWeight(1, c.amount);
        else
            leg->RemoveLimbBoneWeight(1, -c.amount);
        EXPECT_FLOAT_EQ(leg->GetLimbBoneWeight(1), c.weight);
        EXPECT_FLOAT_EQ(leg->LimbRecord()->bones[1].weight, c.weight);
        EXPECT_EQ(events, (std::vector<std::pair<int, float>>{{1, c.weight}}));
        EXPECT_FLOAT_EQ(leg->GetLimbBoneWeight(0), 30.0f);  // one bone only
    }
}

TEST_F(LimbConstructorTest, LegTipsTurnToTheCreaturesLevelForwardEachFrame) {
    creature->Construct(Walker(Vec3(0.3f, 0.1f, 0.2f)));
    creature->GetTransform()->SetRotation(engine::Euler(25, -40, 0));  // nose down: forward has a y part
    auto* leg = MainOf<LegConstructor>();
    ASSERT_NE(leg, nullptr);
    auto* twin = static_cast<LegConstructor*>(leg->Flipped());
    // Both tips start in an arbitrary pose, so the checks below cannot pass on a rotation left
    // over from construction.
    for (LimbConstructor* limb : {static_cast<LimbConstructor*>(leg), static_cast<LimbConstructor*>(twin)})
        limb->extremity->SetRotation(engine::Euler(10, 120, 30));
    runtime.Step(1);
    Vec3 level = creature->GetTransform()->Forward();
    // Dropping y shortens the vector to about 0.91 at a pitch of 25 degrees, hence the
    // normalising. Checking up as well as forward rules out a remaining roll.
    level.y = 0;
    level = glm::normalize(level);
    for (LimbConstructor* limb : {static_cast<LimbConstructor*>(leg), static_cast<LimbConstructor*>(twin)}) {
        EXPECT_NEAR(glm::distance(limb->extremity->Forward(), level), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(limb->extremity->Up(), engine::axis::Up), 0.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace vexmold
