/*
 * Checks world poses, reparenting, cycle refusal and path lookup on small hierarchies in a real
 * runtime. Expected values are worked out by hand from simple offsets, a quarter turn and a
 * uniform scale.
 */
#include "engine/scene/transform.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

// Compares each axis within 1e-4, since rotations and matrix inverses leave rounding errors.
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    Runtime runtime;
    // Lets GameObject::Create find the runtime without being given one.
    Runtime::Scope scope{runtime};
};

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    Transform* parent = GameObject::Create("p")->GetTransform();
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    Transform* child = GameObject::Create("c", parent)->GetTransform();
    // Scale 2 makes this (0, 0, 2), the quarter turn (2, 0, 0), and the parent's offset (12, 0,
    // 0).
    child->SetLocalPosition({0, 0, 1});

    // +90 about Y turns forward (Z) into right (X).
    ExpectNear(child->Position(), {12, 0, 0});
    ExpectNear(child->Forward(), {1, 0, 0});
    ExpectNear(child->LossyScale(), {2, 2, 2});
    ExpectNear(parent->InverseTransformPoint(child->Position()), {0, 0, 1});
    ExpectNear(child->TransformDirection({0, 0, 1}), {1, 0, 0});
    // Unlike the direction above, a vector takes on the scale, hence length 2.
    ExpectNear(child->TransformVector({0, 0, 1}), {2, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsOrNotTheWorldPose) {
    Transform* parent = GameObject::Create("p")->GetTransform();
    parent->SetPosition({5, 0, 0});
    Transform* a = GameObject::Create("a")->GetTransform();
    Transform* b = GameObject::Create("b")->GetTransform();
    a->SetPosition({1, 1, 1});
    b->SetPosition({1, 1, 1});

    a->SetParent(parent, true);
    ExpectNear(a->Position(), {1, 1, 1});
    // The world position stays at x = 1, so the local one is 1 - 5 = -4.
    ExpectNear(a->LocalPosition(), {-4, 1, 1});
    b->SetParent(parent, false);
    ExpectNear(b->LocalPosition(), {1, 1, 1});
    // Here the local x of 1 is kept, and the world position shifts to 5 + 1 = 6.
    ExpectNear(b->Position(), {6, 1, 1});
    EXPECT_EQ(parent->ChildCount(), 2);
    EXPECT_EQ(parent->Find("b"), b);

    // The default keeps the world pose, so the local position turns from (-4, 1, 1) back to (1, 1,
    // 1).
    a->SetParent(nullptr);
    ExpectNear(a->Position(), {1, 1, 1});
    EXPECT_EQ(parent->ChildCount(), 1);
}

TEST_F(TransformTest, RefusesCycles) {
    Transform* a = GameObject::Create("a")->GetTransform();
    Transform* b = GameObject::Create("b", a)->GetTransform();
    LogCapture log;
    // b is already under a, so the call must log one error and leave a a root.
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(TransformTest, FindWalksPaths) {
    Transform* root = GameObject::Create("root")->GetTransform();
    Transform* arm = GameObject::Create("arm", root)->GetTransform();
    Transform* hand = GameObject::Create("hand", arm)->GetTransform();
    EXPECT_EQ(root->Find("arm/hand"), hand);
    // The first name is matched against direct children only, so a grandchild needs its full path.
    EXPECT_EQ(root->Find("hand"), nullptr);
    EXPECT_EQ(root->Find("arm/foot"), nullptr);
    EXPECT_EQ(hand->SiblingIndex(), 0);
}

}  // namespace
}  // namespace engine
