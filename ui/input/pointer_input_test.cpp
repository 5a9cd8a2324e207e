// The pointer components driven as a player drives them, frame by frame.
#include <gtest/gtest.h>

#include "core/system/system_utility.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/system/system_info.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/physics_raycaster.h"
#include "ui/input/click_ui.h"
#include "ui/input/drag_ui.h"
#include "ui/input/draggable_3d.h"
#include "ui/input/pointer_3d.h"
#include "ui/input/select.h"

namespace vexmold {
namespace {

using engine::GameObject;
using engine::PointerButton;
using engine::Vec2;
using engine::Vec3;

// A screen of 800 x 600 with an overlay canvas, an event system and a main camera at z = -10
// looking along +z, whose pointer rays reach colliders.
class PointerTest : public ::testing::Test {
public:
    PointerTest() {
        canvas = engine::CreateOverlayCanvas("canvas");
        engine::CreateEventSystem();
        GameObject* eye = GameObject::Create("camera");
        // Draggable3D asks for the main camera when it is pressed and while it is moved, and does
        // nothing without one, so the tag matters.
        eye->SetTag(std::string(engine::Camera::kMainCameraTag));
        camera = eye->AddComponent<engine::Camera>();
        eye->AddComponent<engine::PhysicsRaycaster>();
        eye->GetTransform()->SetPosition({0, 0, -10});
    }
    // Converting to Vec2 drops the depth, as the driver works with flat screen positions.
    Vec2 OnScreen(const Vec3& world) const { return Vec2(camera->WorldToScreenPoint(world)); }
    // The size is the edge of the collider, not a scale. The transform stays unscaled, so local
    // and world lengths agree in these tests.
    GameObject* Cube(const std::string& name, const Vec3& position, float size = 1.0f) {
        GameObject* cube = GameObject::Create(name);
        cube->GetTransform()->SetPosition(position);
        cube->AddComponent<engine::BoxCollider>()->SetSize(Vec3(size));
        return cube;
    }
    // An interface panel that covers the given screen rectangle.
    engine::RectTransform* Panel(const Vec2& center, const Vec2& size) {
        // A panel at (200, 200) with size 100 x 100 covers 150 to 250 on both axes, so a press at
        // (220, 190) lands on it.
        engine::RectTransform* rect = engine::CreateUiObject("panel", canvas->GetTransform());
        rect->SetSizeDelta(size);
        rect->GetTransform()->SetPosition(Vec3(center, 0.0f));
        rect->GetGameObject()->AddComponent<engine::Image>();
        return rect;
    }
    void SetDevice(engine::DeviceType type) { runtime.Get<engine::SystemInfo>().SetDeviceType(type); }

    // The scope and the driver are built from the runtime, so it must be declared before them:
    // members are constructed in this order and destroyed in reverse.
    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
    engine::UiDriver ui{runtime};
    engine::Canvas* canvas = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(PointerTest, DragUIFollowsThePointerKeepingTheGrabOffset) {
    engine::RectTransform* handle = Panel({200, 200}, {100, 100});
    auto* drag = handle->GetGameObject()->AddComponent<DragUI>();
    // Without smoothing the handle lands exactly on its target, which allows the exact comparison
    // of positions below.
    drag->smoothing = 0.0f;
    int drags = 0;
    drag->onDrag.AddListener([&] { ++drags; });
    ui.PressAt({220, 190});
    EXPECT_TRUE(drag->IsPressed());
    // The press at (220, 190) minus the handle's position (200, 200).
    EXPECT_EQ(drag->PointerOffset(), Vec2(20, -10));
    ui.MoveTo({320, 290});
    // DragUI moves first and reads the pointer afterwards, so one more frame is needed before the
    // handle reaches the last pointer position.
    ui.Frame();
    // The pointer at (320, 290) minus the offset (20, -10).
    EXPECT_EQ(Vec2(handle->GetTransform()->Position()), Vec2(300, 300));
    ui.Release();
    const int dragsWhilePressed = drags;
    ui.MoveTo({500, 500});
    EXPECT_EQ(drags, dragsWhilePressed) << "nothing moves once released";

    drag->smoothing = 10.0f;
    // The handle is at (300, 300) now, so this grab has a zero offset and the target after the
    // move is x = 400.
    ui.PressAt({300, 300});
    ui.MoveTo({400, 300});
    ui.Frame();
    const float x = handle->GetTransform()->Position().x;
    EXPECT_GT(x, 300.0f);
    EXPECT_LT(x, 400.0f) << "smoothed: part of the way per frame";
    // The null pointer skips the button check, so this ends the drag although the driver never
    // released the button.
    drag->OnPointerUp(nullptr);
    EXPECT_FALSE(drag->IsPressed()) << "code ends a drag without pointer data";
}

TEST_F(PointerTest, ClickUICountsOnlyClicksWithinItsThreshold) {
    auto* click = Panel({400, 300}, {200, 200})->GetGameObject()->AddComponent<ClickUI>();
    click->threshold = 10.0f;
    std::vector<std::string> clicks;
    click->onLeftClick.AddListener([&] { clicks.push_back("left"); });
    click->onRightClick.AddListener([&] { clicks.push_back("right"); });
    click->onMiddleClick.AddListener([&] { clicks.push_back("middle"); });
    struct Case {
        PointerButton button;
        float moved;
        const char* expected;
    };
    // The right click moves by exactly the threshold of 10 and must count, while the left one that
    // moves by 12 must not.
    const Case cases[] = {{PointerButton::Left, 0, "left"},
                          {PointerButton::Right, 10, "right"},
                          {PointerButton::Middle, 3, "middle"},
                          {PointerButton::Left, 12, nullptr}};
    for (const Case& c : cases) {
        clicks.clear();
        ui.PressAt({400, 300}, c.button);
        // The panel covers x from 300 to 500, so even a move of 12 stays on it and only the
        // distance can refuse the click.
        ui.MoveTo({400 + c.moved, 300});
        ui.Release(c.button);
        EXPECT_EQ(clicks, c.expected ? std::vector<std::string>{c.expected} : std::vector<std::string>{})
            << c.moved;
    }
}

TEST_F(PointerTest, HoverUIHoversOnDesktopOnly) {
    auto* hover = Panel({400, 300}, {100, 100})->GetGameObject()->AddComponent<HoverUI>();
    std::vector<std::string> events;
    hover->onEnter.AddListener([&] { events.push_back("enter"); });
    hover->onHover.AddListener([&] { events.push_back("hover"); });
    hover->onExit.AddListener([&] { events.push_back("exit"); });
    ui.MoveTo({400, 300});
    ui.Frame();
    // The panel ends at x = 450, so this move leaves it.
    ui.MoveTo({700, 300});
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "hover", "hover", "exit"}));

    events.clear();
    // The moves below go on and off the panel as before, so only the device type can account for
    // the silence.
    SetDevice(engine::DeviceType::Handheld);
    ui.MoveTo({400, 300});
    ui.MoveTo({700, 300});
    EXPECT_TRUE(events.empty());
}

TEST_F(PointerTest, PointerComponentsOnObjectsHearNothingThroughTheInterface) {
    // An edge of 2 leaves room for the 40 unit move further down: the pointer stays on the cube,
    // and no exit is expected.
    GameObject* cube = Cube("cube", {0, 0, 0}, 2.0f);
    auto* hover = cube->AddComponent<Hover>();
    auto* press = cube->AddComponent<Press>();
    auto* click = cube->AddComponent<Click>();
    auto* scroll = cube->AddComponent<Scroll>();
    std::vector<std::string> events;
    hover->onEnter.AddListener([&] { events.push_back("enter"); });
    hover->onExit.AddListener([&] { events.push_back("exit"); });
    press->onPress.AddListener([&] { events.push_back("press"); });
    press->onHold.AddListener([&] { events.push_back("hold"); });
    press->onRelease.AddListener([&] { events.push_back("release"); });
    click->onClick.AddListener([&] { events.push_back("click"); });
    click->onRightClick.AddListener([&] { events.push_back("right click"); });
    scroll->onScrollUp.AddListener([&] { events.push_back("up"); });
    scroll->onScrollDown.AddListener([&] { events.push_back("down"); });

    const Vec2 center = OnScreen({0, 0, 0});
    ui.MoveTo(center);
    ui.input->Scroll({0, 1});
    ui.Frame();
    ui.input->Scroll({0, -1});
    ui.Frame();
    ui.PressAt(center);
    ui.Release();
    // Press takes the left button only, so this adds a right click to the list but no press, hold
    // or release.
    ui.ClickAt(center, PointerButton::Right);
    ui.PressAt(center);
    ui.MoveTo(center + Vec2(40, 0));
    ui.Release();
    // In this order a hold follows the press, another follows the move, and none comes with the
    // release, because Press clears its flag before the next update. The last release brings no
    // click, as 40 is beyond Click's default threshold of 10.
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "up", "down", "press", "hold", "release", "click",
                                                "right click", "press", "hold", "hold", "release"}))
        << "a press that moved 40 units is no click";
    EXPECT_TRUE(hover->IsHovered());

    events.clear();
    // The panel now covers the cube's centre. Hover reports the exit, and since no press is
    // accepted, the release that follows finds no flag set and stays silent too.
    Panel(center, {60, 60});
    ui.PressAt(center);
    ui.Release();
    EXPECT_EQ(events, std::vector<std::string>{"exit"}) << "a press over the interface starts nothing";
    EXPECT_FALSE(press->IsPressed());
}

TEST_F(PointerTest, ASelectionLastsUntilAClickElsewhere) {
    // The collider, Click and Outline sit on a child and Select on the root, so the tests also
    // cover a selectable made of several objects.
    const auto selectable = [&](const std::string& name, const Vec3& position) {
        GameObject* root = GameObject::Create(name);
        root->GetTransform()->SetPosition(position);
        GameObject* body = Cube(name + " body", position);
        body->GetTransform()->SetParent(root->GetTransform(), true);
        body->AddComponent<Click>();
        body->AddComponent<engine::Outline>();
        return root->AddComponent<Select>();
    };
    Select* a = selectable("a", {-2, 0, 0});
    Select* b = selectable("b", {2, 0, 0});
    // The tag goes on the object with the collider, the one the pointer hits, not on the root that
    // holds Select.
    b->GetComponentInChildren<engine::BoxCollider>()->GetGameObject()->SetTag("Handle");
    GameObject* plain = Cube("plain", {0, 2, 0});
    (void)plain;
    ui.Frame();
    EXPECT_FALSE(a->GetOutline()->Enabled());

    ui.ClickAt(OnScreen({-2, 0, 0}));
    EXPECT_FALSE(a->IsSelected()) << "the click selects on the next frame";
    ui.Frame();
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(a->GetOutline()->Enabled());
    EXPECT_EQ(Select::GlobalSelected(runtime), a);

    struct Case {
        const char* what;
        Vec2 where;
        bool aSelected, bSelected;
    };
    a->ignoredTags = {"Handle"};
    // The cases build on each other and must keep this order: a is still selected from above, the
    // second case adds b while a stays, the third drops b again, and the last clears both.
    const Case cases[] = {
        {"a click on an object that is no selectable", OnScreen({0, 2, 0}), true, false},
        {"a click on b, whose tag a ignores", OnScreen({2, 0, 0}), true, true},
        {"a click on a, another selectable for b", OnScreen({-2, 0, 0}), true, false},
        {"a click on nothing", {50, 50}, false, false},
    };
    for (const Case& c : cases) {
        ui.ClickAt(c.where);
        // The selection changes on the frame after the click, so the results are checked only
        // after this one.
        ui.Frame();
        EXPECT_EQ(a->IsSelected(), c.aSelected) << c.what;
        EXPECT_EQ(b->IsSelected(), c.bSelected) << c.what;
    }
    EXPECT_FALSE(a->GetOutline()->Enabled());
    EXPECT_EQ(Select::GlobalSelected(runtime), nullptr);
}

class DragTest : public PointerTest {
public:
    DragTest() {
        bounds = GameObject::Create("bounds");
        GameObject* go = Cube("dragged", {0, 0, 0});
        drag = go->AddComponent<Draggable3D>();
        // The camera looks along +z, so the drag plane faces it, and with the cube at the origin
        // the plane is z = 0. Drags therefore change x and y only.
        drag->mousePlaneAlignment = Draggable3D::MousePlaneAlignment::WithCamera;
        // Bound returns its input unchanged without this transform. It sits at the origin, so
        // bounds and world coordinates agree until a test moves it.
        drag->world = bounds->GetTransform();
        ui.Frame();
        // The plane is stored, and setting the alignment does not rebuild it, so it is brought up
        // to date here.
        drag->UpdatePlane();
    }
    // Presses the object's centre and drags the pointer to the screen point of `to`, in steps.
    void DragTo(const Vec3& to, int steps = 4) {
        // The press is aimed at the world origin, so the object must be there when this is called.
        // The button stays down on return, which lets the caller check the drag before releasing.
        const Vec2 from = OnScreen({0, 0, 0});
        ui.PressAt(from);
        for (int i = 1; i <= steps; ++i) {
            // With four steps the pointer stops at 1/4, 1/2, 3/4 and the whole way. The casts
            // matter, since integer division would give 0 until the last step.
            ui.MoveTo(from + (OnScreen(to) - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            // The object moves in the fixed step, so frames are run at each stop to let the drag
            // follow.
            ui.Frame(2);
        }
    }
    GameObject* bounds = nullptr;
    Draggable3D* drag = nullptr;
};

TEST_F(DragTest, BoundsKeepPointsInsideTheirShape) {
    struct Case {
        const char* what;
        Draggable3D::BoundsShape shape;
        Vec3 in, out;
    };
    // The cylinder shortens (3, 0, 0) to its radius 2 and cuts y from 5 to its top at 1; the case
    // below it shows that its floor is at 0. The sphere scales (0, 6, 8), of length 10, by 0.2.
    // The box reaches half its size from the centre, so x stops at 1 and z at -1.5.
    const Case cases[] = {
        {"cylinder", Draggable3D::BoundsShape::Cylinder, {3, 5, 0}, {2, 1, 0}},
        {"cylinder, below", Draggable3D::BoundsShape::Cylinder, {0, -4, 1}, {0, 0, 1}},
        {"sphere", Draggable3D::BoundsShape::Sphere, {0, 6, 8}, {0, 1.2f, 1.6f}},
        {"box", Draggable3D::BoundsShape::Box, {3, -0.5f, -9}, {1, -0.5f, -1.5f}},
    };
    drag->cylinderRadius = 2.0f;
    drag->cylinderHeight = 1.0f;
    drag->sphereRadius = 2.0f;
    drag->boxSize = {2, 4, 3};
    for (const Case& c : cases) {
        drag->boundsShape = c.shape;
        // Bound needs no press. maxDistance is infinite by default, so only the shape has an
        // effect here.
        const Vec3 bounded = drag->Bound(c.in);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(bounded[i], c.out[i], 1e-5f) << c.what << ", axis " << i;
    }
    bounds->GetTransform()->SetPosition({10, 0, 0});
    drag->boundsShape = Draggable3D::BoundsShape::Cylinder;
    // Seen from bounds at x = 10, the point x = 3 is at -7. The radius limits that to -2, which is
    // 8 in the world.
    EXPECT_NEAR(drag->Bound({3, 5, 0}).x, 8.0f, 1e-5f) << "the bounds lie in the world transform's space";
    drag->isBounded = false;
    EXPECT_EQ(drag->Bound({3, 5, 0}), Vec3(3, 5, 0));
}

TEST_F(DragTest, ADragStaysInsideItsBounds) {
    struct Case {
        const char* what;
        Draggable3D::BoundsShape shape;
        Vec3 expected;
    };
    // The target (6, 3, 0) lies outside every shape. The sphere scales it by 2 / 6.708 to about
    // (1.789, 0.894, 0), and the box of size 2 stops both axes at 1.
    const Case cases[] = {
        {"cylinder", Draggable3D::BoundsShape::Cylinder, {2, 1, 0}},
        {"sphere", Draggable3D::BoundsShape::Sphere, Vec3(6, 3, 0) * (2.0f / glm::length(Vec3(6, 3, 0)))},
        {"box", Draggable3D::BoundsShape::Box, {1, 1, 0}},
    };
    drag->cylinderRadius = drag->sphereRadius = 2.0f;
    drag->cylinderHeight = 1.0f;
    drag->boxSize = Vec3(2.0f);
    for (const Case& c : cases) {
        drag->boundsShape = c.shape;
        // The previous case left the object at the edge of its bounds, while DragTo presses at the
        // origin.
        drag->GetTransform()->SetPosition({0, 0, 0});
        ui.Frame(3);  // the next physics step sees the collider where it was put
        DragTo({6, 3, 0});
        EXPECT_TRUE(drag->IsDragging()) << c.what;
        const Vec3 at = drag->GetTransform()->Position();
        // The tolerance is wider than in the test of Bound alone, because the position has gone
        // through screen coordinates and back.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i], c.expected[i], 1e-3f) << c.what << ", axis " << i;
        ui.Release();
        EXPECT_FALSE(drag->IsPressed());
    }
}

TEST_F(DragTest, ADragBelowTheThresholdNeverBegins) {
    drag->dragThreshold = 10.0f;
    drag->isBounded = false;
    std::vector<std::string> events;
    drag->onPress.AddListener([&] { events.push_back("press"); });
    drag->onBeginDrag.AddListener([&] { events.push_back("begin"); });
    drag->onEndDrag.AddListener([&] { events.push_back("end"); });
    drag->onRelease.AddListener([&] { events.push_back("release"); });
    const Vec2 from = OnScreen({0, 0, 0});
    ui.PressAt(from);
    // A move of 9 stays under the threshold of 10, so neither onBeginDrag nor onEndDrag may
    // follow.
    ui.MoveTo(from + Vec2(9, 0));
    ui.Frame(5);
    EXPECT_FALSE(drag->IsDragging());
    EXPECT_GT(drag->GetTransform()->Position().x, 0.0f) << "it follows the pointer all the same";
    ui.Release();
    EXPECT_EQ(events, (std::vector<std::string>{"press", "release"}));

    events.clear();
    drag->resetOnRelease = true;
    // The first drag moved the object, so the place to return to is taken here and not assumed to
    // be the origin.
    const Vec3 pressedAt = drag->GetTransform()->Position();
    ui.Frame(3);  // the next physics step sees the collider where the drag left it
    ui.PressAt(OnScreen(pressedAt));
    // The press was about 9 units to the right of the first one, so this move covers about 31 and
    // passes the threshold.
    ui.MoveTo(from + Vec2(40, 0));
    ui.Frame(5);
    EXPECT_GT(drag->GetTransform()->Position().x, pressedAt.x + 0.1f);
    ui.Release();
    EXPECT_EQ(events, (std::vector<std::string>{"press", "begin", "end", "release"}));
    // The stored press position is put back as it was, so an exact comparison holds.
    EXPECT_EQ(drag->GetTransform()->Position(), pressedAt) << "back where it was pressed";

    events.clear();
    // The panel covers the spot where the object appears. The press is refused, and without a
    // press Update reports no release either.
    Panel(OnScreen(drag->GetTransform()->Position()), {40, 40});
    ui.PressAt(OnScreen(drag->GetTransform()->Position()));
    ui.Release();
    EXPECT_TRUE(events.empty()) << "a press over the interface starts nothing";
}

}  // namespace
}  // namespace vexmold
