/*
 * Exercises the area bounds, the path with its copy placer, and the clone name trimmer on real
 * game objects. A shared fixture supplies a current runtime, and a derived one adds a path, a
 * holder and a placer that is not yet connected to the path. Expected values are worked out by
 * hand from small round sizes, so a changed number here means changed geometry or changed copy
 * rules.
 */
#include <gtest/gtest.h>

#include "core/scene/area_bounds.h"
#include "core/scene/clone_name_trimmer.h"
#include "core/scene/path_copy_placer.h"
#include "core/scene/polyline_path.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace vexmold {
namespace {

using engine::GameObject;
using engine::Vec3;

class SceneToolsTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    // Declared after the runtime it refers to, so that it is destroyed first.
    engine::Runtime::Scope scope{runtime};
};

TEST_F(SceneToolsTest, RectangleContainsOnWorldXAndZ) {
    GameObject* go = GameObject::Create("area");
    go->GetTransform()->SetPosition({10.0f, 5.0f, 0.0f});
    auto* area = go->AddComponent<RectangleBounds>();
    // Centred on x 10, z 0, this covers x from 8 to 12 and z from -1 to 1.
    area->SetSize(4.0f, 2.0f);
    struct Case {
        Vec3 point;
        bool inside;
    };
    const Case cases[] = {
        {{10.0f, 5.0f, 0.0f}, true},    {{12.0f, 5.0f, 1.0f}, true},  // corner, edges included
        {{12.01f, 5.0f, 0.0f}, false},  {{10.0f, 5.0f, -1.01f}, false},
        {{11.0f, -100.0f, 0.5f}, true},  // height ignored
    };
    for (const Case& c : cases) EXPECT_EQ(area->Contains(c.point), c.inside) << c.point.x << " " << c.point.z;
    // Turned a quarter, the long side runs along z; turned half, it still covers the same ground.
    go->GetTransform()->SetRotation(engine::Euler(0.0f, 90.0f, 0.0f));
    // The ground covered is now x from 9 to 11 and z from -2 to 2, so this point is inside and the
    // next one, at x 11.9, is not.
    EXPECT_TRUE(area->Contains({10.9f, 5.0f, 1.9f}));
    EXPECT_FALSE(area->Contains({11.9f, 5.0f, 0.0f}));
    go->GetTransform()->SetRotation(engine::Euler(0.0f, 180.0f, 0.0f));
    // A half turn swaps the rectangle's local minimum and maximum corners in world space, yet the
    // range is again x 8 to 12 and z -1 to 1.
    EXPECT_TRUE(area->Contains({11.9f, 5.0f, 0.9f}));
}

TEST_F(SceneToolsTest, RectangleClosestEdgePointMovesToTheNearestSide) {
    GameObject* go = GameObject::Create("area");
    go->GetTransform()->SetPosition({0.0f, 2.0f, 0.0f});
    auto* area = go->AddComponent<RectangleBounds>();
    // The edges lie at x = -2 and 2 and at z = -2 and 2, at height 2.
    area->SetSize(4.0f, 4.0f);
    struct Case {
        const char* name;
        Vec3 point;
        bool keepHeight;
        Vec3 expected;
    };
    // With keepHeight the result takes the point's own y, otherwise the area's 2. The point at
    // (0.5, 1.5) on the ground is 0.5 from the front and 1.5 from the right side, so only its z
    // moves. Beyond a corner, both coordinates are clamped.
    const Case cases[] = {
        {"centre of a square: the left edge wins the tie", {0.0f, 7.0f, 0.0f}, false, {-2.0f, 2.0f, 0.0f}},
        {"inside, near the front", {0.5f, 7.0f, 1.5f}, true, {0.5f, 7.0f, 2.0f}},
        {"outside to the right", {5.0f, 0.0f, 1.0f}, false, {2.0f, 2.0f, 1.0f}},
        {"outside beyond a corner", {-5.0f, 0.0f, -9.0f}, true, {-2.0f, 0.0f, -2.0f}},
    };
    for (const Case& c : cases) {
        const Vec3 p = area->ClosestEdgePoint(c.point, c.keepHeight);
        EXPECT_EQ(p, c.expected) << c.name;
    }
    // Turned half round, its local left lies at world right: the edges are still where they are.
    go->GetTransform()->SetRotation(engine::Euler(0.0f, 180.0f, 0.0f));
    // World x 1.5 is 0.5 from the edge at 2, while z 0.5 is 1.5 from its nearest edge, so x moves.
    // The comparison has a tolerance because the rotation brings in rounding.
    const Vec3 turned = area->ClosestEdgePoint({1.5f, 0.0f, 0.5f}, false);
    EXPECT_NEAR(turned.x, 2.0f, 1e-5f);
    EXPECT_NEAR(turned.z, 0.5f, 1e-5f);
}

TEST_F(SceneToolsTest, RandomPointsStayInsideTheirArea) {
    GameObject* rect = GameObject::Create("rect");
    rect->GetTransform()->SetPosition({3.0f, 1.0f, -2.0f});
    auto* rectangle = rect->AddComponent<RectangleBounds>();
    rectangle->SetSize(6.0f, 2.0f);
    rectangle->SeedRandom(11);
    GameObject* circ = GameObject::Create("circle");
    circ->GetTransform()->SetPosition({0.0f, 4.0f, 0.0f});
    // With the circle upright, points scattered over the world's ground plane would fail the plane
    // check below.
    circ->GetTransform()->SetRotation(engine::Euler(90.0f, 0.0f, 0.0f));  // lying on its side
    auto* circle = circ->AddComponent<CircleBounds>();
    circle->SetRadius(2.0f);
    float farthest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        EXPECT_TRUE(rectangle->Contains(rectangle->RandomPoint()));
        const Vec3 offset = circle->RandomPoint() - circ->GetTransform()->Position();
        EXPECT_LE(glm::length(offset), 2.0f + 1e-5f);
        EXPECT_NEAR(glm::dot(offset, circ->GetTransform()->Up()), 0.0f, 1e-5f) << "in the circle's plane";
        farthest = std::max(farthest, glm::length(offset));
    }
    // Guards against draws that all crowd around the centre and would still pass the radius check.
    EXPECT_GT(farthest, 1.5f);
}

TEST_F(SceneToolsTest, CircleReportsWhatItDoesNotOfferWithoutFailing) {
    auto* circle = GameObject::Create("circle")->AddComponent<CircleBounds>();
    engine::LogCapture log;
    EXPECT_FALSE(circle->Contains(Vec3(0.0f)));
    EXPECT_EQ(circle->ClosestEdgePoint({1.0f, 2.0f, 3.0f}, true), Vec3(1.0f, 2.0f, 3.0f));
    // One error for each of the two calls above, which still return harmless values: false, and
    // the point unchanged.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "does not offer"), 2);
}

// The path runs 10 units along world x from the origin, so a copy's x equals its distance along
// the path. SetPath is left to the tests because it lays copies at once, using the links and
// offsets set by then.
class PathCopyPlacerTest : public SceneToolsTest {
protected:
    PathCopyPlacerTest() {
        path = GameObject::Create("path")->AddComponent<PolylinePath>();
        path->SetPoints({{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}});
        holder = GameObject::Create("holder");
        placer = GameObject::Create("placer")->AddComponent<PathCopyPlacer>();
        placer->SetTemplate(engine::Prefab{"link", {}, true});
        placer->SetHolder(holder->GetTransform());
    }
    std::vector<float> CopyXs() const {
        std::vector<float> xs;
        for (engine::Transform* child : holder->GetTransform()->Children()) xs.push_back(child->Position().x);
        return xs;
    }
    PolylinePath* path;
    GameObject* holder;
    PathCopyPlacer* placer;
};

TEST_F(PathCopyPlacerTest, LaysEvenCopiesAlongThePathFacingAlongIt) {
    placer->SetLinks(5);
    placer->SetPosOffset(1.0f);
    placer->SetRotOffset({0.0f, 0.0f, 90.0f});
    placer->SetPath(path);
    EXPECT_FLOAT_EQ(placer->Spacing(), 2.0f);
    // Spacing is 10 / 5 = 2, starting at the offset 1; the next copy would be at 11, past the end.
    EXPECT_EQ(CopyXs(), (std::vector<float>{1.0f, 3.0f, 5.0f, 7.0f, 9.0f}));
    engine::Transform* first = holder->GetTransform()->GetChild(0);
    const engine::Quat expected =
        engine::LookRotation(engine::axis::Right) * engine::Euler(0.0f, 0.0f, 90.0f);
    // A quaternion and its negative describe the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(first->Rotation(), expected)), 1.0f, 1e-5f);
    EXPECT_EQ(first->GetGameObject()->Name(), "link(Clone)");
}

TEST_F(PathCopyPlacerTest, LaysAgainWhenThePathChangesAndNeverCloserThanTheMinimum) {
    placer->SetLinks(2);
    placer->SetPath(path);
    // Two links give a spacing of 5; the end at 10 gets no copy.
    EXPECT_EQ(CopyXs(), (std::vector<float>{0.0f, 5.0f}));
    path->SetPoints({{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}});
    EXPECT_EQ(CopyXs(), (std::vector<float>{0.0f, 2.0f})) << "the old copies are gone";
    placer->SetLinks(1000);
    // SetLinks does not lay copies by itself, so the pass is asked for.
    placer->Place();
    EXPECT_FLOAT_EQ(placer->Spacing(), PathCopyPlacer::kMinimumSpacing);
    // 4 / 1000 would be 0.004; raised to 0.1 it gives copies from 0 to 3.9.
    EXPECT_EQ(holder->GetTransform()->ChildCount(), 40);
    placer->SetAutoUpdate(false);
    path->SetPoints({{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}});
    // The path did change, but the placer no longer listens, so the earlier copies stay.
    EXPECT_EQ(holder->GetTransform()->ChildCount(), 40);
}

TEST_F(PathCopyPlacerTest, DoesNothingWithoutHolderOrPath) {
    placer->SetHolder(nullptr);
    placer->SetPath(path);
    EXPECT_EQ(holder->GetTransform()->ChildCount(), 0);
    placer->SetHolder(holder->GetTransform());
    // The placer's reference to the path now reads as null, which makes Place return early.
    engine::DestroyImmediate(path->GetGameObject());
    placer->Place();
    EXPECT_EQ(holder->GetTransform()->ChildCount(), 0);
}

TEST_F(SceneToolsTest, CloneNameTrimmerCutsAtTheLastCloneText) {
    GameObject* root = GameObject::Create("Tree(Clone)");
    auto* trimmer = root->AddComponent<CloneNameTrimmer>();
    // Carries the text twice to show that only the last one goes.
    GameObject* child = GameObject::Create("Leaf(Clone)(Clone)", root->GetTransform());
    GameObject* plain = GameObject::Create("Branch", child->GetTransform());
    trimmer->TrimNames();
    EXPECT_EQ(root->Name(), "Tree");
    EXPECT_EQ(child->Name(), "Leaf(Clone)");
    EXPECT_EQ(plain->Name(), "Branch");
}

}  // namespace
}  // namespace vexmold
