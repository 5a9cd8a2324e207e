// The pointer hints, frame by frame, on an 800 x 600 screen with a main camera at z = -10.
#include <gtest/gtest.h>

#include "engine/anim/look_at_constraint.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/view/sprite.h"
#include "engine/view/texture.h"
#include "ui/hints/mouse_hint_click.h"
#include "ui/hints/mouse_hint_drag.h"
#include "ui/hints/world_hint.h"

namespace vexmold {
namespace {

using engine::Vec3;

// Sets up what the hints need: a canvas to sit on, a main camera for world targets, and two
// distinct sprites, so that comparing pointers tells which picture is shown.
class HintsTest : public ::testing::Test {
public:
    HintsTest() {
        canvas = engine::CreateOverlayCanvas("canvas");
        engine::GameObject* eye = engine::GameObject::Create("camera");
        // GetPosition looks the camera up as the main one; without the tag, world targets would
        // come out as zero.
        eye->SetTag(std::string(engine::Camera::kMainCameraTag));
        camera = eye->AddComponent<engine::Camera>();
        eye->GetTransform()->SetPosition({0, 0, -10});
        left = engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4, "left"));
        right = engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4, "right"));
    }
    // Builds a hint ready for Setup. The Image is added first because PointerHintBase::Awake looks
    // for it once and keeps it, and the sprites are assigned before Setup chooses between them.
    template <class T>
    T* Hint() {
        engine::RectTransform* rect = engine::CreateUiObject("hint", canvas->GetTransform());
        rect->GetGameObject()->AddComponent<engine::Image>();
        auto* hint = rect->GetGameObject()->AddComponent<T>();
        hint->left = left;
        hint->right = right;
        return hint;
    }
    engine::Transform* Point(const Vec3& at) {
        engine::Transform* t = engine::GameObject::Create("point")->GetTransform();
        t->SetPosition(at);
        return t;
    }
    // Drops the depth that WorldToScreenPoint returns, as GetPosition does, so positions can be
    // compared exactly.
    static Vec3 Flat(const Vec3& v) { return {v.x, v.y, 0.0f}; }

    // Declared before the scope and the driver, which are built from it. Members are initialized
    // before the constructor's body, so the objects created there already belong to this runtime.
    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
    engine::UiDriver ui{runtime};
    engine::Canvas* canvas = nullptr;
    engine::Camera* camera = nullptr;
    std::shared_ptr<engine::Sprite> left;
    std::shared_ptr<engine::Sprite> right;
};

TEST_F(HintsTest, ThePictureFollowsTheButtonOrHand) {
    struct Case {
        const char* kind;
        int value;
        bool showsLeft;
    };
    // For fingers the value is a hand: hand 0 becomes button 1 and shows the right picture, while
    // hand 2 becomes button 0 and shows the left. For the mouse the value is the button itself.
    const Case cases[] = {{"mouse click", 0, true}, {"mouse click", 1, false}, {"finger tap", 0, false},
                          {"finger tap", 2, true},  {"mouse drag", 0, true},   {"finger drag", 0, false}};
    engine::Transform* a = Point({10, 10, 0});
    engine::Transform* b = Point({50, 10, 0});
    for (const Case& c : cases) {
        const std::string kind = c.kind;
        PointerHintBase* hint = nullptr;
        if (kind == "mouse click" || kind == "finger tap") {
            auto* click = kind == "finger tap" ? Hint<FingerHintTap>() : Hint<MouseHintClick>();
            click->Setup(c.value, a, false, 0.1f, 0.1f, 0.1f);
            hint = click;
        } else {
            auto* drag = kind == "finger drag" ? Hint<FingerHintDrag>() : Hint<MouseHintDrag>();
            drag->Setup(c.value, a, b, false, false, 0.1f, 0.1f, 0.1f);
            hint = drag;
        }
        // No frame has run yet: Setup itself chooses the picture.
        EXPECT_EQ(hint->GetImage()->GetSprite(), c.showsLeft ? left : right) << c.kind << " " << c.value;
        runtime.DestroyImmediate(hint->GetGameObject());
    }
}

TEST_F(HintsTest, AClickHintPressesAndFollowsAWorldTargetOnScreen) {
    auto* hint = Hint<MouseHintClick>();
    engine::Transform* target = Point({0, 0, 0});
    // The one second pause leaves room for the checks on following the target, which need the
    // scale to be at rest.
    hint->Setup(0, target, true, 0.1f, 0.1f, 1.0f);
    EXPECT_EQ(hint->GetTransform()->Position(), Flat(camera->WorldToScreenPoint({0, 0, 0})));
    // At 60 frames a second, six frames are 0.1 s, the whole press. Eight more are about 0.13 s,
    // which covers the 0.1 s release and ends inside the pause.
    ui.Frame(6);
    EXPECT_NEAR(hint->GetTransform()->LocalScale().x, 0.9f, 1e-4f) << "pressed after t1";
    ui.Frame(8);
    EXPECT_NEAR(hint->GetTransform()->LocalScale().x, 1.0f, 1e-4f) << "released after t2";
    for (float x : {1.0f, 2.0f, -1.5f}) {
        target->SetPosition({x, 0.5f, 0});
        ui.Frame();
        EXPECT_EQ(hint->GetTransform()->Position(), Flat(camera->WorldToScreenPoint({x, 0.5f, 0})))
            << "converted again every frame";
    }
    // Disabling ends the routine; enabling goes through OnEnable, which makes a fresh one from the
    // stored function.
    hint->GetGameObject()->SetActive(false);
    EXPECT_FALSE(hint->IsPlaying());
    hint->GetGameObject()->SetActive(true);
    EXPECT_TRUE(hint->IsPlaying()) << "enabling the hint again restarts it";
}

TEST_F(HintsTest, ADragHintMovesBetweenItsPointsAndStopsWhenOneIsGone) {
    auto* hint = Hint<MouseHintDrag>();
    engine::Transform* from = Point({100, 100, 0});
    engine::Transform* to = Point({300, 100, 0});
    // With t1 at 0 the press is a single step, so the move starts at once. At 60 frames a second,
    // 15 frames are 0.25 s of the 0.5 s move, which puts x near 100 + 200 * 0.5 = 200; the wide
    // bounds allow for a frame more or less.
    hint->Setup(0, from, to, false, false, 0.0f, 0.5f, 0.1f);
    ui.Frame(15);
    const float x = hint->GetTransform()->Position().x;
    EXPECT_GT(x, 150.0f);
    EXPECT_LT(x, 250.0f) << "half way along after half the move";
    to->SetPosition({300, 200, 0});
    ui.Frame();
    EXPECT_GT(hint->GetTransform()->Position().y, 100.0f) << "the end point is read again";

    // The running cycle still finishes, because the points are tested only at its start. About
    // 0.25 s of move and 0.1 s of release remain, well within 60 frames.
    runtime.DestroyImmediate(to->GetGameObject());
    ui.Frame(60);
    EXPECT_FALSE(hint->IsPlaying()) << "stops at the next cycle";
    const Vec3 stopped = hint->GetTransform()->Position();
    ui.Frame(10);
    EXPECT_EQ(hint->GetTransform()->Position(), stopped);
}

// With no durations, each phase makes one step with progress 1 and does not wait. The routine must
// then wait a frame by itself, or Setup would never return. Release follows press in the same
// pass, so the scale is back at exactly 1 whenever a frame ends.
TEST_F(HintsTest, HintsWithoutDurationsStillLetFramesGoOn) {
    auto* hint = Hint<MouseHintClick>();
    hint->Setup(0, Point({5, 5, 0}), false, 0, 0, 0);
    ui.Frame(3);
    EXPECT_TRUE(hint->IsPlaying());
    EXPECT_EQ(hint->GetTransform()->LocalScale().x, 1.0f);
}

TEST_F(HintsTest, AWorldHintFacesTheCamera) {
    engine::GameObject* marker = engine::GameObject::Create("marker");
    marker->GetTransform()->SetPosition({3, 0, 0});
    auto* constraint = marker->AddComponent<engine::LookAtConstraint>();
    // Assigned before the first frame, so that Start finds it there.
    marker->AddComponent<WorldHint>()->lookAtConstraint = constraint;
    ui.Frame();
    ASSERT_EQ(constraint->SourceCount(), 1);
    const Vec3 toCamera = glm::normalize(Vec3(0, 0, -10) - Vec3(3, 0, 0));
    // Both vectors have length 1, so a dot product of 1 means the same direction, here (-3, 0,
    // -10) scaled to unit length.
    EXPECT_NEAR(glm::dot(marker->GetTransform()->Forward(), toCamera), 1.0f, 1e-4f);
    // Now directly above the marker at (3, 0, 0), so the way to the camera is (0, 1, 0). The
    // source is the camera's transform, so moving it is enough.
    camera->GetTransform()->SetPosition({3, 10, 0});
    ui.Frame();
    EXPECT_NEAR(glm::dot(marker->GetTransform()->Forward(), Vec3(0, 1, 0)), 1.0f, 1e-4f) << "straight up";
}

}  // namespace
}  // namespace vexmold
