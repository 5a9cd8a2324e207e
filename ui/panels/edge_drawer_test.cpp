// The edge drawer driven by a scripted pointer on an 800 x 600 screen.
#include "ui/panels/edge_drawer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/log.h"
#include "engine/render/material.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace vexmold {
namespace {

using engine::Vec2;
using Placement = EdgeDrawer::Placement;
using State = EdgeDrawer::State;

// Each test gets a fresh runtime with one overlay canvas and an event system. Make() builds a
// drawer with a handle, `ui` plays the pointer and advances frames, and Remove() clears a drawer
// away so that a table-driven test can build the next one on the same canvas.
class EdgeDrawerTest : public ::testing::Test {
public:
    // The members below are already built when this body runs, so `scope` is in force for the
    // Create calls, which take no runtime of their own.
    EdgeDrawerTest() {
        canvas = engine::CreateOverlayCanvas("canvas");
        engine::CreateEventSystem();
    }

    // A 300 x 400 panel with a 60 x 100 handle on its inner edge (the side facing the screen).
    EdgeDrawer* Make(Placement placement, State state = State::Closed) {
        engine::RectTransform* panel = engine::CreateUiObject("drawer", canvas->GetTransform());
        panel->SetSizeDelta({300, 400});
        panel->GetGameObject()->AddComponent<engine::Image>();
        engine::RectTransform* handle = engine::CreateUiObject("handle", panel->GetTransform());
        handle->SetSizeDelta({60, 100});
        // Left puts the handle's left side on the panel's right edge (anchor x = 1, pivot x = 0),
        // so its centre lies 30 units beyond the panel. Every other placement, Top and Bottom
        // included, gets the mirror image at the panel's left edge.
        const bool left = placement == Placement::Left;
        handle->SetAnchors({left ? 1.0f : 0.0f, 0.5f}, {left ? 1.0f : 0.0f, 0.5f});
        handle->SetPivot({left ? 0.0f : 1.0f, 0.5f});
        handle->SetAnchoredPosition({0, 0});
        handle->GetGameObject()->AddComponent<engine::Image>();
        handle->GetGameObject()->AddComponent<engine::Button>();
        auto* label = engine::CreateUiObject("label", handle->GetTransform())->GetGameObject();
        label->AddComponent<engine::Text>();
        auto* drawer = panel->GetGameObject()->AddComponent<EdgeDrawer>();
        // The settings must be in place before ui.Frame() below, since the tests expect the drawer
        // to be set up after that frame.
        drawer->placement = placement;
        drawer->defaultState = state;
        drawer->handle = handle->GetGameObject();
        // The local variable hides the member of the same name. Tests read the member to find the
        // handle of the drawer made last; after Remove() it must not be used until the next
        // Make().
        this->handle = handle;
        ui.Frame();
        return drawer;
    }
    // The tests rely on 120 frames being enough for a transition to finish, so a much slower
    // default speed would need more.
    void Settle() { ui.Frame(120); }
    void Remove(EdgeDrawer* drawer) {
        // The overlay is a sibling of the panel, not its child, so it is destroyed separately. It
        // has to be fetched first, while the drawer still exists.
        if (engine::GameObject* overlay = drawer->Overlay()) runtime.DestroyImmediate(overlay);
        runtime.DestroyImmediate(drawer->GetGameObject());
    }

    // Declaration order matters: `scope` and `ui` are built from `runtime`, so it must come before
    // them and is destroyed after them.
    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
    engine::UiDriver ui{runtime};
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* handle = nullptr;
};

TEST_F(EdgeDrawerTest, LaysOutEachPlacementAtItsEdge) {
    struct Case {
        Placement placement;
        Vec2 open;
    };
    // The drawer travels its own extent along one axis, 300 for Left and Right and 400 for Top and
    // Bottom, with the sign pointing into the screen.
    for (const Case& c : {Case{Placement::Left, {300, 0}}, Case{Placement::Right, {-300, 0}},
                          Case{Placement::Top, {0, -400}}, Case{Placement::Bottom, {0, 400}}}) {
        EdgeDrawer* drawer = Make(c.placement);
        ASSERT_TRUE(drawer->IsSetUp());
        EXPECT_EQ(drawer->ClosedPosition(), Vec2(0, 0));
        EXPECT_EQ(drawer->OpenPosition(), c.open);
        auto* rect = drawer->GetComponent<engine::RectTransform>();
        EXPECT_EQ(rect->Size(), Vec2(300, 400)) << "the size is kept";
        EXPECT_EQ(drawer->Openness(), 0.0f);
        drawer->Open();
        Settle();
        EXPECT_EQ(drawer->CurrentState(), State::Open);
        EXPECT_NEAR(drawer->Openness(), 1.0f, 1e-3f);
        EXPECT_FALSE(handle->GetComponentInChildren<engine::Text>()->RaycastTarget())
            << "labels on the handle leave the press to it";
        Remove(drawer);
    }
}

TEST_F(EdgeDrawerTest, ReleaseDecidesByPositionOrByFlick) {
    struct Case {
        Placement placement;
        State start;
        float moved;  // along x, from the handle's centre
        int steps;    // fewer steps over the same distance make a faster release
        State expected;
    };
    // The same 120 units is 10 a step in 12 steps but 60 a step in 2, which is why the two rows
    // end differently. In the Right rows 60 units leaves the drawer 80 % out, so position alone
    // would keep it open.
    const Case cases[] = {
        {Placement::Left, State::Closed, 120, 12, State::Closed},  // 40 % out: snaps back
        {Placement::Left, State::Closed, 180, 12, State::Open},    // 60 % out: opens
        {Placement::Left, State::Closed, 120, 2, State::Open},     // a fast flick opens
        {Placement::Left, State::Closed, -30, 1, State::Closed},   // a flick out of the screen keeps it shut
        {Placement::Right, State::Open, 60, 2, State::Closed},     // a flick toward the edge closes
        {Placement::Right, State::Open, 60, 12, State::Open},      // the same distance slowly does not
    };
    for (const Case& c : cases) {
        EdgeDrawer* drawer = Make(c.placement, c.start);
        drawer->thresholdDragSpeed = 1000.0f;
        // Taken after Make() has run a frame, so for a drawer that starts open this is the
        // handle's open position.
        const Vec2 from = engine::ScreenCenter(*handle);
        ui.Drag(from, from + Vec2(c.moved, 0), c.steps);
        Settle();
        EXPECT_EQ(drawer->CurrentState(), c.expected) << c.moved << " in " << c.steps;
        Remove(drawer);
    }
}

TEST_F(EdgeDrawerTest, TheDraggedPanelFollowsThePointerWithinItsTrack) {
    EdgeDrawer* drawer = Make(Placement::Left);
    auto* rect = drawer->GetComponent<engine::RectTransform>();
    const Vec2 from = engine::ScreenCenter(*handle);
    ui.PressAt(from);
    // Every target is given from the press point, not from the previous move, so the expected
    // position is the x offset limited to 0..300.
    ui.MoveTo(from + Vec2(100, 50));
    EXPECT_TRUE(drawer->IsDragging());
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(100, 0)) << "along its axis only";
    ui.MoveTo(from + Vec2(900, 0));
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(300, 0)) << "no further than open";
    ui.MoveTo(from + Vec2(-200, 0));
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(0, 0)) << "no further than closed";
    // The panel is back at its closed end on release, so `from` is over the handle again for the
    // next drag.
    ui.Release();

    drawer->menuDraggable = false;
    drawer->handleDraggable = false;
    // 200 of 300 units is two thirds of the way, more than the slow drag that opens the drawer in
    // the release test, so only the two flags can explain that it stays closed.
    ui.Drag(from, from + Vec2(200, 0), 12);
    Settle();
    EXPECT_EQ(drawer->CurrentState(), State::Closed) << "nothing drags it";
}

TEST_F(EdgeDrawerTest, OverlayAndBlurFollowTheOpenness) {
    auto material = std::make_shared<engine::Material>("blur");
    // Built by hand instead of with Make(), because the blur settings have to be set before the
    // first frame. This drawer has no handle.
    engine::RectTransform* panel = engine::CreateUiObject("drawer", canvas->GetTransform());
    panel->SetSizeDelta({300, 400});
    auto* drawer = panel->GetGameObject()->AddComponent<EdgeDrawer>();
    drawer->useBlur = true;
    drawer->blurMaterial = material;
    ui.Frame();
    // ASSERT ends the test here on failure, as the lines below dereference both objects.
    ASSERT_TRUE(drawer->Overlay() && drawer->Blur());
    EXPECT_EQ(drawer->Overlay()->Name(), std::string("drawer") + EdgeDrawer::kOverlaySuffix);
    // Siblings in a canvas are drawn in index order, so a lower index lies further back.
    const int panelIndex = panel->GetTransform()->SiblingIndex();
    EXPECT_EQ(drawer->Blur()->GetTransform()->SiblingIndex(), panelIndex - 2) << "blur, overlay, panel";
    EXPECT_EQ(drawer->Overlay()->GetTransform()->SiblingIndex(), panelIndex - 1);
    EXPECT_NE(drawer->BlurMaterialInstance(), material) << "its own instance";
    EXPECT_FALSE(drawer->OverlayImage()->RaycastTarget()) << "a closed panel's overlay catches nothing";

    drawer->Open();
    // Checking each frame covers the values on the way, not just the end. At openness 0.47 the
    // overlay's alpha is 0.1175 and the blur radius is floor(4.7) = 4; the radius moves in whole
    // steps and can be compared exactly.
    for (int frame = 0; frame < 30; ++frame) {
        ui.Frame();
        const float openness = drawer->Openness();
        EXPECT_NEAR(drawer->OverlayImage()->GetColor().a, 0.25f * openness, 1e-5f);
        EXPECT_EQ(drawer->BlurMaterialInstance()->GetFloat(EdgeDrawer::kBlurRadiusProperty),
                  std::floor(openness * 10.0f));
    }
    EXPECT_TRUE(drawer->OverlayImage()->RaycastTarget());
    EXPECT_EQ(material->GetFloat(EdgeDrawer::kBlurRadiusProperty), 0.0f) << "the shared material is untouched";

    ui.ClickAt({600, 300});
    // No Settle() has given the panel time to travel back, so the target is checked and not the
    // current state.
    EXPECT_EQ(drawer->TargetState(), State::Closed) << "pressing the overlay closes the panel";
}

TEST_F(EdgeDrawerTest, TheHandleTogglesAndEventsReportTheStates) {
    EdgeDrawer* drawer = Make(Placement::Bottom);
    std::vector<std::string> events;
    drawer->onStateSelected.AddListener([&](State s) { events.push_back(s == State::Open ? "select open" : "select closed"); });
    drawer->onStateChanged.AddListener([&](State s) { events.push_back(s == State::Open ? "open" : "closed"); });
    int changing = 0;
    drawer->onStateChanging.AddListener([&](State) { ++changing; });
    ui.ClickAt(engine::ScreenCenter(*handle));
    Settle();
    // Comparing the whole list checks the order, selection before arrival, and also that neither
    // event fires twice.
    EXPECT_EQ(events, (std::vector<std::string>{"select open", "open"}));
    // The number of frames in a transition is not fixed here, so the test asks only that some were
    // reported.
    EXPECT_GT(changing, 0);
    drawer->ToggleState();
    Settle();
    EXPECT_EQ(drawer->CurrentState(), State::Closed);
}

TEST_F(EdgeDrawerTest, InvalidSettingsFailTheSetUpWithAnError) {
    struct Case {
        // Names the case in failure messages and is also the text looked for in the logged error,
        // so it has to match the drawer's wording.
        const char* what;
        float speed;
        bool handleIsGrandchild;
        bool handleHasButton;
    };
    // Each row breaks one rule and keeps the other two, so the error can be traced to the rule
    // under test.
    const Case cases[] = {{"transition speed", 0.0f, false, true},
                          {"direct child", 10.0f, true, true},
                          {"button on the handle", 10.0f, false, false}};
    for (const Case& c : cases) {
        engine::RectTransform* panel = engine::CreateUiObject("drawer", canvas->GetTransform());
        engine::Transform* parent = panel->GetTransform();
        if (c.handleIsGrandchild) parent = engine::CreateUiObject("between", parent)->GetTransform();
        engine::RectTransform* h = engine::CreateUiObject("handle", parent);
        if (c.handleHasButton) h->GetGameObject()->AddComponent<engine::Button>();
        // Made anew for each case and before the component exists, so the count covers this
        // drawer's messages from the start and none from the case before.
        engine::LogCapture log;
        auto* drawer = panel->GetGameObject()->AddComponent<EdgeDrawer>();
        drawer->transitionSpeed = c.speed;
        drawer->handle = h->GetGameObject();
        ui.Frame();
        EXPECT_FALSE(drawer->IsSetUp()) << c.what;
        EXPECT_FALSE(drawer->Enabled()) << c.what;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.what), 1) << c.what;
        runtime.DestroyImmediate(panel->GetGameObject());
    }
}

}  // namespace
}  // namespace vexmold
