/*
 * Follows one constraint through a chain of changes: weighted sources, a destroyed source, half
 * weight, then nothing left to look at. Each step relies on the sources and weight left by the one
 * before, so their order matters.
 */
#include "engine/anim/look_at_constraint.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

class LookAtConstraintTest : public ::testing::Test {
public:
    Transform* At(const Vec3& position) {
        Transform* t = GameObject::Create("source")->GetTransform();
        t->SetPosition(position);
        return t;
    }
    Runtime runtime;
    Runtime::Scope scope{runtime};
};

TEST_F(LookAtConstraintTest, LooksAtTheWeightedAverageOfItsLiveSources) {
    GameObject* looker = GameObject::Create("looker");
    auto* constraint = looker->AddComponent<LookAtConstraint>();
    Transform* a = At({4, 0, 0});
    Transform* b = At({0, 4, 0});
    constraint->AddSource({a, 1.0f});
    constraint->AddSource({b, 3.0f});
    // Would pull the look toward +Z if a weight of 0 counted.
    constraint->AddSource({At({0, 0, 9}), 0.0f});
    runtime.Step(1, 1.0f / 60.0f);
    // The weighted average is (1 * (4, 0, 0) + 3 * (0, 4, 0)) / 4 = (1, 3, 0).
    EXPECT_NEAR(glm::dot(looker->GetTransform()->Forward(), glm::normalize(Vec3(1, 3, 0))), 1.0f, 1e-5f);

    runtime.DestroyImmediate(b->GetGameObject());
    runtime.Step(1, 1.0f / 60.0f);
    EXPECT_NEAR(glm::dot(looker->GetTransform()->Forward(), Vec3(1, 0, 0)), 1.0f, 1e-5f) << "a gone source counts for nothing";

    constraint->weight = 0.5f;
    constraint->Apply();
    // Rest faces +Z and the full look faces +X, 90 degrees apart, so half the weight gives 45.
    EXPECT_NEAR(glm::degrees(glm::angle(looker->GetTransform()->Rotation())), 45.0f, 1e-3f) << "half way from rest";

    constraint->RemoveSource(0);
    constraint->Apply();
    EXPECT_NEAR(glm::dot(looker->GetTransform()->Forward(), Vec3(0, 0, 1)), 1.0f, 1e-5f) << "nothing to look at: rest";
    // The destroyed source still holds its place in the list beside the weightless one; only
    // RemoveSource takes entries out.
    EXPECT_EQ(constraint->SourceCount(), 2);
    constraint->RemoveSource(7);
    EXPECT_EQ(constraint->SourceCount(), 2);
}

}  // namespace
}  // namespace engine
