// SerializableTransform, its network form and its application; MinMax; Dynamic.
#include <gtest/gtest.h>

#include <cstring>

#include "core/records/min_max.h"
#include "core/records/serializable_transform.h"
#include "core/scene/dynamic.h"
#include "core/utility/transform_utility.h"
#include "engine/math/random.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace vexmold {
namespace {

using engine::GameObject;
using engine::Vec3;

// A quaternion and its negative are the same rotation, hence the absolute value. For unit
// quaternions the dot product is the cosine of half the angle between them, so the tolerance lets
// about half a degree pass.
bool SameRotation(const engine::Quat& a, const engine::Quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

class SerializableTransformTest : public ::testing::Test {
protected:
    // `runtime` comes before `scope`, which makes it current for the objects that the tests
    // create.
    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
};

TEST_F(SerializableTransformTest, CapturesAndReappliesAPoseRelativeToItsReference) {
    engine::Transform* creature = GameObject::Create("creature")->GetTransform();
    creature->SetPosition({5, 1, -2});
    creature->SetRotation(engine::Euler(0, 90, 0));
    creature->SetLocalScale({2, 2, 2});
    engine::Transform* part = GameObject::Create("part")->GetTransform();
    part->SetPosition({5, 3, -2});
    part->SetRotation(engine::Euler(30, 90, 0));
    part->SetLocalScale({1, 2, 3});

    // The part stands 2 above the creature, and both are turned 90 about y, so only the 30 about x
    // remains in the record. The scale is the part's own local scale, not divided by the
    // creature's 2.
    const SerializableTransform record(*part, *creature);
    EXPECT_NEAR(record.position.y, 1.0f, 1e-5f);  // 2 up in the world is 1 up in a scale-2 space
    EXPECT_EQ(record.scale, Vec3(1, 2, 3));
    EXPECT_TRUE(SameRotation(record.rotation, engine::Euler(30, 0, 0)));

    // The creature moves and turns but keeps its scale of 2, so the stored height of 1 becomes 2
    // in the world again, while the copy's local scale is taken from the record as it is.
    creature->SetPosition({0, 0, 0});
    creature->SetRotation(engine::QuatIdentity());
    engine::Transform* copy = GameObject::Create("copy")->GetTransform();
    TransformUtility::ApplySerializable(*copy, record, *creature);
    EXPECT_NEAR(copy->Position().y, 2.0f, 1e-5f);
    EXPECT_TRUE(SameRotation(copy->Rotation(), engine::Euler(30, 0, 0)));
    EXPECT_EQ(copy->LocalScale(), Vec3(1, 2, 3));
}

TEST_F(SerializableTransformTest, TheAllZeroDefaultAppliesAsTheIdentityRotation) {
    const SerializableTransform empty;
    EXPECT_EQ(empty.rotation.x, 0.0f);
    EXPECT_EQ(empty.rotation.w, 0.0f);
    engine::Transform* reference = GameObject::Create("reference")->GetTransform();
    // The reference is turned so that the target must take on its rotation; with an unturned one,
    // a target that was never rotated would pass too.
    reference->SetRotation(engine::Euler(0, 45, 0));
    engine::Transform* target = GameObject::Create("target")->GetTransform();
    TransformUtility::ApplySerializable(*target, empty, *reference);
    EXPECT_TRUE(SameRotation(target->Rotation(), reference->Rotation()));
    // SameRotation compares only a dot product, so the length is checked apart to show that the
    // zeros did not reach the target.
    EXPECT_NEAR(glm::length(target->Rotation()), 1.0f, 1e-6f);
}

TEST(SerializableTransformWireTest, FortyBytesOfFloatsInOrder) {
    SerializableTransform record;
    // The fields are numbered 1 to 10 in wire order, so the float at index i must be i + 1. The
    // rotation starts at byte 24, for example, where index 6 holds 7.
    record.position = {1, 2, 3};
    record.scale = {4, 5, 6};
    record.rotation = engine::QuatXYZW(7, 8, 9, 10);
    auto writer = engine::BufferSerializer::Writer();
    record.NetworkSerialize(writer);
    const auto bytes = writer.TakeBytes();
    // An ASSERT, because the copies below would read past the end of a shorter buffer.
    ASSERT_EQ(bytes.size(), 40u);
    for (int i = 0; i < 10; ++i) {
        float value;
        // Copying the bytes avoids reading a float through a pointer that may not be aligned for
        // it.
        std::memcpy(&value, bytes.data() + 4 * i, 4);
        EXPECT_EQ(value, static_cast<float>(i + 1)) << i;
    }
    auto reader = engine::BufferSerializer::Reader(bytes);
    SerializableTransform back;
    // The same method reads when it is given a reader, so one field order serves both directions.
    back.NetworkSerialize(reader);
    EXPECT_EQ(back.rotation, record.rotation);

    EXPECT_EQ(engine::ToJson(record),
              R"({"position":{"x":1,"y":2,"z":3},"scale":{"x":4,"y":5,"z":6},"rotation":{"x":7,"y":8,"z":9,"w":10}})");
    EXPECT_EQ(engine::ToJson(MinMax{0.5f, 2}), R"({"min":0.5,"max":2})");
}

TEST(MinMaxTest, MidRangeAndClamp) {
    const MinMax range{2, 6};
    EXPECT_EQ(range.Mid(), 4.0f);
    EXPECT_EQ(range.Range(), 4.0f);
    struct Case {
        MinMax range;
        float x;
        float expected;
    };
    // In the reversed range {6, 2}, 4 is below min and gives 6, while 6 is not below min but above
    // max, and gives 2.
    const Case cases[] = {{{2, 6}, 1, 2}, {{2, 6}, 7, 6}, {{2, 6}, 3, 3}, {{2, 6}, 6, 6},
                          // Reversed: below min gives min, everything else max.
                          {{6, 2}, 1, 6}, {{6, 2}, 4, 6}, {{6, 2}, 7, 2}, {{6, 2}, 6, 2}};
    for (const Case& c : cases) EXPECT_EQ(c.range.Clamp(c.x), c.expected) << c.range.min << " " << c.x;
    engine::Random random(1);
    // Only the bounds are checked, not how the draws are spread between them.
    for (int i = 0; i < 200; ++i) {
        const float v = range.RandomValue(random);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 6.0f);
    }
}

TEST_F(SerializableTransformTest, DynamicGivesItsParentWhileRegistered) {
    EXPECT_EQ(Dynamic::Transform(), nullptr);
    GameObject* holder = GameObject::Create("dynamic");
    auto* dynamic = holder->AddComponent<Dynamic>();
    // The parent is an object apart from the holder, so destroying it leaves the Dynamic component
    // in place and shows that a destroyed transform reads as null.
    engine::Transform* parent = GameObject::Create("parent")->GetTransform();
    dynamic->transform = parent;
    EXPECT_EQ(Dynamic::Transform(), parent);
    engine::DestroyImmediate(parent->GetGameObject());
    EXPECT_EQ(Dynamic::Transform(), nullptr);
}

}  // namespace
}  // namespace vexmold
