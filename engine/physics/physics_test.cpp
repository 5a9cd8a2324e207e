/*
 * Exercises the physics world through small scenes of game objects, colliders and bodies,
 * advancing time in steps of 0.02 s where motion matters and comparing positions, contact calls or
 * query results with values worked out by hand. A fixture owns the runtime and supplies ground,
 * bodies and static boxes; the two tests that need fresh worlds make local runtimes instead. New
 * objects reach Bullet only when the world syncs, so a test steps, syncs or queries before it
 * looks. Tolerances leave room for the solver, while determinism and frozen axes are held to much
 * tighter comparisons.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/behaviour.h"

namespace engine {
namespace {

// Counts the calls it gets and remembers the last collision.
class ContactRecorder : public Behaviour, public ICollisionHandler {
public:
    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnter;
        // Copied by value: the Collision handed in is a local of Deliver and is gone once the call
        // returns, while the tests read it after their steps are done.
        lastEnter = c;
    }
    void OnCollisionStay(const Collision&) override { ++collisionStay; }
    void OnCollisionExit(const Collision&) override { ++collisionExit; }
    void OnTriggerEnter(Collider&) override { ++triggerEnter; }
    void OnTriggerStay(Collider&) override { ++triggerStay; }
    void OnTriggerExit(Collider&) override { ++triggerExit; }

    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    Collision lastEnter;
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsWorld& World() { return PhysicsWorld::Of(runtime); }

    GameObject* Ground(int layer = 0) {
        GameObject* go = GameObject::Create("ground");
        go->SetLayer(layer);
        // Half of the 1-unit thickness below zero puts the top face at y = 0, so resting heights
        // in the tests equal the distance from a shape's centre to its bottom.
        go->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
        go->AddComponent<BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});
        return go;
    }
    template <class Shape>
    GameObject* Body(const Vec3& position, const char* name = "body") {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(position);
        // The shape keeps its default size: the expected values below rest on a box of side 1, a
        // sphere of radius 0.5 and a capsule 2 high. A test that needs another size or layer
        // changes it before the first step.
        go->AddComponent<Shape>();
        go->AddComponent<Rigidbody>();
        return go;
    }
    // Without a rigidbody the collider stands alone in the world as a static object. The unit box
    // reaches 0.5 to each side of its position, which is where distances such as 1.5 for a box at
    // z = 2 come from.
    GameObject* StaticBox(const Vec3& position, int layer, bool trigger = false) {
        GameObject* go = GameObject::Create("box");
        go->SetLayer(layer);
        go->GetTransform()->SetPosition(position);
        go->AddComponent<BoxCollider>()->SetTrigger(trigger);
        return go;
    }
    // Adding 0.5 before the cast rounds to the nearest whole step. A quotient such as 0.2 / 0.02
    // may land just under 10 in float, and plain truncation would then run 9 steps.
    void Seconds(float seconds) { runtime.Step(static_cast<int>(seconds / 0.02f + 0.5f), 0.02f); }

    Runtime runtime;
    // Declared after the runtime, so it is destroyed first, while the runtime it refers to still
    // exists. The Create calls name no runtime; the scope is what ties them to this one.
    Runtime::Scope scope{runtime};
};

TEST_F(PhysicsTest, DroppedShapesComeToRestOnTheGround) {
    struct Case {
        const char* name;
        std::function<GameObject*(const Vec3&)> make;
        float restingHeight;
    };
    const Case cases[] = {
        {"box", [this](const Vec3& p) { return Body<BoxCollider>(p); }, 0.5f},
        {"sphere", [this](const Vec3& p) { return Body<SphereCollider>(p); }, 0.5f},
        {"capsule", [this](const Vec3& p) { return Body<CapsuleCollider>(p); }, 1.0f},
    };
    Ground();
    std::vector<GameObject*> bodies;
    float x = -6.0f;
    for (const Case& c : cases) {
        bodies.push_back(c.make({x, 3.0f, 0.0f}));
        x += 6.0f;
    }
    Seconds(4.0f);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Vec3 p = bodies[i]->GetTransform()->Position();
        EXPECT_NEAR(p.y, cases[i].restingHeight, 0.02f);
        EXPECT_NEAR(p.x, -6.0f + 6.0f * static_cast<float>(i), 0.05f);
        EXPECT_LT(glm::length(bodies[i]->GetComponent<Rigidbody>()->Velocity()), 0.05f);
    }
}

TEST_F(PhysicsTest, CollisionEnterReportsTheImpactOnceWithRelativeVelocityAndNormal) {
    GameObject* ground = Ground();
    auto* groundRecorder = ground->AddComponent<ContactRecorder>();
    // The box's lower face starts at y = 5, since its centre is half a unit higher, so it falls 5
    // units before it meets the ground.
    GameObject* box = Body<BoxCollider>({0.0f, 5.5f, 0.0f});
    auto* recorder = box->AddComponent<ContactRecorder>();
    Seconds(3.0f);
    EXPECT_EQ(recorder->collisionEnter, 1);
    EXPECT_EQ(groundRecorder->collisionEnter, 1);
    EXPECT_GT(recorder->collisionStay, 10);
    EXPECT_EQ(recorder->collisionExit, 0);
    const Collision& hit = recorder->lastEnter;
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.GetGameObject(), ground);
    EXPECT_EQ(hit.rigidbody, nullptr);
    // Fallen 5 m: about √(2 g h) ≈ 9.9 m/s; the ground comes up at the box.
    EXPECT_NEAR(hit.relativeVelocity.y, 9.9f, 0.6f);
    ASSERT_FALSE(hit.contacts.empty());
    for (const ContactPoint& p : hit.contacts) {
        EXPECT_GT(p.normal.y, 0.99f);
        EXPECT_EQ(p.thisCollider, box->GetComponent<Collider>());
    }
    EXPECT_GT(hit.impulse.y, 0.0f);
    EXPECT_NEAR(groundRecorder->lastEnter.relativeVelocity.y, -9.9f, 0.6f);
}

TEST_F(PhysicsTest, TriggerReportsEnterAndExitOnceEachToBothSides) {
    GameObject* zone = StaticBox({0.0f, 0.0f, 0.0f}, 0, true);
    auto* zoneRecorder = zone->AddComponent<ContactRecorder>();
    GameObject* ball = Body<SphereCollider>({0.0f, 3.0f, 0.0f});
    // The zone spans y from -0.5 to 0.5. With radius 0.25 the ball starts overlapping when its
    // centre is near 0.75 and has left by -0.75, so a final height below -1 means it passed right
    // through.
    ball->GetComponent<SphereCollider>()->SetRadius(0.25f);
    auto* ballRecorder = ball->AddComponent<ContactRecorder>();
    Seconds(2.0f);  // falls through the zone and out below it
    for (ContactRecorder* r : {zoneRecorder, ballRecorder}) {
        EXPECT_EQ(r->triggerEnter, 1);
        EXPECT_EQ(r->triggerExit, 1);
        EXPECT_GT(r->triggerStay, 0);
        EXPECT_EQ(r->collisionEnter, 0);
    }
    EXPECT_LT(ball->GetTransform()->Position().y, -1.0f) << "a trigger does not stop a body";
}

TEST_F(PhysicsTest, DisablingAColliderInsideATriggerEndsTheOverlap) {
    GameObject* zone = StaticBox({0.0f, 0.0f, 0.0f}, 0, true);
    zone->GetTransform()->SetLocalScale(Vec3(4.0f));
    auto* zoneRecorder = zone->AddComponent<ContactRecorder>();
    GameObject* ball = Body<SphereCollider>({0.0f, 0.0f, 0.0f});
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    Seconds(0.2f);
    ASSERT_EQ(zoneRecorder->triggerEnter, 1);
    ball->GetComponent<SphereCollider>()->SetEnabled(false);
    Seconds(0.1f);
    EXPECT_EQ(zoneRecorder->triggerExit, 1);
    ball->GetComponent<SphereCollider>()->SetEnabled(true);
    Seconds(0.1f);
    EXPECT_EQ(zoneRecorder->triggerEnter, 2);
}

TEST_F(PhysicsTest, RaycastFollowsTheLayerMaskAndSkipsTriggersUnlessAsked) {
    // Along the ray stand four unit boxes with near faces at z = 1.5, 3.5, 5.5 and 7.5: a default
    // one, a trigger on layer 8, the target on layer 8 and one on the layer that the default mask
    // leaves out.
    const int far = 8;
    StaticBox({0.0f, 0.0f, 2.0f}, LayerTable::kDefault);
    GameObject* trigger = StaticBox({0.0f, 0.0f, 4.0f}, far, true);
    GameObject* target = StaticBox({0.0f, 0.0f, 6.0f}, far);
    StaticBox({0.0f, 0.0f, 8.0f}, LayerTable::kIgnoreRaycast);
    const Ray ray({0.0f, 0.0f, 0.0f}, axis::Forward);

    const auto nearest = World().Raycast(ray);
    ASSERT_TRUE(nearest);
    EXPECT_NEAR(nearest->distance, 1.5f, 1e-4f);
    EXPECT_NEAR(nearest->point.z, 1.5f, 1e-4f);
    EXPECT_NEAR(nearest->normal.z, -1.0f, 1e-4f);

    QueryFilter onlyFar;
    // The mask is a bit set, one bit per layer: 1u << 8 keeps layer 8 alone, so the default box in
    // front is passed over. The trigger at 3.5 is skipped as well, because the filter has not
    // asked for triggers.
    onlyFar.layerMask = 1u << far;
    const auto masked = World().Raycast(ray, PhysicsWorld::kInfinity, onlyFar);
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->collider->GetGameObject(), target);
    EXPECT_NEAR(masked->distance, 5.5f, 1e-4f);

    onlyFar.triggers = QueryTriggerInteraction::Collide;
    const auto withTriggers = World().Raycast(ray, PhysicsWorld::kInfinity, onlyFar);
    ASSERT_TRUE(withTriggers);
    EXPECT_EQ(withTriggers->collider->GetGameObject(), trigger);

    // One cast, three answers: all hits in order, any hit, and a limited length.
    const auto all = World().RaycastAll(ray);
    ASSERT_EQ(all.size(), 2u) << "default mask: neither the trigger nor the ignored layer";
    EXPECT_LT(all[0].distance, all[1].distance);
    AnyHitCollector any;
    World().Raycast(ray, 10.0f, any);
    EXPECT_TRUE(any.Found());
    EXPECT_FALSE(World().Raycast(ray, 1.4f));
    QueryFilter custom;
    // The predicate runs after the mask and the trigger rule. Colliders it turns down do not block
    // the ray, which goes on through the default box to the target.
    custom.accept = [&](const Collider& c) { return c.GetGameObject() == target; };
    const auto picked = World().Raycast(ray, PhysicsWorld::kInfinity, custom);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->collider->GetGameObject(), target);
}

TEST_F(PhysicsTest, QueriesSeeMovedCollidersAfterASyncOrAStep) {
    GameObject* box = StaticBox({0.0f, 0.0f, 5.0f}, 0);
    const Ray ray({0.0f, 0.0f, 0.0f}, axis::Forward);
    ASSERT_NEAR(World().Raycast(ray)->distance, 4.5f, 1e-4f) << "a new collider is seen at once";
    // Moving a transform marks nothing in the physics world. The new collider above was seen at
    // once because registering it left a change pending, which the query then worked off.
    box->GetTransform()->SetPosition({0.0f, 0.0f, 8.0f});
    EXPECT_NEAR(World().Raycast(ray)->distance, 4.5f, 1e-4f) << "not yet synced";
    World().SyncTransforms();
    EXPECT_NEAR(World().Raycast(ray)->distance, 7.5f, 1e-4f);
    World().SetAutoSyncTransforms(true);
    box->GetTransform()->SetPosition({0.0f, 0.0f, 3.0f});
    EXPECT_NEAR(World().Raycast(ray)->distance, 2.5f, 1e-4f);
    box->GetComponent<BoxCollider>()->SetSize(Vec3(3.0f));
    EXPECT_NEAR(World().Raycast(ray)->distance, 1.5f, 1e-4f) << "a resized collider is seen at once";
}

TEST_F(PhysicsTest, RaycastRejectsBadInputWithoutHitting) {
    StaticBox({0.0f, 0.0f, 2.0f}, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(World().Raycast(Ray({nan, 0.0f, 0.0f}, axis::Forward)));
    EXPECT_FALSE(World().Raycast(Ray({0.0f, 0.0f, 0.0f}, Vec3(0.0f))));
    EXPECT_FALSE(World().Raycast(Ray({0.0f, 0.0f, 0.0f}, axis::Forward), nan));
    EXPECT_FALSE(World().SphereCast(Ray({0.0f, 0.0f, 0.0f}, axis::Forward), -1.0f));
}

TEST_F(PhysicsTest, SphereCastStopsWhereTheSphereTouches) {
    StaticBox({0.0f, 0.0f, 5.0f}, 0);
    // The distance is how far the sphere's centre travels: the near face is at 4.5 and the radius
    // 0.5, so it stops at 4.0, while the touching point lies on the face itself.
    const auto hit = World().SphereCast(Ray({0.0f, 0.0f, 0.0f}, axis::Forward), 0.5f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.0f, 0.05f);
    EXPECT_NEAR(hit->point.z, 4.5f, 0.05f);
    EXPECT_FALSE(World().SphereCast(Ray({0.0f, 2.0f, 0.0f}, axis::Forward), 0.5f));
}

TEST_F(PhysicsTest, OverlapResultsAreNearestFirstAndBounded) {
    std::vector<GameObject*> boxes;
    // Made far to near, so that the order cannot come from creation.
    for (int i = 5; i >= 1; --i) boxes.push_back(StaticBox({2.0f * static_cast<float>(i), 0.0f, 0.0f}, 0));
    // Five boxes match but the buffer takes three: the count returned is the number written, and
    // the ones kept are the nearest, at x = 2, 4 and 6.
    std::array<Collider*, 3> buffer{};
    const int count = World().OverlapSphere({0.0f, 0.0f, 0.0f}, 20.0f, buffer);
    ASSERT_EQ(count, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(buffer[static_cast<std::size_t>(i)]->GetTransform()->Position().x,
                        2.0f * static_cast<float>(i + 1));
    }
    std::array<Collider*, 8> roomy{};
    EXPECT_EQ(World().OverlapSphere({0.0f, 0.0f, 0.0f}, 20.0f, roomy), 5);
    EXPECT_EQ(World().OverlapSphere({0.0f, 0.0f, 0.0f}, 1.4f, roomy), 0);
    EXPECT_EQ(World().OverlapBox({4.0f, 0.0f, 0.0f}, Vec3(0.6f), QuatIdentity(), roomy), 1);
    EXPECT_EQ(roomy[0]->GetTransform()->Position().x, 4.0f);
    EXPECT_TRUE(World().CheckSphere({2.0f, 0.0f, 0.0f}, 0.1f));
}

TEST_F(PhysicsTest, ZeroMassIsRaisedWithOneWarningAndTheBodyStillFalls) {
    GameObject* ball = Body<SphereCollider>({0.0f, 5.0f, 0.0f});
    auto* body = ball->GetComponent<Rigidbody>();
    LogCapture log;
    // Both calls are out of range, yet one warning in total is expected, and the mass ends at the
    // minimum rather than at zero, which Bullet would treat as immovable.
    body->SetMass(0.0f);
    body->SetMass(-3.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_FLOAT_EQ(body->Mass(), Rigidbody::kMinimumMass);
    Seconds(0.5f);
    EXPECT_LT(ball->GetTransform()->Position().y, 4.0f);
}

TEST_F(PhysicsTest, IgnoredLayersAndPairsPassThroughEachOther) {
    struct Case {
        const char* name;
        bool ignoreLayers;
        bool ignorePair;
        bool fallsThrough;
    };
    const Case cases[] = {
        {"colliding", false, false, false},
        {"layers ignored", true, false, true},
        {"pair ignored", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own world, so ignored layers and pairs cannot leak from one case into
        // the next. The inner scope takes over from the fixture's until the block ends.
        Runtime local;
        Runtime::Scope localScope(local);
        PhysicsWorld& world = PhysicsWorld::Of(local);
        GameObject* ground = GameObject::Create("ground");
        ground->SetLayer(9);
        ground->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
        auto* groundCollider = ground->AddComponent<BoxCollider>();
        groundCollider->SetSize({20.0f, 1.0f, 20.0f});
        GameObject* box = GameObject::Create("box");
        box->SetLayer(8);
        box->GetTransform()->SetPosition({0.0f, 1.0f, 0.0f});
        auto* boxCollider = box->AddComponent<BoxCollider>();
        box->AddComponent<Rigidbody>();
        local.Step(10, 0.02f);  // the pair has formed before the rule changes
        world.IgnoreLayerCollision(8, 9, c.ignoreLayers);
        world.IgnoreCollision(groundCollider, boxCollider, c.ignorePair);
        EXPECT_EQ(world.GetIgnoreLayerCollision(9, 8), c.ignoreLayers);
        local.Step(100, 0.02f);
        EXPECT_EQ(box->GetTransform()->Position().y < -1.0f, c.fallsThrough);
    }
}

TEST_F(PhysicsTest, SameInputsGiveTheSameResults) {
    const auto run = [] {
        Runtime local;
        Runtime::Scope localScope(local);
        GameObject* ground = GameObject::Create("ground");
        ground->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 12; ++i) {
            GameObject* go = GameObject::Create("b");
            go->GetTransform()->SetPosition(
                {0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i), 0.2f});
            go->GetTransform()->SetRotation(Euler(10.0f * static_cast<float>(i), 5.0f, 0.0f));
            if (i % 2) {
                go->AddComponent<SphereCollider>();
            } else {
                go->AddComponent<BoxCollider>();
            }
            bodies.push_back(go->AddComponent<Rigidbody>());
        }
        local.Step(150, 0.02f);
        std::vector<float> state;
        for (Rigidbody* b : bodies) {
            const Vec3 p = b->Position();
            const Quat q = b->Rotation();
            state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return state;
    };
    // Exact float comparison over 12 bodies with 7 numbers each. Anything that lets the order of
    // work vary between runs, such as sorting by address, could show up here.
    EXPECT_EQ(run(), run());
}

TEST_F(PhysicsTest, KinematicBodyMovedByCodePushesDynamicOnes) {
    Ground();
    GameObject* pusher = Body<BoxCollider>({-2.0f, 0.5f, 0.0f}, "pusher");
    auto* kinematic = pusher->GetComponent<Rigidbody>();
    kinematic->SetKinematic(true);
    GameObject* ball = Body<SphereCollider>({0.0f, 0.5f, 0.0f}, "ball");
    Seconds(0.2f);
    for (int i = 0; i < 50; ++i) {
        // One target per tick: each move is taken up by the next sync and then forgotten, so the
        // loop sets it again. 50 moves of 0.04 carry the pusher 2 units, from x = -2 to 0.
        kinematic->MovePosition(kinematic->Position() + Vec3(0.04f, 0.0f, 0.0f));
        runtime.Tick(0.02f);
    }
    EXPECT_NEAR(pusher->GetTransform()->Position().x, 0.0f, 1e-3f);
    // With the pusher at 0 its leading face is at 0.5, and a ball of radius 0.5 just touching it
    // sits at x = 1.0; the bound of 0.9 allows for a little overlap.
    EXPECT_GT(ball->GetTransform()->Position().x, 0.9f) << "pushed ahead of the box";
    EXPECT_NEAR(pusher->GetTransform()->Position().y, 0.5f, 1e-4f) << "kinematic bodies ignore gravity";
}

TEST_F(PhysicsTest, ForceModesScaleByMassAsDocumented) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one step of 0.02 s, a push of 10 on a mass of 2
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        GameObject* go = Body<SphereCollider>({0.0f, 50.0f, 0.0f});
        auto* body = go->GetComponent<Rigidbody>();
        body->SetMass(2.0f);
        body->SetUseGravity(false);
        body->SetAngularDrag(0.0f);
        // Builds the body first, so that Bullet already holds the mass of 2 when the push is
        // applied.
        World().SyncTransforms();
        body->AddForce({10.0f, 0.0f, 0.0f}, c.mode);
        World().Simulate(0.02f);
        EXPECT_NEAR(body->Velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
        DestroyImmediate(go);
    }
}

TEST_F(PhysicsTest, FrozenAxesDoNotMove) {
    GameObject* go = Body<SphereCollider>({1.0f, 5.0f, 2.0f});
    // Frozen axes get a factor of zero in the solver, so y and rotation stay at their start, while
    // 3 units per second along x take the body from 1 to about 4.
    go->GetComponent<Rigidbody>()->SetConstraints(kFreezePositionY | kFreezeRotation);
    go->GetComponent<Rigidbody>()->AddTorque({5.0f, 5.0f, 5.0f}, ForceMode::Impulse);
    go->GetComponent<Rigidbody>()->AddForce({3.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(go->GetTransform()->Position().y, 5.0f);
    EXPECT_GT(go->GetTransform()->Position().x, 3.0f);
    EXPECT_EQ(go->GetTransform()->Rotation(), QuatIdentity());
}

TEST_F(PhysicsTest, HingeKeepsItsBodyOnACircleAndWithinLimits) {
    GameObject* go = Body<BoxCollider>({1.0f, 5.0f, 0.0f}, "door");
    go->GetTransform()->SetLocalScale({1.0f, 0.2f, 0.2f});
    auto* hinge = go->AddComponent<HingeJoint>();
    hinge->SetAnchor({-1.0f, 0.0f, 0.0f});  // one unit to the left, in local space: the world point (0, 5, 0)
    hinge->SetAxis({0.0f, 0.0f, 1.0f});
    float lowest = 10.0f;
    for (int i = 0; i < 100; ++i) {
        runtime.Tick(0.02f);
        const Vec3 p = go->GetTransform()->Position();
        // No connected body is set, so the hinge is fixed to the world. The centre must keep its
        // distance of 1 from (0, 5, 0), which puts the lowest point of the swing at y = 4.
        EXPECT_NEAR(glm::length(p - Vec3(0.0f, 5.0f, 0.0f)), 1.0f, 0.02f);
        lowest = std::min(lowest, p.y);
    }
    EXPECT_LT(lowest, 4.1f) << "swings down";
    EXPECT_TRUE(hinge->IsInWorld());

    GameObject* limited = Body<BoxCollider>({11.0f, 5.0f, 0.0f}, "limited");
    auto* limitedHinge = limited->AddComponent<HingeJoint>();
    limitedHinge->SetAnchor({-1.0f, 0.0f, 0.0f});
    limitedHinge->SetAxis({0.0f, 0.0f, 1.0f});
    limitedHinge->SetLimits(true, -30.0f, 30.0f);
    for (int i = 0; i < 100; ++i) {
        runtime.Tick(0.02f);
        EXPECT_LT(std::abs(limitedHinge->Angle()), 35.0f) << "a limit is soft, but holds";
    }
    EXPECT_NEAR(std::abs(limitedHinge->Angle()), 30.0f, 2.0f);
}

TEST_F(PhysicsTest, MeshColliderCarriesBodiesAndCanBeReplaced) {
    GameObject* floor = GameObject::Create("floor");
    auto* mesh = floor->AddComponent<MeshCollider>();
    const auto quad = [](float y) {
        return std::vector<Vec3>{{-5, y, -5}, {5, y, -5}, {5, y, 5}, {-5, y, 5}};
    };
    // Two triangles over four corners, wound so that (second - first) × (third - first) points up,
    // towards the side the ball lands on.
    const std::vector<std::uint32_t> indices{0, 2, 1, 0, 3, 2};
    ASSERT_TRUE(mesh->SetMesh(quad(0.0f), indices));
    GameObject* ball = Body<SphereCollider>({0.0f, 2.0f, 0.0f});
    Seconds(2.0f);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.5f, 0.05f);

    const auto hit = World().Raycast(Ray({2.0f, 3.0f, 2.0f}, -axis::Up));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, mesh);
    EXPECT_GE(hit->triangleIndex, 0);

    ASSERT_TRUE(mesh->SetMesh(quad(-3.0f), indices));  // baked again, lower
    Seconds(2.0f);
    EXPECT_NEAR(ball->GetTransform()->Position().y, -2.5f, 0.05f);

    LogCapture log;
    // Two ways to be refused: index 7 does not exist among four vertices, and two indices do not
    // make a triangle. Each logs one error.
    EXPECT_FALSE(mesh->SetMesh(quad(0.0f), {0, 1, 7}));
    EXPECT_FALSE(mesh->SetMesh(quad(0.0f), {0, 1}));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_FALSE(mesh->IsInWorld()) << "a refused mesh leaves no shape behind";
}

TEST_F(PhysicsTest, ChildCollidersOnOtherLayersJoinTheBodyAndFilterOnTheirOwn) {
    Ground(9);
    GameObject* body = Body<BoxCollider>({0.0f, 3.0f, 0.0f});
    body->SetLayer(8);
    GameObject* foot = GameObject::Create("foot", body->GetTransform());
    foot->SetLayer(10);
    // Two units below the body puts the foot's centre at world y = 1 at the start. As a child it
    // has no rigidbody of its own and becomes one part of the parent's compound shape.
    foot->GetTransform()->SetLocalPosition({0.0f, -2.0f, 0.0f});
    foot->AddComponent<SphereCollider>();
    World().IgnoreLayerCollision(8, 9);
    Seconds(3.0f);
    // The foot (radius 0.5, 2 below the body) stands on the ground; the body's own box would not.
    EXPECT_NEAR(body->GetTransform()->Position().y, 2.5f, 0.05f);
    // The ray comes from above and crosses the body's own box first. Layer 10 alone is in the
    // mask, so that box is passed over and the foot, part of the same Bullet object, is reported.
    const auto hit = World().Raycast(Ray({0.0f, 10.0f, 0.0f}, -axis::Up), PhysicsWorld::kInfinity,
                                     QueryFilter{1u << 10, QueryTriggerInteraction::UseGlobal, {}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->GetGameObject(), foot);
    EXPECT_EQ(hit->GetRigidbody(), body->GetComponent<Rigidbody>());
}

// Destroys the other side at its first contact.
class Eater : public Behaviour, public ICollisionHandler {
public:
    void OnCollisionEnter(const Collision& c) override { DestroyImmediate(c.GetGameObject()); }
    void OnTriggerEnter(Collider& other) override { DestroyImmediate(other.GetGameObject()); }
};

TEST_F(PhysicsTest, HandlersMayDestroyWhatTheyTouch) {
    GameObject* ground = Ground();
    ground->AddComponent<Eater>();
    ground->AddComponent<ContactRecorder>();  // comes after the eater: hears nothing of the eaten
    GameObject* zone = StaticBox({5.0f, 1.0f, 0.0f}, 0, true);
    zone->AddComponent<Eater>();
    GameObject* fallen = Body<BoxCollider>({0.0f, 1.0f, 0.0f});
    Ref<GameObject> fallenRef(fallen);
    Ref<GameObject> diver(Body<SphereCollider>({5.0f, 3.0f, 0.0f}));
    Seconds(1.0f);
    EXPECT_FALSE(fallenRef);
    EXPECT_FALSE(diver);
    EXPECT_EQ(ground->GetComponent<ContactRecorder>()->collisionEnter, 0);
    EXPECT_EQ(World().BodyCount(), 0);
}

TEST_F(PhysicsTest, DestroyingBodiesAndCollidersMidContactIsSafe) {
    Ground();
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 6; ++i)
        bodies.push_back(Body<BoxCollider>({0.0f, 0.5f + 1.01f * static_cast<float>(i), 0.0f}));
    for (GameObject* b : bodies) b->AddComponent<ContactRecorder>();
    Seconds(0.5f);
    // Three removals of different kinds: box 0 loses its shape but keeps its body, box 2 goes
    // whole, and box 4 loses its body while its collider stays behind as a static one.
    DestroyImmediate(bodies[0]->GetComponent<BoxCollider>());
    Destroy(bodies[2]);
    DestroyImmediate(bodies[4]->GetComponent<Rigidbody>());
    Seconds(0.5f);
    // Bodies left: 0, 1, 3 and 5. Colliders left: the ground's and those of 1, 3, 4 and 5.
    EXPECT_EQ(World().BodyCount(), 4);
    EXPECT_EQ(World().ColliderCount(), 1 + 4);
    bodies[3]->SetActive(false);
    Seconds(0.2f);
    EXPECT_EQ(World().BodyCount(), 3);
}

}  // namespace
}  // namespace engine
