/*
 * Drives an EventSystem through a UiDriver and checks which events arrive and in what order.
 * Recorder and DragRecorder components write what they receive into the fixture's shared log; Take
 * returns that log and empties it, so a check covers just the events since the last Take. Where
 * whole lists are compared, the test also fixes the order between objects and shows that no extra
 * event was sent. Later steps often build on the hover left by earlier ones, so steps inside a
 * test cannot be reordered freely.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/image.h"
#include "engine/ui/physics_raycaster.h"
#include "engine/ui/raycaster.h"
#include "engine/ui/selectable.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Writes every event it gets as "<object> <event>".
class Recorder final : public Behaviour,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IScrollHandler {
public:
    explicit Recorder(Log* log) : log_(log) {}
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData& e) override { Note("down" + Button(e)); }
    void OnPointerUp(PointerEventData& e) override { Note("up" + Button(e)); }
    void OnPointerClick(PointerEventData& e) override { Note("click" + Button(e)); }
    void OnScroll(PointerEventData& e) override {
        Note("scroll " + std::to_string(static_cast<int>(e.scrollDelta.y)));
    }

private:
    static std::string Button(const PointerEventData& e) {
        return e.button == PointerEventData::InputButton::Left    ? ""
               : e.button == PointerEventData::InputButton::Right ? " right"
                                                                  : " middle";
    }
    void Note(const std::string& what) { log_->push_back(GetGameObject()->Name() + " " + what); }
    Log* log_;
};

// Logs no object name, so two of these in one test could not be told apart.
class DragRecorder final : public Behaviour,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
public:
    explicit DragRecorder(Log* log) : log_(log) {}
    void OnBeginDrag(PointerEventData&) override { log_->push_back("begin drag"); }
    void OnDrag(PointerEventData&) override { log_->push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { log_->push_back("end drag"); }

private:
    Log* log_;
};

class EventSystemTest : public ::testing::Test {
protected:
    EventSystemTest() {
        canvas = CreateOverlayCanvas("canvas");
        system = CreateEventSystem();
    }
    // A 100 x 100 image centred at `center`, recording its events.
    RectTransform* Box(const std::string& name, const Vec2& center, Transform* parent = nullptr) {
        RectTransform* rect = CreateUiObject(name, parent ? parent : canvas->GetTransform());
        rect->GetTransform()->SetPosition(Vec3(center, 0.0f));
        rect->GetGameObject()->AddComponent<Image>();
        rect->GetGameObject()->AddComponent<Recorder>(&log);
        return rect;
    }
    Log Take() { return std::exchange(log, {}); }

    // Built in this order: scope and ui take runtime, and all three must exist before the
    // constructor body creates the canvas.
    Runtime runtime;
    Runtime::Scope scope{runtime};
    UiDriver ui{runtime};
    Canvas* canvas = nullptr;
    EventSystem* system = nullptr;
    Log log;
};

TEST_F(EventSystemTest, AClickIsDownUpAndClickOnTheSameElement) {
    Box("a", {200, 200});
    Box("b", {500, 200});
    ui.MoveTo({200, 200});
    EXPECT_EQ(Take(), Log{"a enter"});
    ui.PressAt({200, 200});
    ui.Release();
    EXPECT_EQ(Take(), (Log{"a down", "a up", "a click"}));

    ui.PressAt({200, 200});
    ui.MoveTo({500, 200});
    ui.Release();
    // The up goes to a, where the press was, though the pointer is over b by then.
    EXPECT_EQ(Take(), (Log{"a down", "a exit", "b enter", "a up"})) << "released elsewhere: no click";

    // b is already entered, and right and middle do not track the hover, so just their presses and
    // clicks appear.
    ui.ClickAt({500, 200}, PointerButton::Right);
    ui.ClickAt({500, 200}, PointerButton::Middle);
    EXPECT_EQ(Take(), (Log{"b down right", "b up right", "b click right", "b down middle", "b up middle",
                           "b click middle"}));
}

TEST_F(EventSystemTest, TheTopMostElementTakesThePointer) {
    struct Case {
        const char* what;
        void (*arrange)(EventSystemTest&, RectTransform* below, RectTransform* above);
        const char* clicked;
    };
    const Case cases[] = {
        {"the later sibling is on top", [](EventSystemTest&, RectTransform*, RectTransform*) {}, "above"},
        {"sibling order decides",
         [](EventSystemTest&, RectTransform* below, RectTransform*) {
             below->GetTransform()->SetAsLastSibling();
         },
         "below"},
        {"a graphic that is no ray target lets the pointer through",
         [](EventSystemTest&, RectTransform*, RectTransform* above) {
             above->GetGameObject()->GetComponent<Image>()->SetRaycastTarget(false);
         },
         "below"},
        {"a group that does not block rays lets the pointer through",
         [](EventSystemTest&, RectTransform*, RectTransform* above) {
             above->GetGameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         },
         "below"},
        {"a higher canvas is above a lower one",
         [](EventSystemTest& t, RectTransform* below, RectTransform*) {
             // Once below is on another canvas, sibling order no longer relates the two boxes.
             // This canvas outlives the case, but is empty by the next one.
             Canvas* top = CreateOverlayCanvas("top", 5);
             below->GetTransform()->SetParent(top->GetTransform(), true);
             (void)t;
         },
         "below"},
        {"an inactive element is not hit",
         [](EventSystemTest&, RectTransform*, RectTransform* above) {
             above->GetGameObject()->SetActive(false);
         },
         "below"},
    };
    for (const Case& c : cases) {
        // The boxes cover 250 to 350 and 270 to 370 on both axes, so the click at 310 lies in
        // both.
        RectTransform* below = Box("below", {300, 300});
        RectTransform* above = Box("above", {320, 320});
        c.arrange(*this, below, above);
        ui.ClickAt({310, 310});
        const Log events = Take();
        EXPECT_NE(std::find(events.begin(), events.end(), std::string(c.clicked) + " click"), events.end())
            << c.what;
        EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                [](const std::string& e) { return e.ends_with(" click"); }),
                  1)
            << c.what;
        // Leaving both boxes sends their exits before they are destroyed, and the Take at the end
        // discards them, so the next case starts with no hover.
        ui.MoveTo({790, 590});
        DestroyImmediate(below->GetGameObject());
        DestroyImmediate(above->GetGameObject());
        Take();
    }
}

TEST_F(EventSystemTest, EnterAndExitFollowTheHierarchy) {
    RectTransform* panel = Box("panel", {300, 300});
    // The panel now covers x 100 to 500 and y 200 to 400, enough to hold both children.
    panel->SetSizeDelta({400, 200});
    RectTransform* left = Box("left", {200, 300}, panel->GetTransform());
    Box("right", {400, 300}, panel->GetTransform());
    ui.MoveTo({200, 300});
    EXPECT_EQ(Take(), (Log{"left enter", "panel enter"}));
    ui.MoveTo({400, 300});
    EXPECT_EQ(Take(), (Log{"left exit", "right enter"})) << "the panel stays entered";
    ui.input->Scroll({0, 2});
    ui.Frame();
    // The panel handles scrolling too, but the nearest handler at or above the hit takes the event
    // alone.
    EXPECT_EQ(Take(), Log{"right scroll 2"});
    // left was exited above, so disabling it must add nothing to the next log.
    left->GetGameObject()->SetActive(false);
    ui.MoveTo({700, 500});
    EXPECT_EQ(Take(), (Log{"right exit", "panel exit"}));
}

TEST_F(EventSystemTest, DragsBeginAtTheThresholdAndCancelTheClick) {
    RectTransform* list = Box("list", {300, 300});
    list->SetSizeDelta({300, 300});
    list->GetGameObject()->AddComponent<DragRecorder>(&log);
    // row has no drag handler, so a press on it makes list the drag target while row stays the
    // press target.
    Box("row", {300, 300}, list->GetTransform());
    ASSERT_EQ(system->PixelDragThreshold(), 10);
    ui.MoveTo({300, 300});
    Take();

    ui.Drag({300, 300}, {309, 300});
    EXPECT_EQ(Take(), (Log{"row down", "row up", "row click"})) << "9 pixels: no drag";

    ui.Drag({300, 300}, {300, 340}, 4);
    // Forty pixels in four moves of 10: the first already reaches the threshold, so begin drag and
    // the first drag share a frame. row gets its up there because list takes over the gesture, and
    // no click follows.
    EXPECT_EQ(Take(), (Log{"row down", "begin drag", "row up", "drag", "drag", "drag", "drag", "end drag"}));
}

TEST_F(EventSystemTest, SelectionFollowsPressesOnSelectables) {
    RectTransform* field = Box("field", {200, 200});
    field->GetGameObject()->AddComponent<Selectable>();
    Box("plain", {500, 200});
    ui.ClickAt({200, 200});
    EXPECT_EQ(system->CurrentSelectedGameObject(), field->GetGameObject());
    // plain has no select handler at or above it, so the lookup gives null, which differs from
    // field, and the selection is cleared.
    ui.ClickAt({500, 200});
    EXPECT_EQ(system->CurrentSelectedGameObject(), nullptr) << "a press elsewhere deselects";
}

TEST_F(EventSystemTest, TouchesArePointersOfTheirOwn) {
    Box("a", {200, 200});
    Box("b", {500, 200});
    ui.input->TouchBegin(0, {200, 200});
    ui.input->TouchBegin(1, {500, 200});
    ui.Frame();
    EXPECT_TRUE(system->IsPointerOverUi(0));
    ui.input->TouchEnd(0);
    ui.input->TouchEnd(1);
    ui.Frame();
    // One finger's events are complete before the next finger's, and unlike for the mouse, enter
    // comes before down. Lifting ends with an exit, as a finger leaves no hover behind.
    EXPECT_EQ(Take(), (Log{"a enter", "a down", "b enter", "b down", "a up", "a click", "a exit", "b up",
                           "b click", "b exit"}));
    EXPECT_EQ(system->GetPointerData(0), nullptr) << "a lifted finger is no pointer any more";

    // Begin and end fall in one frame, so the touch is first seen as ended and must still give the
    // whole sequence.
    ui.input->TouchBegin(4, {200, 200});
    ui.input->TouchEnd(4);
    ui.Frame();
    EXPECT_EQ(Take(), (Log{"a enter", "a down", "a up", "a click", "a exit"})) << "a tap within one frame";
}

TEST_F(EventSystemTest, InterfaceComesBeforeCollidersBehindIt) {
    GameObject* eye = GameObject::Create("camera");
    eye->SetTag(std::string(Camera::kMainCameraTag));
    eye->AddComponent<Camera>();
    eye->AddComponent<PhysicsRaycaster>();
    eye->GetTransform()->SetPosition({0, 0, -10});
    GameObject* cube = GameObject::Create("cube");
    cube->AddComponent<BoxCollider>()->SetSize(Vec3(2.0f));
    cube->AddComponent<Recorder>(&log);

    ui.ClickAt({400, 300});
    // Down precedes enter because the mouse press is handled before the hover; up and click come
    // in a later frame.
    EXPECT_EQ(Take(), (Log{"cube down", "cube enter", "cube up", "cube click"}));
    EXPECT_FALSE(system->IsPointerOverUi());

    Box("button", {400, 300});
    // The pointer has not moved, but the new button now wins the cast over the cube. The two share
    // no parent, so the cube is exited before the button is entered.
    ui.ClickAt({400, 300});
    EXPECT_EQ(Take(), (Log{"button down", "cube exit", "button enter", "button up", "button click"}));
    EXPECT_TRUE(system->IsPointerOverUi());

    ui.ClickAt({100, 100});
    EXPECT_EQ(Take(), Log{"button exit"}) << "beside the cube nothing is hit";
}

TEST_F(EventSystemTest, WorldCanvasesAreHitThroughTheirCamera) {
    GameObject* eye = GameObject::Create("camera");
    eye->SetTag(std::string(Camera::kMainCameraTag));
    auto* camera = eye->AddComponent<Camera>();
    eye->GetTransform()->SetPosition({0, 0, -10});
    RectTransform* board = CreateUiObject("board", nullptr);
    board->GetGameObject()->AddComponent<Canvas>()->SetRenderMode(CanvasRenderMode::WorldSpace);
    board->GetGameObject()->AddComponent<GraphicRaycaster>();
    board->SetSizeDelta({4, 4});
    board->GetTransform()->SetPosition({0, 0, 0});  // it was fitted to the screen while it was an overlay
    RectTransform* sign = CreateUiObject("sign", board->GetTransform());
    sign->SetSizeDelta({2, 1});
    // The sign covers x 0 to 2 and y 0.5 to 1.5, so the point (1.5, 1.2) is on it.
    sign->GetTransform()->SetLocalPosition({1, 1, 0});
    sign->GetGameObject()->AddComponent<Image>();
    sign->GetGameObject()->AddComponent<Recorder>(&log);

    const Vec2 onSign(camera->WorldToScreenPoint({1.5f, 1.2f, 0}));
    ui.ClickAt(onSign);
    EXPECT_EQ(Take(), (Log{"sign down", "sign enter", "sign up", "sign click"}));
    const auto* data = system->GetPointerData(kMouseLeftId);
    // Straight ahead the board is 10 units away; along the slanted ray to (1.5, 1.2) it is about
    // 10.18. The tolerance admits either.
    EXPECT_NEAR(data->pointerCurrentRaycast.distance, 10.0f, 0.5f) << "about the camera's distance";
    EXPECT_FALSE(data->pointerCurrentRaycast.overlay);

    // This point is on the 4 by 4 board but off the sign, and the board has no graphic of its own
    // to hit.
    ui.ClickAt(Vec2(camera->WorldToScreenPoint({-1.5f, 1.2f, 0})));
    EXPECT_EQ(Take(), Log{"sign exit"}) << "beside the sign";
    // Half a turn about y carries the sign to x -2 to 0, so the same point now lies on it and the
    // miss comes from its facing, not its place.
    board->GetTransform()->SetLocalEulerAngles({0, 180, 0});
    ui.ClickAt(Vec2(camera->WorldToScreenPoint({-1.5f, 1.2f, 0})));
    EXPECT_EQ(Take(), Log{}) << "seen from behind, the turned sign is not hit";
}

}  // namespace
}  // namespace engine
