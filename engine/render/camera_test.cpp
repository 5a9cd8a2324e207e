/*
 * Checks the camera's conversions against points worked out by hand, their inverses, its matrices
 * and physics raycasts, then the search for the main camera and the limits on its settings. The
 * tests share a fixture with one runtime and an 800 × 400 screen; its scope is what ties objects
 * created without naming a runtime to it. The raycast test opens a runtime of its own for each
 * pass instead.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/runtime.h"
#include "engine/view/screen.h"

namespace engine {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the runtime and its scope are ready. 800 ×
    // 400 gives the aspect of 2 that the expected values rely on.
    CameraTest() { Screen::Of(runtime).SetSize(800, 400); }
    Camera* MakeCamera(const Vec3& position, bool orthographic) {
        GameObject* go = GameObject::Create("camera");
        go->GetTransform()->SetPosition(position);
        auto* camera = go->AddComponent<Camera>();
        camera->SetOrthographic(orthographic);
        return camera;
    }
    Runtime runtime;
    // Declared after the runtime, so it is destroyed first, while the runtime it refers to still
    // exists.
    Runtime::Scope scope{runtime};
};

// Viewport x and y run from 0 at the bottom left to 1 at the top right; z is the distance in front
// of the camera. For "ortho quarter", x = -5 in a view 20 wide gives 0.5 - 5/20 = 0.25, and y =
// 2.5 in one 10 high gives 0.5 + 2.5/10 = 0.75, whatever the depth.
TEST_F(CameraTest, ProjectsKnownPointsAndBack) {
    struct Case {
        const char* name;
        bool orthographic;
        Vec3 world;
        Vec3 viewport;
    };
    // Perspective: 90° vertical, aspect 2, so at 10 in front the view is 40 wide and 20 high.
    // Orthographic: size 5, so the view is 20 wide and 10 high at any distance.
    const Case cases[] = {
        {"centre", false, {0.0f, 0.0f, 10.0f}, {0.5f, 0.5f, 10.0f}},
        {"top right", false, {20.0f, 10.0f, 10.0f}, {1.0f, 1.0f, 10.0f}},
        {"bottom left", false, {-10.0f, -5.0f, 5.0f}, {0.0f, 0.0f, 5.0f}},
        {"ortho top right", true, {10.0f, 5.0f, 3.0f}, {1.0f, 1.0f, 3.0f}},
        {"ortho quarter", true, {-5.0f, 2.5f, 50.0f}, {0.25f, 0.75f, 50.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No orthographic size is set, so the ortho cases depend on the default being 5.
        Camera* camera = MakeCamera(Vec3(0.0f), c.orthographic);
        camera->SetFieldOfView(90.0f);
        ExpectNear(camera->WorldToViewportPoint(c.world), c.viewport);
        ExpectNear(camera->ViewportToWorldPoint(c.viewport), c.world, 1e-3f);
        const Vec3 screen = camera->WorldToScreenPoint(c.world);
        ExpectNear(screen, {c.viewport.x * 800.0f, c.viewport.y * 400.0f, c.viewport.z}, 1e-2f);
        ExpectNear(camera->ScreenToWorldPoint(screen), c.world, 1e-3f);
        // The matrices agree with the conversions.
        const Vec4 clip = camera->ProjectionMatrix() * camera->WorldToCameraMatrix() * Vec4(c.world, 1.0f);
        // After the division by w, clip space runs from -1 to 1 where the viewport runs from 0 to
        // 1: 0.25 becomes -0.5.
        EXPECT_NEAR(clip.x / clip.w, c.viewport.x * 2.0f - 1.0f, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w, c.viewport.y * 2.0f - 1.0f, 1e-4f);
        DestroyImmediate(camera->GetGameObject());
    }
}

TEST_F(CameraTest, TurnedCameraAndPartialViewportStayConsistent) {
    Camera* camera = MakeCamera({3.0f, 4.0f, -7.0f}, false);
    camera->GetTransform()->SetRotation(Euler(20.0f, -35.0f, 10.0f));
    camera->SetRect({0.5f, 0.0f, 0.5f, 1.0f});  // the right half: 400 × 400 pixels
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);
    const Vec3 world(1.0f, 2.0f, 3.0f);
    const Vec3 screen = camera->WorldToScreenPoint(world);
    // The rect starts at 0.5 × 800 = 400: screen points count from the edge of the whole screen,
    // not of the rect.
    EXPECT_GE(screen.x, 400.0f);
    ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-3f);
    const Ray ray = camera->ScreenPointToRay(Vec2(screen));
    const Vec3 towards = glm::normalize(world - camera->GetTransform()->Position());
    ExpectNear(ray.direction, towards, 1e-4f);
    // The ray starts on the near plane, not at the camera, so its origin lies the near distance
    // along the forward axis however far off centre the point is.
    EXPECT_NEAR(glm::dot(ray.origin - camera->GetTransform()->Position(), camera->GetTransform()->Forward()),
                camera->NearClipPlane(), 1e-4f);
}

TEST_F(CameraTest, ScreenPointThroughTheCameraHitsTheColliderUnderIt) {
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Runtime local;
        Runtime::Scope localScope(local);
        Screen::Of(local).SetSize(640, 480);
        GameObject* left = GameObject::Create("left");
        left->GetTransform()->SetPosition({-2.0f, 0.0f, 0.0f});
        left->AddComponent<BoxCollider>();
        GameObject* right = GameObject::Create("right");
        right->GetTransform()->SetPosition({2.0f, 0.0f, 0.0f});
        right->AddComponent<BoxCollider>();
        GameObject* eye = GameObject::Create("camera");
        eye->GetTransform()->SetPosition({0.0f, 3.0f, -10.0f});
        eye->GetTransform()->LookAt(Vec3(0.0f));
        auto* camera = eye->AddComponent<Camera>();
        camera->SetOrthographic(orthographic);
        for (GameObject* target : {left, right}) {
            const Vec3 screen = camera->WorldToScreenPoint(target->GetTransform()->Position());
            // Nothing steps physics after the boxes are made, so the query has to see colliders
            // that were only just added.
            const auto hit = PhysicsWorld::Of(local).Raycast(camera->ScreenPointToRay(Vec2(screen)));
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->collider->GetGameObject(), target);
        }
        // Screen y grows upwards, so 470 of 480 is close to the top edge.
        EXPECT_FALSE(PhysicsWorld::Of(local).Raycast(camera->ScreenPointToRay(Vec2(320.0f, 470.0f))))
            << "above both boxes";
    }
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneWithTheTag) {
    EXPECT_EQ(Camera::Main(runtime), nullptr);
    Camera* plain = MakeCamera(Vec3(0.0f), false);
    EXPECT_EQ(Camera::Main(runtime), nullptr);
    Camera* main = MakeCamera(Vec3(0.0f), false);
    main->GetGameObject()->SetTag(std::string(Camera::kMainCameraTag));
    EXPECT_EQ(Camera::Main(runtime), main);
    EXPECT_EQ(Camera::AllCameras(runtime).size(), 2u);
    // The tag stays on the object; being disabled is enough to drop the camera from the search.
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(runtime), nullptr);
    main->SetEnabled(true);
    DestroyImmediate(main->GetGameObject());
    EXPECT_EQ(Camera::Main(runtime), nullptr);
    EXPECT_EQ(Camera::AllCameras(runtime), std::vector<Camera*>{plain});
}

TEST_F(CameraTest, SettingsStayUsable) {
    Camera* camera = MakeCamera(Vec3(0.0f), false);
    // 180° would make the tangent of the half angle infinite, so the angle stops at 179°.
    camera->SetFieldOfView(500.0f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 179.0f);
    camera->SetClipPlanes(-1.0f, -5.0f);
    EXPECT_GT(camera->NearClipPlane(), 0.0f);
    EXPECT_GT(camera->FarClipPlane(), camera->NearClipPlane());
    // A rect that runs past the screen is cut at the edge: from 0.8 only 1 - 0.8 = 0.2 of the
    // width is left.
    camera->SetRect({0.8f, 0.8f, 0.5f, 0.5f});
    EXPECT_NEAR(camera->Rect().z, 0.2f, 1e-6f);
    Screen::Of(runtime).SetSize(0, -4);
    EXPECT_EQ(Screen::Of(runtime).Width(), 1);
    EXPECT_TRUE(std::isfinite(camera->Aspect()));
}

}  // namespace
}  // namespace engine
