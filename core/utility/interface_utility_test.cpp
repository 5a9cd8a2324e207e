// The framework utilities that work on the interface, the pointer and animators.
#include <gtest/gtest.h>

#include "core/routine/animator_utility.h"
#include "core/utility/canvas_utility.h"
#include "core/utility/scene_object_utility.h"
#include "core/utility/transform_utility.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace vexmold {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Members are built before the constructor body runs, so the scope is already active when the
// canvas and the event system are created.
class InterfaceUtilityTest : public ::testing::Test {
protected:
    InterfaceUtilityTest() {
        canvas = engine::CreateOverlayCanvas("canvas");
        engine::CreateEventSystem();
    }
    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
    engine::UiDriver ui{runtime};
    engine::Canvas* canvas = nullptr;
};

// The item starts without a parent and with its own size, so both the reparenting and the new size
// must come from Stretch.
TEST_F(InterfaceUtilityTest, StretchFillsTheNewParent) {
    engine::RectTransform* panel = engine::CreateUiObject("panel", canvas->GetTransform());
    panel->SetSizeDelta({300, 200});
    engine::RectTransform* item = engine::CreateUiObject("item", nullptr);
    item->SetSizeDelta({20, 20});
    item->GetTransform()->SetLocalScale(Vec3(2.0f));
    TransformUtility::Stretch(*item, panel->GetTransform());
    EXPECT_EQ(item->GetTransform()->Parent(), panel->GetTransform());
    // The size is the panel's 300 by 200 although the item is scaled by 2, so scale is not part of
    // it.
    EXPECT_EQ(item->Size(), Vec2(300, 200));
    EXPECT_EQ(item->OffsetMin(), Vec2(0.0f));
    EXPECT_EQ(item->OffsetMax(), Vec2(0.0f));
    EXPECT_EQ(item->GetTransform()->LocalScale(), Vec3(2.0f)) << "local values are kept";
}

// The steps build on one another: both touches stay down from one step to the next, so their order
// matters.
TEST_F(InterfaceUtilityTest, TouchesOverTheInterfaceCountWhenTheyBeginOrEnd) {
    engine::RectTransform* button = engine::CreateUiObject("button", canvas->GetTransform());
    button->GetTransform()->SetPosition({100, 100, 0});
    // The image gives the button something the pointer can hit. The steps need both (100, 100) and
    // (110, 100) to lie within it.
    button->GetGameObject()->AddComponent<engine::Image>();
    // With no touch at all the answer is false.
    EXPECT_FALSE(CanvasUtility::IsTouchOverUI(runtime));
    struct Step {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*act)(engine::InputEventQueue&);
        bool over;
    };
    const Step steps[] = {
        {"begins beside",
         [](engine::InputEventQueue& s) {
             s.TouchBegin(0, {500, 500});
         },
         false},
        {"a second begins over it",
         [](engine::InputEventQueue& s) {
             s.TouchBegin(1, {100, 100});
         },
         true},
        {"both rest", [](engine::InputEventQueue&) {}, false},
        {"the first moves over it",
         [](engine::InputEventQueue& s) {
             s.TouchMove(0, {110, 100});
         },
         false},
        {"the first ends over it", [](engine::InputEventQueue& s) { s.TouchEnd(0); }, true},
    };
    for (const Step& step : steps) {
        step.act(*ui.input);
        // The queued event takes effect in this frame, so the question must come after it. In the
        // resting step, an extra frame with no event turns the answer back to false.
        ui.Frame();
        // One touch is enough: the second begins over the button while the first rests beside it.
        // In the last step the first ends where it had moved to, over the button.
        EXPECT_EQ(CanvasUtility::IsTouchOverUI(runtime), step.over) << step.what;
    }
}

// Whether an object counts as under the mouse depends on the colliders of its own layer only, and
// among those the nearest wins.
TEST_F(InterfaceUtilityTest, UnderTheMouseMeansItsOwnColliderOnItsLayer) {
    GameObject* eye = GameObject::Create("camera");
    eye->SetTag(std::string(engine::Camera::kMainCameraTag));
    auto* camera = eye->AddComponent<engine::Camera>();
    // From here the camera sees the shield at z = -3 in front of the target at z = 0, both on the
    // line through the origin.
    eye->GetTransform()->SetPosition({0, 0, -10});
    const auto cube = [](const char* name, float z, int layer) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition({0, 0, z});
        go->SetLayer(layer);
        go->AddComponent<engine::BoxCollider>();
        return go;
    };
    GameObject* target = cube("target", 0, 8);
    GameObject* shield = cube("shield", -3, 9);
    // Aims the pointer at the origin through the camera, so the test does not depend on the screen
    // size.
    ui.MoveTo(Vec2(camera->WorldToScreenPoint({0, 0, 0})));
    EXPECT_TRUE(SceneObjectUtility::IsUnderMouse(target)) << "another layer in front is not seen";
    EXPECT_TRUE(SceneObjectUtility::IsUnderMouse(shield));
    // Only the layer changes; pointer and positions stay the same, so the new result is due to the
    // layer alone.
    shield->SetLayer(8);
    EXPECT_FALSE(SceneObjectUtility::IsUnderMouse(target)) << "the same layer in front hides it";
    // Moves the pointer off both cubes.
    ui.MoveTo({10, 10});
    EXPECT_FALSE(SceneObjectUtility::IsUnderMouse(shield));
    EXPECT_FALSE(SceneObjectUtility::IsUnderMouse(nullptr));
}

// Follows one animator from Idle to Walk and asks before, during and after the transition. The
// expected answer is true only for an existing state that is not the current one, while no
// transition runs.
TEST(AnimatorUtilityTest, AStateCanBeEnteredOutsideTransitionsFromAnotherState) {
    engine::Runtime runtime;
    engine::Runtime::Scope scope(runtime);
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddTrigger("go");
    // The first state added is the one the animator starts in, as the first check relies on.
    const int idle = controller->AddState({.name = "Idle"});
    const int walk = controller->AddState({.name = "Walk"});
    controller->AddTransition(
        idle,
        {.destination = walk, .conditions = {{engine::AnimatorConditionMode::If, "go"}}, .duration = 0.5f});
    auto* animator = GameObject::Create("walker")->AddComponent<engine::Animator>();
    animator->SetController(controller);
    EXPECT_FALSE(AnimatorUtility::CanEnterState(*animator, "Idle")) << "already there";
    EXPECT_TRUE(AnimatorUtility::CanEnterState(*animator, "Walk"));
    animator->SetTrigger("go");
    // One tick takes the trigger and starts the 0.5 s transition, which is still running at the
    // next checks.
    runtime.Tick(0.1f);
    EXPECT_FALSE(AnimatorUtility::CanEnterState(*animator, "Walk")) << "in a transition";
    EXPECT_FALSE(AnimatorUtility::CanEnterState(*animator, "Run"));
    // Six more frames add 0.6 s, enough to finish the transition, so Walk is now the current state
    // and the answers swap.
    runtime.Step(6, 0.1f);
    EXPECT_TRUE(AnimatorUtility::CanEnterState(*animator, "Idle"));
    EXPECT_FALSE(AnimatorUtility::CanEnterState(*animator, "Walk"));
}

}  // namespace
}  // namespace vexmold
