/*
 * Exercises CreatureConstructor against a live engine runtime, from constructing a CreatureData
 * record through editing bones, weights, parts and appearance to clearing it. The fixture
 * registers one horn and one pattern in the databases, then instantiates the creature template
 * anew for each test. Tests feed in a record, call the constructor, and compare the rewritten
 * record, the scene objects, the generated mesh and the statistics with values worked out by hand.
 * TestPart stands in for the attached parts, so pairing, parenting and record ownership run with
 * very little part code. Listener callbacks log events into local variables, which lets tests
 * check order as well as outcome.
 */
#include "creature/model/creature_constructor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/database/database_manager.h"
#include "creature/model/body_part_constructor.h"
#include "creature/model/body_part_kinds.h"
#include "creature/model/creature_template.h"
#include "creature/model/item_databases.h"
#include "creature/model/pattern.h"
#include "engine/log/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace vexmold {
namespace {

using engine::Color;
using engine::Quat;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;

// Compares component by component, so a failure names the axis that is off. A tolerance of 0 asks
// for exact equality, which the zero-weight blend shape frame uses.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A quaternion and its negation describe the same rotation, so the absolute dot product is
// compared with 1. Normalising first keeps small length drift from counting as a difference.
void ExpectSameRotation(const Quat& actual, const Quat& expected) {
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(actual), glm::normalize(expected))), 1.0f, 1e-5f);
}

// A stand-in for the part kinds: it pairs, registers, hangs from its record's bone and finds
// its nearest bone, which is all the creature constructor asks of a part.
class TestPart final : public BodyPartConstructor {
public:
    bool IsFlipped() const override { return flipped_; }
    void SetIsFlipped(bool flipped) override { flipped_ = flipped; }
    BodyPartConstructor* Flipped() const override { return partner_.Get(); }
    void SetFlipped(BodyPartConstructor* partner) override { partner_ = partner; }
    // Has to run before Register, Remove, AttachFromRecord or NearestBoneIndex, because they all
    // go through creature_ without a null check.
    void Setup(CreatureConstructor& creature) override { creature_ = &creature; }
    void Register() override { creature_->BodyPartConstructors().emplace_back(this); }
    void Remove() override {
        std::erase_if(creature_->BodyPartConstructors(), [&](const auto& part) { return part == this; });
    }
    void AttachFromRecord(std::unique_ptr<AttachedBodyPart> record) override {
        // The raw pointer is taken before the move, since the creature's record list owns the
        // object afterwards and the local unique_ptr is empty.
        record_ = record.get();
        creature_->Data().AttachedBodyParts().push_back(std::move(record));
        const int bone = record_->boneIndex;
        // An index outside the bone list, such as -1, leaves the parent as it was; the position
        // below is still applied.
        if (bone >= 0 && bone < creature_->BoneCount())
            GetTransform()->SetParent(creature_->Bones()[bone].Get(), false);
        // The record holds a position in creature space, so it goes through the creature's
        // transform and is set in world space. It comes after SetParent so that the bone's own
        // pose doesn't shift the final place.
        GetTransform()->SetPosition(
            creature_->GetTransform()->TransformPoint(record_->serializableTransform.position));
    }
    // The flipped twin owns no record and answers with its partner's, so both halves of a pair
    // lead to one entry. The call goes one step deep as long as the main part is not flipped
    // itself.
    AttachedBodyPart* Record() const override { return flipped_ && partner_ ? partner_->Record() : record_; }
    // Writes through record_, so AttachFromRecord must have run on this very instance first.
    void CaptureRecord() override { record_->boneIndex = NearestBoneIndex(); }
    // Called on the twin with the main part as argument. It links both directions but marks only
    // this side as flipped, and SetFlipped merely stores the pointer, so the two calls don't chase
    // each other.
    void SetFlippedPartner(BodyPartConstructor& main) override {
        partner_ = &main;
        main.SetFlipped(this);
        flipped_ = true;
    }
    // Compares squared distances, which order the same way as real ones and need no square root.
    // The strict less-than lets the lower index win a tie: a part midway between bones 0 and 1
    // gets 0. With no bones the result is -1.
    int NearestBoneIndex() const override {
        int nearest = -1;
        float best = 0.0f;
        for (int i = 0; i < creature_->BoneCount(); ++i) {
            const Vec3 offset = creature_->Bones()[i]->Position() - GetTransform()->Position();
            const float distance = glm::dot(offset, offset);
            if (nearest < 0 || distance < best) {
                nearest = i;
                best = distance;
            }
        }
        return nearest;
    }

private:
    CreatureConstructor* creature_ = nullptr;
    // A Ref tests false once its object is destroyed, so Record falls back to record_ when the
    // partner is gone instead of following a dead pointer.
    engine::Ref<BodyPartConstructor> partner_;
    // Not owned: the object lives in the creature's list of attached parts.
    AttachedBodyPart* record_ = nullptr;
    bool flipped_ = false;
};

// The name matters to callers, because an instance is called after its prefab with "(Clone)"
// added; the override test uses that to tell which template was used.
std::shared_ptr<const engine::Prefab> TestPartTemplate(std::string name) {
    auto prefab = std::make_shared<engine::Prefab>();
    prefab->name = std::move(name);
    prefab->build = [](engine::GameObject& root) { root.AddComponent<TestPart>(); };
    return prefab;
}

class CreatureConstructorTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* databases = engine::GameObject::Create("databases")->AddComponent<DatabaseManager>();
        auto parts = std::make_shared<Database>();
        horn = std::make_shared<Detail>("horn");
        // These four values come back in the part tests: one attached pair raises complexity by 2,
        // health by 30 and weight by 5, and lowers speed by 0.25.
        horn->complexity = 2;
        horn->health = 30;
        horn->weight = 5;
        horn->speed = -0.25f;
        horn->templates.constructible = TestPartTemplate("horn");
        parts->Set("horn", horn);
        auto patterns = std::make_shared<Database>();
        stripes = std::make_shared<Pattern>("stripes");
        stripes->texture = std::make_shared<engine::Texture2D>(4, 4);
        patterns->Set("stripes", stripes);
        databases->databases.emplace(item_databases::kBodyParts, parts);
        databases->databases.emplace(item_databases::kPatterns, patterns);

        creature = engine::Instantiate(MakeCreatureTemplate())->GetComponent<CreatureConstructor>();
    }

    // A straight spine along the creature's z, one bone spacing apart, at height 0.5.
    static CreatureData Spine(const std::vector<float>& weights) {
        CreatureData data;
        data.name = "Spine";
        // The number of weights sets the number of bones, and an empty list gives a record without
        // any. Three weights put bones at z = 0, 0.2 and 0.4, unrotated.
        for (std::size_t i = 0; i < weights.size(); ++i) {
            data.bones.emplace_back(Vec3(0, 0.5f, 0.2f * static_cast<float>(i)), engine::QuatIdentity(),
                                    weights[i]);
        }
        return data;
    }

    engine::Mesh& BodyMesh() const { return *creature->BodyMesh(); }
    Transform& Self() const { return *creature->GetTransform(); }
    // Reads the weights from the creature's record, not from the renderer, and returns a copy.
    // Tests can therefore compare it before and after an edit, or against GetBoneWeight.
    std::vector<float> RecordWeights() const {
        std::vector<float> weights;
        for (const Bone& bone : creature->Data().bones) weights.push_back(bone.weight);
        return weights;
    }

    engine::Runtime runtime;
    // Declared after runtime so that it is constructed later and destroyed earlier, which keeps
    // the scope from outliving the runtime it refers to. Both exist before SetUp creates its first
    // object.
    engine::Runtime::Scope scope{runtime};
    std::shared_ptr<Detail> horn;
    std::shared_ptr<Pattern> stripes;
    // A plain pointer to a component owned by its game object; it must not be used after a test
    // destroys that object.
    CreatureConstructor* creature = nullptr;
};

TEST_F(CreatureConstructorTest, BuildsOneRingSetPerBoneWithABulgeShapeEach) {
    struct Case {
        int bones;
        int vertices;
        std::size_t triangles;
    };
    // Each ring has 21 vertices, so 777 is 37 rings and 3801 is 181. The 18 extra bones add 144
    // rings, or eight per bone. Triangles follow as (rings - 2) × 40: 35 × 40 = 1400 and 179 × 40
    // = 7160.
    for (const Case c : {Case{2, 777, 1400}, Case{20, 3801, 7160}}) {
        creature->Clear();
        int constructedBones = 0;
        int bodies = 0;
        const auto boneListener = creature->OnConstructBone.AddListener([&](int) { ++constructedBones; });
        const auto bodyListener = creature->OnConstructBody.AddListener([&] { ++bodies; });
        creature->Construct(Spine(std::vector<float>(static_cast<std::size_t>(c.bones), 0.0f)));
        // The listeners capture this pass's counters by reference. They have to go before the pass
        // ends, or the next Clear and Construct could call into variables that no longer exist.
        creature->OnConstructBone.RemoveListener(boneListener);
        creature->OnConstructBody.RemoveListener(bodyListener);

        const engine::Mesh& mesh = BodyMesh();
        EXPECT_EQ(mesh.VertexCount(), c.vertices);
        EXPECT_EQ(mesh.GetTriangles(0).size() / 3, c.triangles);
        EXPECT_EQ(mesh.BlendShapeCount(), c.bones);
        EXPECT_EQ(mesh.Bindposes().size(), static_cast<std::size_t>(c.bones));
        EXPECT_EQ(creature->GetSkinnedMeshRenderer()->Bones().size(), static_cast<std::size_t>(c.bones));
        EXPECT_EQ(creature->Statistics().complexity, c.bones);
        EXPECT_EQ(constructedBones, c.bones);  // one mesh build for the whole record
        EXPECT_EQ(bodies, 1);
        // Every bone gets one shape with two frames, at 0 and at 100, so a bone weight in the
        // range 0 to 100 can drive its shape directly.
        for (int s = 0; s < mesh.BlendShapeCount(); ++s) {
            ASSERT_EQ(mesh.GetBlendShapeFrameCount(s), 2);
            EXPECT_EQ(mesh.GetBlendShapeFrameWeight(s, 0), 0.0f);
            EXPECT_EQ(mesh.GetBlendShapeFrameWeight(s, 1), 100.0f);
            EXPECT_EQ(creature->GetBoneWeight(s), 0.0f);
        }
    }
    // Bone 0 sits at z = r + l / 2 = 0.2: its shape pushes the ring there out by r (1 + cos 0).
    const engine::Mesh& mesh = BodyMesh();
    // Ten rings come ahead of body ring 0, so body ring 4 is ring 14 of the mesh. A ring's 21
    // vertices span 20 steps, which makes step 5 a quarter turn. The rest mesh runs along z from
    // its own start, so bone 0 is at 0.2 here although its record says z = 0.
    const std::size_t vertex = 14 * 21 + 5;  // body ring 4, a quarter turn round
    ASSERT_NEAR(mesh.Vertices()[vertex].z, 0.2f, 1e-6f);
    ExpectNear(mesh.BlendShapes()[0].frames[1].deltaVertices[vertex], {0, 0.2f, 0}, 1e-6f);
    ExpectNear(mesh.BlendShapes()[0].frames[0].deltaVertices[vertex], {0, 0, 0}, 0);
    EXPECT_EQ(mesh.UV(0), mesh.UV(CreatureConstructor::kStoredUvChannel));
}

TEST_F(CreatureConstructorTest, StatisticsDimensionsAndMassFollowTheBody) {
    struct Case {
        float weight;
        float scale;
        float weightBody;  // density × (2r + lN) × π r̄², r̄ = r (1 + 3 w / 100)
        int health;
        float speed;
    };
    // At weight 100 the mean radius is 0.1 × (1 + 3) = 0.4, squared 0.16, and the length is 2 ×
    // 0.1 + 2 × 0.2 = 0.6. That gives a body weight of about 150.8.
    const float heavy = 500 * 0.6f * kPi * 0.16f;
    // Health and speed are interpolated over body weights from 10 to 1000, here with t of about
    // 0.142: health is 100 + 35 = 135 and speed about 0.858. The thin body weighs about 9.42,
    // below the start of the range, so it is held at 100 and 1.
    const float t = (heavy - 10) / 990;
    for (const Case c :
         {Case{0, 1, 500 * 0.6f * kPi * 0.01f, 100, 1}, Case{100, 2, heavy, 100 + int(250 * t), 1 - t}}) {
        creature->Clear();
        // The scale is set before Construct, and Dimensions is expected to report it afterwards.
        Self().SetLocalScale(Vec3(c.scale));
        creature->Construct(Spine({c.weight, c.weight}));
        const CreatureStatistics& statistics = creature->Statistics();
        EXPECT_NEAR(statistics.weightBody, c.weightBody, c.weightBody * 1e-5f);
        EXPECT_EQ(statistics.Health(), c.health);
        EXPECT_NEAR(statistics.Speed(), c.speed, 1e-5f);
        // The statistic ignores scale while the rigidbody's mass grows with its cube: at scale 2
        // the mass is 8 times weightBody.
        EXPECT_NEAR(creature->GetRigidbody()->Mass(), c.weightBody * c.scale * c.scale * c.scale,
                    c.weightBody * 1e-4f);
        EXPECT_EQ(creature->Dimensions().Scale(), c.scale);
    }
    // A straight, thin two-bone body is a capsule of radius 0.1 and length 2r + 2l.
    creature->Clear();
    Self().SetLocalScale(Vec3(1.5f));
    creature->Construct(Spine({0, 0}));
    const CreatureDimensions& dimensions = creature->Dimensions();
    EXPECT_NEAR(dimensions.Body().Width(), 0.2f, 1e-5f);
    EXPECT_NEAR(dimensions.Body().Height(), 0.2f, 1e-5f);
    EXPECT_NEAR(dimensions.Body().Length(), 0.6f, 1e-5f);
    EXPECT_NEAR(dimensions.LocalHeight(), 0.2f, 1e-5f);
    // World sizes are local ones times the scale of 1.5: the height is 0.2 × 1.5 = 0.3, and the
    // radius is the full body length, 0.6 × 1.5 = 0.9.
    EXPECT_NEAR(dimensions.WorldHeight(), 0.3f, 1e-5f);
    EXPECT_NEAR(dimensions.WorldRadius(), 0.9f, 1e-5f);
}

TEST_F(CreatureConstructorTest, WeightsSpreadHalvingAlongTheSpineAndStayInRange) {
    creature->Construct(Spine({0, 0, 0, 0, 0}));
    std::vector<std::pair<int, float>> added;
    creature->OnAddWeight.AddListener([&](int index, float amount) { added.emplace_back(index, amount); });

    // Direction 0 spreads both ways, halving at each step: 10 at bone 2, 5 beside it, 2.5 at the
    // ends. These are exact in binary, so plain equality works on the floats.
    creature->AddBoneWeight(2, 10, 0);
    EXPECT_EQ(RecordWeights(), (std::vector<float>{2.5f, 5, 10, 5, 2.5f}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(creature->GetBoneWeight(i), RecordWeights()[static_cast<std::size_t>(i)]);
    ASSERT_EQ(added.size(), 5u);
    // The neighbours are announced before the bone the call was made on, so that bone's own entry
    // comes last.
    EXPECT_EQ(added.back(), (std::pair<int, float>{2, 10}));

    // The shares are 500, 250 and 125, each enough to reach the upper limit of 100 from any
    // starting weight.
    creature->AddBoneWeight(2, 500);
    EXPECT_EQ(RecordWeights(), (std::vector<float>{100, 100, 100, 100, 100}));
    creature->RemoveBoneWeight(2, 300);  // the bone and its two direct neighbours only
    EXPECT_EQ(RecordWeights(), (std::vector<float>{100, 0, 0, 0, 100}));
    // Bone 4 is already full and stays at 100, yet the halving goes on from the requested 20: bone
    // 3 gains 10, bone 2 gains 5, bone 1 gains 2.5, and bone 0 is held at 100.
    creature->AddBoneWeight(4, 20, -1);  // one way only
    EXPECT_EQ(RecordWeights(), (std::vector<float>{100, 2.5f, 5, 10, 100}));
    // A NaN is ignored and the old 2.5 stays, whereas a negative weight is clamped to 0.
    creature->SetBoneWeight(1, NAN);
    creature->SetBoneWeight(3, -7);
    EXPECT_EQ(RecordWeights(), (std::vector<float>{100, 2.5f, 5, 0, 100}));
    EXPECT_EQ(creature->GetBoneWeight(3), 0.0f);
}

TEST_F(CreatureConstructorTest, RemovingTheMiddleBoneDropsTheLastObjectAndRebuilds) {
    CreatureData data = Spine({10, 20, 30});
    auto record = std::make_unique<AttachedBodyPart>("horn");
    record->boneIndex = 2;
    record->serializableTransform.position = {0, 0.6f, 0.4f};
    data.attachedBodyParts.push_back(std::move(record));
    creature->Construct(data);
    // A copy of the handles, not a reference, so the old list can still be examined after the
    // removal; an entry turns false when its object is destroyed.
    const std::vector<engine::Ref<Transform>> before = creature->Bones();
    ASSERT_EQ(before.size(), 3u);
    auto* part = creature->BodyPartConstructors().front().Get();
    ASSERT_EQ(part->GetTransform()->Parent(), before[2].Get());

    std::vector<std::string> order;
    creature->OnRemovingBone.AddListener([&](int i) {
        order.push_back("removing " + std::to_string(i) + " of " + std::to_string(creature->BoneCount()));
    });
    creature->OnRemoveBone.AddListener([&](int i) {
        order.push_back("removed " + std::to_string(i) + (before[2] ? "" : ", last object gone"));
    });
    creature->RemoveBone(1, true);

    // The first event fires while all three bones are still there, the second after the surplus
    // object has been destroyed.
    EXPECT_EQ(order, (std::vector<std::string>{"removing 1 of 3", "removed 1, last object gone"}));
    ASSERT_EQ(creature->BoneCount(), 2);
    // Bone objects act as a pool: removing index 1 destroys the last object and gives the
    // remaining ones the poses of the remaining records. Object 1 thus takes over what was bone 2,
    // weight 30 included.
    EXPECT_TRUE(creature->Bones()[0] == before[0] && creature->Bones()[1] == before[1]);
    EXPECT_EQ(RecordWeights(), (std::vector<float>{10, 30}));
    EXPECT_EQ(BodyMesh().VertexCount(), 777);
    EXPECT_EQ(creature->Statistics().complexity, 2 + horn->complexity);
    // The part kept its place and now hangs from the bone object standing where bone 2 stood.
    ExpectNear(creature->Bones()[1]->Position(), Self().TransformPoint({0, 0.5f, 0.4f}));
    EXPECT_EQ(part->GetTransform()->Parent(), creature->Bones()[1].Get());
    ExpectNear(part->GetTransform()->Position(), Self().TransformPoint({0, 0.6f, 0.4f}));

    engine::LogCapture log;
    // Index 2 is now one past the end. The call logs a single error and changes nothing.
    creature->RemoveBone(2, true);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(creature->BoneCount(), 2);

    // Without a rebuild too, a part never goes down with the pooled object it hangs from.
    const engine::Ref<BodyPartConstructor> kept = part;
    creature->RemoveBone(0, false);
    EXPECT_TRUE(kept);
    EXPECT_EQ(creature->BoneCount(), 1);
}

TEST_F(CreatureConstructorTest, BonesAddedAtTheEndsContinueTheSpine) {
    // The creature is moved and turned so that a mix-up of world and creature space would show in
    // the recorded positions.
    Self().SetPositionAndRotation({1, 2, 3}, engine::Euler(0, 30, 0));
    creature->Construct(Spine({40, 80}));
    creature->AddBoneAtEnd();
    creature->AddBoneAtStart();
    const auto& bones = creature->Data().bones;
    ASSERT_EQ(bones.size(), 4u);
    EXPECT_EQ(creature->BoneCount(), 4);
    ExpectNear(bones[0].position, {0, 0.5f, -0.2f});
    ExpectNear(bones[3].position, {0, 0.5f, 0.4f});
    ExpectSameRotation(bones[3].rotation, engine::QuatIdentity());
    // A new end bone takes three quarters of its neighbour's weight: 0.75 × 80 = 60 at the end and
    // 0.75 × 40 = 30 at the start. It lies one spacing of 0.2 further out.
    EXPECT_EQ(RecordWeights(), (std::vector<float>{30, 40, 80, 60}));
    EXPECT_EQ(BodyMesh().BlendShapeCount(), 4);

    creature->RemoveBoneAtStart();
    creature->RemoveBoneAtEnd();
    EXPECT_EQ(RecordWeights(), (std::vector<float>{40, 80}));
    ExpectNear(bones[1].position, {0, 0.5f, 0.2f});
}

TEST_F(CreatureConstructorTest, BodySitsAtTheWeightedCentreAndCaptureRoundTrips) {
    Self().SetPositionAndRotation({1, 2, 3}, engine::Euler(0, 30, 0));
    CreatureData data;
    data.bones = {Bone({0, 0.4f, 0}, engine::Euler(10, 0, 0), 0),
                  Bone({0.1f, 0.5f, 0.2f}, engine::Euler(0, 20, 0), 100),
                  Bone({0, 0.7f, 0.45f}, engine::Euler(-15, 5, 0), 50)};
    creature->Construct(data);

    Vec3 centre(0);
    float total = 0;
    for (std::size_t i = 0; i < data.bones.size(); ++i) {
        const Vec3 world = Self().TransformPoint(data.bones[i].position);
        ExpectNear(creature->Bones()[i]->Position(), world);  // the bones kept their poses
        ExpectSameRotation(creature->Bones()[i]->Rotation(), Self().Rotation() * data.bones[i].rotation);
        // Adding 1 lets a bone of weight 0 count and keeps the total above zero. The weights 0,
        // 100 and 50 count as 1, 101 and 51, out of 153.
        centre += (data.bones[i].weight + 1) * world;
        total += data.bones[i].weight + 1;
    }
    ExpectNear(creature->body->Position(), centre / total);

    // Moves a bone object behind the record's back; CaptureData then has to bring the new pose
    // into the record while the other bones come back unchanged.
    creature->Bones()[0]->SetPosition(Self().TransformPoint({0, 0.3f, -0.1f}));
    creature->CaptureData();
    const auto& captured = creature->Data().bones;
    ExpectNear(captured[0].position, {0, 0.3f, -0.1f});
    for (std::size_t i = 0; i < data.bones.size(); ++i) {
        if (i > 0) ExpectNear(captured[i].position, data.bones[i].position);
        ExpectSameRotation(captured[i].rotation, data.bones[i].rotation);
        EXPECT_EQ(captured[i].weight, data.bones[i].weight);
    }
}

TEST_F(CreatureConstructorTest, FlipTurnsTheSpineHalfAboutTheBody) {
    Self().SetPositionAndRotation({1, 0, -2}, engine::Euler(0, 45, 0));
    CreatureData data = Spine({0, 60, 20});
    // The bend and the uneven weights pull the body off the middle bone, to about x = 0.038 and z
    // = 0.248 in creature space. Turning about the middle bone instead would give other positions.
    data.bones[2].position.x = 0.15f;
    creature->Construct(data);
    // Pivot, axis and bone poses are copied before the flip, so the expected values don't depend
    // on anything the flip moves.
    const Vec3 pivot = creature->body->Position();
    const Quat half = glm::angleAxis(kPi, creature->body->Up());
    std::vector<std::pair<Vec3, Quat>> before;
    for (const auto& bone : creature->Bones()) before.emplace_back(bone->Position(), bone->Rotation());
    const std::size_t objects = runtime.ObjectCount();
    int flips = 0;
    creature->OnFlip.AddListener([&] { ++flips; });

    creature->Flip();
    for (std::size_t i = 0; i < before.size(); ++i) {
        ExpectNear(creature->Bones()[i]->Position(), pivot + half * (before[i].first - pivot));
        ExpectSameRotation(creature->Bones()[i]->Rotation(), half * before[i].second);
        EXPECT_EQ(creature->Bones()[i]->Parent(), creature->root.Get());
    }
    EXPECT_EQ(flips, 1);
    // An unchanged object count shows that the flip leaves no helper objects behind.
    EXPECT_EQ(runtime.ObjectCount(), objects);
}

TEST_F(CreatureConstructorTest, WithoutLegsTheBodyRestsOnTheOrigin) {
    Self().SetPosition({0, 5, 0});
    CreatureData data = Spine({30, 90, 10, 50});
    data.bones[1].position.y = 0.9f;
    creature->Construct(data);
    creature->PlaceBodyOnGround();

    engine::Mesh baked;
    creature->GetSkinnedMeshRenderer()->BakeMesh(baked);
    // Baked vertices are in the model's space, so they go to world space before the lowest one is
    // compared with the creature's origin at height 5.
    const engine::Mat4 toWorld = creature->model->LocalToWorldMatrix();
    float lowest = INFINITY;
    for (const Vec3& v : baked.Vertices()) lowest = std::min(lowest, Vec3(toWorld * engine::Vec4(v, 1)).y);
    EXPECT_NEAR(lowest, 5.0f, 1e-4f);
    EXPECT_EQ(creature->body->LocalPosition().x, 0.0f);
    EXPECT_EQ(creature->body->LocalPosition().z, 0.0f);
}

TEST_F(CreatureConstructorTest, AligningTheRootMovesTheCreatureUnderItsBody) {
    Self().SetPosition({2, 0, 0});
    CreatureData data = Spine({0, 0});
    // Puts both bones one unit to the side, so the body stands at world x = 3 while the creature
    // is at 2. Equal weights place it at z = 0.1.
    for (Bone& bone : data.bones) bone.position.x = 1;
    creature->Construct(data);
    const Vec3 bodyBefore = creature->body->Position();
    const Vec3 boneBefore = creature->Bones()[1]->Position();

    creature->AlignRootToBody();
    // Only x and z follow the body: the creature goes to (3, 0, 0.1) and keeps its height. The
    // body and bones are moved back against it, so their world poses stay put.
    ExpectNear(Self().Position(), {bodyBefore.x, 0, bodyBefore.z});
    ExpectNear(creature->GetRigidbody()->Position(), Self().Position());
    ExpectNear(creature->body->LocalPosition(), {0, bodyBefore.y, 0});
    ExpectNear(creature->body->Position(), bodyBefore);
    ExpectNear(creature->Bones()[1]->Position(), boneBefore);
}

TEST_F(CreatureConstructorTest, BakedBodyMatchesHandComputedSkinning) {
    // Bone 0 at (1, 0, 0) weight 40, bone 1 at (1, 0, 0.2) turned 90 degrees about x, weight 60.
    Self().SetPosition({1, 0, 0});
    CreatureData data;
    data.bones = {Bone({0, 0, 0}, engine::QuatIdentity(), 40),
                  Bone({0, 0, 0.2f}, engine::Euler(90, 0, 0), 60)};
    creature->Construct(data);
    engine::Mesh baked;
    creature->GetSkinnedMeshRenderer()->BakeMesh(baked);
    const engine::Mat4 toModel = creature->model->WorldToLocalMatrix();
    auto inModel = [&](const Vec3& world) { return Vec3(toModel * engine::Vec4(world, 1)); };
    const Vec3 p0(1, 0, 0);
    const Vec3 p1(1, 0, 0.2f);
    const Quat q1 = engine::Euler(90, 0, 0);

    // The front pole follows bone 1 alone: 0.2 ahead of it along its own z.
    ExpectNear(baked.Vertices().back(), inModel(p1 + q1 * Vec3(0, 0, 0.2f)));

    // Body ring 8, at the start of bone 1 (z = 0.3): half bone 0, half bone 1. Both bulges reach
    // it a quarter of their fade away, r (1 + cos π/4) each, weighted 0.4 and 0.6.
    const std::size_t vertex = 18 * 21;
    const float bulge = 0.1f * (1 + std::cos(kPi / 4));
    // The vertex is the first of its ring, on the +x side. As 0.4 and 0.6 add up to 1, the bulge
    // is about 0.171 and the radius about 0.271.
    const Vec3 rest(0.1f + bulge, 0, 0.3f);
    const Vec3 expected =
        0.5f * (p0 + (rest - Vec3(0, 0, 0.2f))) + 0.5f * (p1 + q1 * (rest - Vec3(0, 0, 0.4f)));
    ExpectNear(baked.Vertices()[vertex], inModel(expected));
    // The body centre weighs the bones by weight + 1.
    ExpectNear(creature->body->Position(), (41.0f * p0 + 61.0f * p1) / 102.0f);
}

TEST_F(CreatureConstructorTest, ARecordWithoutBonesLeavesAClearedBody) {
    creature->Construct(Spine({20, 20, 20}));
    ASSERT_GT(BodyMesh().VertexCount(), 0);
    creature->Clear();
    int bodies = 0;
    creature->OnConstructBody.AddListener([&] { ++bodies; });

    engine::LogCapture log;
    // The second argument asks for the timing message, which is counted below by its stopwatch
    // name. An empty record is valid input: the body is still announced once, with no error and an
    // empty mesh.
    creature->Construct(CreatureData(), true);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, CreatureConstructor::kConstructStopwatch), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(bodies, 1);
    EXPECT_EQ(BodyMesh().VertexCount(), 0);
    EXPECT_EQ(BodyMesh().BlendShapeCount(), 0);
    EXPECT_TRUE(creature->GetSkinnedMeshRenderer()->Bones().empty());
    EXPECT_EQ(creature->BakedMesh()->VertexCount(), 0);
    EXPECT_EQ(creature->Dimensions().Body().Length(), 0.0f);
}

TEST_F(CreatureConstructorTest, BodySettersStoreApplyAndAnnounce) {
    creature->Construct(Spine({0, 0}));
    // These references are taken once and read after all setters have run, so the setters are
    // expected to change the existing materials in place.
    const auto& bodyMaterial = *creature->BodyMaterial();
    const auto& primaryPart = *creature->PartPrimaryMaterial();
    const auto& secondaryPart = *creature->PartSecondaryMaterial();
    EXPECT_EQ(creature->GetSkinnedMeshRenderer()->SharedMaterial(), creature->BodyMaterial());
    EXPECT_EQ(primaryPart.Name(), CreatureConstructor::kPartPrimaryMaterialName);
    EXPECT_EQ(secondaryPart.Name(), CreatureConstructor::kPartSecondaryMaterialName);
    std::vector<std::string> events;
    creature->OnSetPrimaryColour.AddListener([&](const Color&) { events.push_back("primary"); });
    creature->OnSetSecondaryColour.AddListener([&](const Color&) { events.push_back("secondary"); });
    creature->OnSetPattern.AddListener([&](const std::string& id) { events.push_back("pattern " + id); });
    creature->OnSetTiling.AddListener([&](const Vec2&) { events.push_back("tiling"); });
    creature->OnSetOffset.AddListener([&](const Vec2&) { events.push_back("offset"); });
    creature->OnSetShine.AddListener([&](float) { events.push_back("shine"); });
    creature->OnSetMetallic.AddListener([&](float) { events.push_back("metallic"); });

    const Color red{1, 0, 0, 1};
    const Color blue{0, 0, 1, 1};
    creature->SetPrimaryColour(red);
    creature->SetSecondaryColour(blue);
    creature->SetPattern("stripes");
    creature->SetTiling({2, 3});
    creature->SetOffset({0.5f, 0.1f});
    creature->SetShine(0.7f);
    creature->SetMetallic(0.2f);
    creature->SetName("Renamed");

    const CreatureData& record = creature->Data();
    EXPECT_EQ(record.primaryColour, red);
    EXPECT_EQ(record.secondaryColour, blue);
    EXPECT_EQ(record.patternID, "stripes");
    EXPECT_EQ(record.scale, Vec2(2, 3));
    EXPECT_EQ(record.offset, Vec2(0.5f, 0.1f));
    EXPECT_EQ(record.shine, 0.7f);
    EXPECT_EQ(record.metallic, 0.2f);
    EXPECT_EQ(record.name, "Renamed");
    EXPECT_EQ(bodyMaterial.GetColor(CreatureConstructor::kPrimaryColourProperty), red);
    EXPECT_EQ(bodyMaterial.GetColor(CreatureConstructor::kSecondaryColourProperty), blue);
    EXPECT_EQ(primaryPart.GetColor(CreatureConstructor::kPartColourProperty), red);
    EXPECT_EQ(secondaryPart.GetColor(CreatureConstructor::kPartColourProperty), blue);
    EXPECT_EQ(bodyMaterial.GetTexture(CreatureConstructor::kPatternProperty), stripes->texture);
    EXPECT_EQ(bodyMaterial.GetTextureScale(CreatureConstructor::kPatternProperty), Vec2(2, 3));
    EXPECT_EQ(bodyMaterial.GetTextureOffset(CreatureConstructor::kPatternProperty), Vec2(0.5f, 0.1f));
    for (const engine::Material* material : {&bodyMaterial, &primaryPart, &secondaryPart}) {
        EXPECT_EQ(material->GetFloat(CreatureConstructor::kShineProperty), 0.7f);
        EXPECT_EQ(material->GetFloat(CreatureConstructor::kMetallicProperty), 0.2f);
    }
    // The events match the order of the calls, one for each; SetName has no listener here and adds
    // none.
    EXPECT_EQ(events, (std::vector<std::string>{"primary", "secondary", "pattern stripes", "tiling", "offset",
                                                "shine", "metallic"}));

    // An unknown id is still stored in the record, but the material loses its texture instead of
    // keeping the previous pattern.
    creature->SetPattern("no such pattern");
    EXPECT_EQ(bodyMaterial.GetTexture(CreatureConstructor::kPatternProperty), nullptr);
    EXPECT_EQ(creature->Data().patternID, "no such pattern");

    // Turning textures off empties UV channel 0. The copy in the stored channel stays, and turning
    // them on again restores channel 0 from it.
    creature->SetTextured(false);
    EXPECT_TRUE(BodyMesh().UV(0).empty());
    creature->SetTextured(true);
    EXPECT_TRUE(creature->IsTextured());
    EXPECT_EQ(BodyMesh().UV(0), BodyMesh().UV(CreatureConstructor::kStoredUvChannel));

    // Meshes and materials go with the constructor.
    const std::weak_ptr<engine::Mesh> mesh = creature->BodyMesh();
    const std::weak_ptr<engine::Mesh> baked = creature->BakedMesh();
    const std::weak_ptr<engine::Material> materials[] = {
        creature->BodyMaterial(), creature->PartPrimaryMaterial(), creature->PartSecondaryMaterial()};
    engine::DestroyImmediate(creature->GetGameObject());
    EXPECT_TRUE(mesh.expired() && baked.expired());
    for (const auto& material : materials) EXPECT_TRUE(material.expired());
}

TEST_F(CreatureConstructorTest, PartsArePairedCountedAndRemovedTogether) {
    creature->Construct(Spine({0, 0, 0}));
    std::vector<std::string> events;
    creature->OnConstructBodyPart.AddListener([&](engine::GameObject* main, engine::GameObject* twin) {
        events.push_back(main->GetComponent<TestPart>()->IsFlipped() ||
                                 !twin->GetComponent<TestPart>()->IsFlipped()
                             ? "badly paired"
                             : "constructed");
    });
    creature->OnAddBodyPart.AddListener(
        [&](const std::shared_ptr<BodyPart>& item) { events.push_back("added " + item->Name()); });
    creature->OnRemoveBodyPart.AddListener(
        [&](const std::shared_ptr<BodyPart>& item) { events.push_back("removed " + item->Name()); });

    BodyPartConstructor* main = creature->AddBodyPart("horn");
    ASSERT_NE(main, nullptr);
    // AddBodyPart creates and pairs the instances, and this call then supplies the record. One
    // record and one set of horn values stand for the pair, so complexity is 3 + 2, not 3 + 4.
    main->AttachFromRecord(std::make_unique<AttachedBodyPart>("horn"));
    const engine::Ref<BodyPartConstructor> twin = main->Flipped();
    ASSERT_TRUE(twin);
    EXPECT_EQ(creature->BodyPartConstructors().size(), 2u);
    EXPECT_EQ(creature->Statistics().complexity, 3 + 2);
    EXPECT_EQ(creature->Statistics().healthBodyParts, 30);
    EXPECT_EQ(creature->Statistics().weightBodyParts, 5.0f);
    EXPECT_EQ(creature->Statistics().speedBodyParts, -0.25f);
    EXPECT_EQ(creature->Data().attachedBodyParts.size(), 1u);

    engine::LogCapture log;
    // An unknown name yields a null pointer and one warning. The exact event list checked further
    // down also shows that nothing is announced for it.
    EXPECT_EQ(creature->AddBodyPart("no such part"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);

    // The plain main pointer dangles once the pair is removed, so its end is checked through a Ref
    // made beforehand.
    const engine::Ref<BodyPartConstructor> mainRef = main;
    creature->RemoveBodyPart(*twin);  // either instance removes the pair
    EXPECT_FALSE(mainRef);
    EXPECT_FALSE(twin);
    EXPECT_TRUE(creature->BodyPartConstructors().empty());
    EXPECT_TRUE(creature->Data().attachedBodyParts.empty());
    EXPECT_EQ(creature->Statistics().complexity, 3);
    EXPECT_EQ(creature->Statistics().speedBodyParts, 0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"constructed", "added horn", "removed horn"}));

    // A template override wins over the item's own template.
    bool overridden = false;
    creature->BodyPartTemplateOverride = [&](const BodyPart&) {
        overridden = true;
        return TestPartTemplate("override");
    };
    BodyPartConstructor* other = creature->AddBodyPart("horn");
    EXPECT_TRUE(overridden);
    EXPECT_EQ(other->GetGameObject()->Name(), "override(Clone)");
}

TEST_F(CreatureConstructorTest, ClearRemovesPartsAndBonesAndResetsTheRecord) {
    CreatureData data = Spine({10, 20});
    data.primaryColour = {0, 1, 0, 1};
    for (int i = 0; i < 2; ++i) {
        auto part = std::make_unique<AttachedBodyPart>("horn");
        part->boneIndex = i;
        data.attachedBodyParts.push_back(std::move(part));
    }
    creature->Construct(data);
    // Two records give four instances, since each one builds a main part and its flipped twin.
    ASSERT_EQ(creature->BodyPartConstructors().size(), 4u);
    const std::vector<engine::Ref<Transform>> bones = creature->Bones();
    int bonesSeenByClear = -1;
    creature->OnClear.AddListener([&] { bonesSeenByClear = creature->BoneCount(); });

    creature->Clear();
    // OnClear fires while the bones are still in place, so a listener can still read the old body.
    EXPECT_EQ(bonesSeenByClear, 2);
    EXPECT_TRUE(creature->BodyPartConstructors().empty());
    EXPECT_EQ(creature->root->ChildCount(), 0);
    EXPECT_FALSE(bones[0] || bones[1]);
    EXPECT_EQ(creature->BoneCount(), 0);
    EXPECT_TRUE(creature->Data().bones.empty());
    EXPECT_TRUE(creature->Data().attachedBodyParts.empty());
    // Clearing puts the record back to its defaults, so the green set above returns to white.
    // Scale returns to 1 and the body size to 0.
    EXPECT_EQ(creature->Data().primaryColour, Color(1, 1, 1, 1));
    EXPECT_EQ(creature->Statistics().complexity, 0);
    EXPECT_EQ(creature->Statistics().healthBodyParts, 0);
    EXPECT_EQ(creature->Dimensions().Scale(), 1.0f);
    EXPECT_EQ(creature->Dimensions().Body().Width(), 0.0f);
}

}  // namespace
}  // namespace vexmold
