/*
 * Checks the physics helpers against a real simulated runtime rather than mocks. The teleport
 * tests compare the pose right after the move and after further time has passed. The surface tests
 * build boxes whose faces have known heights and slopes, then cast straight down, so the expected
 * point can be worked out by hand.
 */
#include "core/utility/physics_utility.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace vexmold {
namespace {

using engine::GameObject;
using engine::Vec3;

class PhysicsUtilityTest : public ::testing::Test {
protected:
    // Builds a static box, with no rigidbody; position is its centre, so the top of an unrotated
    // box lies at position.y + size.y / 2.
    GameObject* Box(const Vec3& position, const Vec3& size, const Vec3& euler = Vec3(0.0f)) {
        GameObject* go = GameObject::Create("box");
        go->GetTransform()->SetPosition(position);
        go->GetTransform()->SetRotation(engine::Euler(euler));
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }
    // Declared before scope, so the runtime is built first and outlives the scope that refers to
    // it.
    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
};

TEST_F(PhysicsUtilityTest, TeleportJumpsWithoutBlendingAndKeepsTheInterpolationMode) {
    // The same move twice: once by setting the body's position, once by teleporting. The frame
    // after the move falls half-way between fixed steps, where interpolation blends.
    const auto frameAfterMove = [](bool teleport) {
        // A separate runtime for each call keeps the plain move and the teleport from sharing
        // bodies or leftover time.
        engine::Runtime local;
        engine::Runtime::Scope localScope(local);
        GameObject* go = GameObject::Create("body");
        go->AddComponent<engine::SphereCollider>();
        auto* body = go->AddComponent<engine::Rigidbody>();
        // Without gravity the body stays at y = 0, which lets the teleported position be compared
        // exactly.
        body->SetUseGravity(false);
        body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
        local.Step(5, 0.02f);
        const Vec3 target(10.0f, 0.0f, 0.0f);
        const engine::Quat turned = engine::Euler(0.0f, 90.0f, 0.0f);
        if (teleport) {
            PhysicsUtility::TeleportBody(*body, target, turned);
            EXPECT_EQ(body->Interpolation(), engine::RigidbodyInterpolation::Interpolate);
        } else {
            body->SetPosition(target);
        }
        // Half of a 0.02 s step: blending from x = 0 to x = 10 shows 5 here, while a teleported
        // body already shows 10.
        local.Tick(0.01f);
        return go->GetTransform()->Position();
    };
    // The plain move is the control: it proves that this setup does blend, so the teleport result
    // below means something.
    EXPECT_NEAR(frameAfterMove(false).x, 5.0f, 0.01f) << "a plain move is blended across the jump";
    EXPECT_EQ(frameAfterMove(true), Vec3(10.0f, 0.0f, 0.0f));
}

TEST_F(PhysicsUtilityTest, TeleportPlacesBodyAndTransformAtOnce) {
    GameObject* go = GameObject::Create("body");
    go->AddComponent<engine::BoxCollider>();
    auto* body = go->AddComponent<engine::Rigidbody>();
    runtime.Step(3, 0.02f);
    const engine::Quat turned = engine::Euler(0.0f, 45.0f, 0.0f);
    PhysicsUtility::TeleportBody(*body, {0.0f, 50.0f, 3.0f}, turned);
    EXPECT_EQ(body->Position(), Vec3(0.0f, 50.0f, 3.0f));
    EXPECT_EQ(go->GetTransform()->Position(), Vec3(0.0f, 50.0f, 3.0f));
    // A quaternion and its negation are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(body->Rotation(), turned)), 1.0f, 1e-6f);
    runtime.Step(1, 0.02f);
    // Gravity is on here; a few steps of falling move the body by centimetres at most, whereas a
    // snap back to the old pose would miss by about 50.
    EXPECT_NEAR(go->GetTransform()->Position().y, 50.0f, 0.1f) << "falls on from the new place";
}

TEST_F(PhysicsUtilityTest, FindSurfaceTakesTheFirstRayOnFlatGround) {
    // The centre at -0.5 and height 1 put the top face at y = 0.
    Box({0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    engine::RaycastHit hit;
    const auto point =
        PhysicsUtility::FindSurface(engine::PhysicsWorld::Of(runtime), {1.0f, 3.0f, 2.0f}, -engine::axis::Up,
                                    10.0f, 20.0f, 3, 8, engine::kAllLayers, engine::axis::Up, 0.7f, hit);
    ASSERT_TRUE(point);
    // x and z equal to the origin's show that the straight ray won; a ray of the first ring,
    // tilted 20 degrees from a height of 3, would land about 1.09 away.
    EXPECT_NEAR(point->x, 1.0f, 1e-5f);
    EXPECT_NEAR(point->y, 0.0f, 1e-5f);
    EXPECT_NEAR(point->z, 2.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    EXPECT_NE(hit.collider, nullptr);
}

TEST_F(PhysicsUtilityTest, FindSurfaceFansOutPastASteepFaceAndRespectsTheMask) {
    Box({0.0f, -2.5f, 0.0f}, {20.0f, 1.0f, 20.0f});  // ground, top at -2
    // Turned by 60 degrees, its broad faces have a normal y of cos 60 = 0.5 and its narrow edges
    // cos 30 = 0.87, all below the 0.9 asked for.
    GameObject* ramp =
        Box({0.0f, 0.0f, 0.0f}, {2.0f, 0.2f, 2.0f}, {0.0f, 0.0f, 60.0f});  // steep faces under the origin
    const Vec3 origin(0.0f, 3.0f, 0.0f);
    engine::RaycastHit hit;
    const auto point =
        PhysicsUtility::FindSurface(engine::PhysicsWorld::Of(runtime), origin, -engine::axis::Up, 10.0f,
                                    20.0f, 2, 8, engine::kAllLayers, engine::axis::Up, 0.9f, hit);
    ASSERT_TRUE(point);
    EXPECT_NEAR(point->y, -2.0f, 1e-4f);
    // The ground is 5 below the origin, so a first-ring ray lands 5 × tan 20 = 1.82 to the side,
    // clear of the ramp.
    EXPECT_GT(glm::length(Vec3(point->x, 0.0f, point->z)), 1.0f) << "found by a tilted ray";
    EXPECT_NE(hit.collider->GetGameObject(), ramp);

    // Steeper than anything there: no surface, and an empty hit.
    EXPECT_FALSE(PhysicsUtility::FindSurface(engine::PhysicsWorld::Of(runtime), origin, -engine::axis::Up,
                                             10.0f, 20.0f, 2, 8, engine::kAllLayers, engine::axis::Up, 1.0f,
                                             hit));
    // The hit filled by the successful search above must not survive the failed one.
    EXPECT_EQ(hit.collider, nullptr);
    // With only the ramp's layer in the mask the ground is not seen.
    ramp->SetLayer(8);
    EXPECT_FALSE(PhysicsUtility::FindSurface(engine::PhysicsWorld::Of(runtime), origin, -engine::axis::Up,
                                             10.0f, 20.0f, 2, 8, 1u << 8, engine::axis::Up, 0.9f, hit));
}

}  // namespace
}  // namespace vexmold
