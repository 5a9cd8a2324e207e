// The paged scroller on a 400 x 250 scroll view in the middle of an 800 x 600 screen.
#include "ui/panels/paged_scroller.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"

namespace vexmold {
namespace {

using engine::Vec2;

// Each test builds its own runtime, canvas and event system through this fixture. The scene
// pointers are filled in by the constructor and by Make, so content refers to the scroll view made
// last.
class PagedScrollerTest : public ::testing::Test {
public:
    PagedScrollerTest() {
        canvas = engine::CreateOverlayCanvas("canvas");
        engine::CreateEventSystem();
    }

    // The settings are written before the first frame, because that frame runs the scroller's
    // Start. Passing start as false leaves it unstarted, so a test can change more fields or
    // attach controls and then call ui.Frame() itself.
    PagedScroller* Make(int panels, bool infinite = false, int starting = 0, bool start = true) {
        engine::RectTransform* view = engine::CreateUiObject("scroll", canvas->GetTransform());
        view->SetSizeDelta({400, 250});
        view->GetGameObject()->AddComponent<engine::Image>();
        auto* scroll = view->GetGameObject()->AddComponent<engine::ScrollRect>();
        content = engine::CreateUiObject("content", view->GetTransform());
        scroll->SetContent(content);
        for (int i = 0; i < panels; ++i) engine::Instantiate(Template(), content->GetTransform());
        auto* scroller = view->GetGameObject()->AddComponent<PagedScroller>();
        scroller->useInfiniteScrolling = infinite;
        scroller->startingPanel = starting;
        if (start) ui.Frame();
        return scroller;
    }
    static engine::Prefab Template() {
        return {"panel", [](engine::GameObject& root) {
                    root.AddComponent<engine::RectTransform>();
                    root.AddComponent<engine::Image>();
                }};
    }
    // Gives a snap 90 frames to come to rest before positions are checked. Selection changes don't
    // need this wait, as the tests read SelectedPanel right after a call.
    void Settle() { ui.Frame(90); }
    // The anchored x is measured along the content from its left edge, so the first 400-wide panel
    // has its centre at 200.
    float Centre(const PagedScroller& s, int panel) const {
        return s.Panels()[panel]->AnchoredPosition().x;
    }

    // The order of these members matters: scope and ui are built from runtime, so it must come
    // before them and be destroyed after them.
    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
    engine::UiDriver ui{runtime};
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* content = nullptr;
};

TEST_F(PagedScrollerTest, LaysOutEqualPanelsInARow) {
    struct Case {
        bool infinite;
        float contentLength;
    };
    // Panels stand 400 * 1.25 = 500 apart, which gives centres at 200, 700 and 1200 and a row of 3
    // * 400 + 2 * 100 = 1400. Endless scrolling adds one more gap of 0.25 * 400 = 100 between the
    // last panel and the first, so the loop is 1500 long while the content rectangle stays at
    // 1400.
    for (const Case& c : {Case{false, 1400}, Case{true, 1500}}) {
        PagedScroller* s = Make(3, c.infinite, 1);
        ASSERT_TRUE(s->IsValid());
        EXPECT_EQ(content->Size(), Vec2(1400, 250)) << "3 panels of 400 with a quarter between";
        EXPECT_EQ(s->ContentLength().x, c.contentLength);
        EXPECT_EQ(s->Panels()[1]->Size(), Vec2(400, 250)) << "fitted to the viewport";
        EXPECT_EQ(Centre(*s, 1), 700.0f);
        EXPECT_EQ(s->SelectedPanel(), 1);
        EXPECT_NEAR(s->PanelOffset(1).x, 0.0f, 1e-3f) << "the starting panel is centred";
        // Endless scrolling can move the outer panels to the other end of the row, so their places
        // are checked just for the plain row.
        if (!c.infinite) {
            EXPECT_EQ(Centre(*s, 0), 200.0f);
            EXPECT_EQ(Centre(*s, 2), 1200.0f);
        }
        // The old scroll view has to go before the next case, since Make puts the new one at the
        // same place on the same canvas.
        runtime.DestroyImmediate(s->GetGameObject());
    }
}

// The scroller is left unstarted so that the margins are in place when the first layout runs.
TEST_F(PagedScrollerTest, MarginsShrinkEachPanelAroundItsCentre) {
    PagedScroller* s = Make(2, false, 0, false);
    // The order is left, right, top, bottom, so the panel measures 400 - 10 - 30 = 360 by 250 - 20
    // - 40 = 190.
    s->automaticLayoutMargins = {10, 30, 20, 40};
    ui.Frame();
    engine::RectTransform* panel = s->Panels()[1].Get();
    EXPECT_EQ(panel->Size(), Vec2(360, 190));
    // Local corners are relative to the pivot, which stays at the centre of the slot even when the
    // margins are uneven. Here the panel runs from -190 to 170 across, so its own middle is at -10
    // and not at the pivot.
    const auto corners = panel->GetLocalCorners();
    EXPECT_NEAR(corners[0].x, -190.0f, 1e-3f);  // the slot's left edge (-200) plus the left margin
    EXPECT_NEAR(corners[2].y, 125.0f - 20.0f, 1e-3f);
}

TEST_F(PagedScrollerTest, NextAndPreviousStopOrWrapAtTheEnds) {
    struct Case {
        bool infinite;
        int from;
        bool next;
        int expected;
    };
    const Case cases[] = {{false, 2, true, 2}, {true, 2, true, 0},  {false, 0, false, 0},
                          {true, 0, false, 2}, {false, 1, true, 2}, {true, 1, false, 0}};
    for (const Case& c : cases) {
        PagedScroller* s = Make(3, c.infinite, c.from);
        Settle();
        if (c.next) {
            s->GoToNextPanel();
        } else {
            s->GoToPreviousPanel();
        }
        // The selection must change within the call itself; the position is checked later, once
        // the snap has had time to finish.
        EXPECT_EQ(s->SelectedPanel(), c.expected) << c.infinite << c.from << c.next;
        Settle();
        EXPECT_EQ(s->NearestPanel(), c.expected);
        EXPECT_NEAR(s->PanelOffset(c.expected).x, 0.0f, 1.0f) << "snapped to it";
        EXPECT_EQ(s->CenteredPanel(), c.expected);
        runtime.DestroyImmediate(s->GetGameObject());
    }
}

TEST_F(PagedScrollerTest, SwipesSnapToTheNextPanelWhenFastEnough) {
    struct Case {
        float minimumSwipeSpeed;
        PagedScroller::SnapTarget target;
        int expected;
    };
    // The 60-unit drag to the left is far less than half the 500 between panels, so panel 0 stays
    // the nearest. Panel 1 is therefore reached just when the swipe counts as fast enough and the
    // target is Next; an unreachable minimum speed or the Nearest target ends back at 0.
    const Case cases[] = {{0, PagedScroller::SnapTarget::Next, 1},
                          {100000, PagedScroller::SnapTarget::Next, 0},
                          {0, PagedScroller::SnapTarget::Nearest, 0}};
    for (const Case& c : cases) {
        PagedScroller* s = Make(3);
        s->minimumSwipeSpeed = c.minimumSwipeSpeed;
        s->snapTarget = c.target;
        std::vector<int> selecting;
        // The listener holds a reference to this iteration's vector, so the scroller is destroyed
        // at the end of the loop body, before the vector goes out of scope.
        s->onPanelSelecting.AddListener([&](int p) { selecting.push_back(p); });
        ui.Drag({400, 300}, {340, 300}, 2);
        Settle();
        EXPECT_EQ(s->SelectedPanel(), c.expected) << c.minimumSwipeSpeed;
        EXPECT_NEAR(s->PanelOffset(c.expected).x, 0.0f, 1.0f);
        EXPECT_FALSE(selecting.empty());
        runtime.DestroyImmediate(s->GetGameObject());
    }
}

TEST_F(PagedScrollerTest, AddingAtAnInvalidIndexIsRefusedWithOneError) {
    PagedScroller* s = Make(3, false, 1);
    // With three panels the valid indices for adding are 0 to 3, where 3 appends. These two values
    // lie just outside that range, and the capture inside the loop counts the errors of one call
    // at a time.
    for (int index : {-1, 4}) {
        engine::LogCapture log;
        s->Add(Template(), index);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << index;
        EXPECT_EQ(s->NumberOfPanels(), 3);
    }
    // The panel's address is kept to tell apart the selected index and the panel shown there:
    // adding at the front moves this panel from index 1 to 2, and adding at 2 pushes it on to 3.
    engine::RectTransform* shown = s->Panels()[1].Get();
    s->AddToFront(Template());
    EXPECT_EQ(s->NumberOfPanels(), 4);
    EXPECT_EQ(s->SelectedPanel(), 2) << "the same panel stays selected";
    EXPECT_EQ(s->Panels()[2].Get(), shown);
    s->Add(Template(), 2);
    EXPECT_EQ(s->SelectedPanel(), 2) << "inserting at the selected index shows the new panel";
    EXPECT_NE(s->Panels()[2].Get(), shown);
}

TEST_F(PagedScrollerTest, RemovingKeepsASensibleSelection) {
    struct Case {
        int panels;
        int selected;
        int removed;
        int expected;
    };
    const Case cases[] = {
        {3, 2, 0, 1},  // before the selected one: the same panel, one index lower
        {3, 1, 1, 1},  // the selected one: the panel that followed it
        {3, 2, 2, 1},  // the selected last one: the one before it
        {3, 0, 2, 0},  // after it: unchanged
        {1, 0, 0, 0},  // the only panel: nothing left, and no panel -1
    };
    for (const Case& c : cases) {
        PagedScroller* s = Make(c.panels, false, c.selected);
        engine::LogCapture log;
        s->Remove(c.removed);
        EXPECT_EQ(s->NumberOfPanels(), c.panels - 1);
        EXPECT_EQ(s->SelectedPanel(), c.expected) << c.selected << " " << c.removed;
        Settle();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        // After the one-panel case these calls run on an empty scroller, where RemoveFromBack
        // passes index -1. No result is checked; the calls just have to return.
        s->GoToNextPanel();
        s->RemoveFromBack();
        runtime.DestroyImmediate(s->GetGameObject());
    }
    PagedScroller* s = Make(2);
    engine::LogCapture log;
    // Index 2 is one past the last of two panels. Adding accepts an index equal to the count, but
    // removing does not.
    s->Remove(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(s->NumberOfPanels(), 2);
}

TEST_F(PagedScrollerTest, PanelsDestroyedFromOutsideAreLaidOutAgain) {
    PagedScroller* s = Make(3, false, 2);
    // The panel is destroyed without going through Remove, so the scroller has to notice the loss
    // by itself during the next frames. The selected panel then drops from index 2 to 1 and its
    // centre moves from 1200 to 700.
    runtime.Destroy(s->Panels()[1]->GetGameObject());
    ui.Frame(2);
    EXPECT_EQ(s->Panels().size(), 2u);
    EXPECT_EQ(s->SelectedPanel(), 1);
    EXPECT_EQ(Centre(*s, 1), 700.0f);
    s->GoToNextPanel();
    ui.Frame(60);
    EXPECT_EQ(s->SelectedPanel(), 1) << "the last one";
    EXPECT_NEAR(s->PanelOffset(1).x, 0.0f, 1.0f);
}

TEST_F(PagedScrollerTest, ButtonsAndPageTogglesNavigate) {
    // The buttons and toggles must be assigned before the first frame, so the scroller is started
    // by hand further down.
    PagedScroller* s = Make(3, false, 0, false);
    auto* previous = engine::CreateUiObject("previous", canvas->GetTransform())->GetGameObject()->AddComponent<engine::Button>();
    auto* next = engine::CreateUiObject("next", canvas->GetTransform())->GetGameObject()->AddComponent<engine::Button>();
    auto* group = engine::CreateUiObject("pages", canvas->GetTransform())->GetGameObject()->AddComponent<engine::ToggleGroup>();
    std::vector<engine::Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        auto* t = engine::CreateUiObject("page", group->GetTransform())->GetGameObject()->AddComponent<engine::Toggle>();
        t->SetGroup(group);
        toggles.push_back(t);
    }
    s->previousButton = previous;
    s->nextButton = next;
    s->pagination = group;
    ui.Frame();
    next->Press();
    EXPECT_EQ(s->SelectedPanel(), 1);
    EXPECT_TRUE(toggles[1]->IsOn());
    Settle();
    // Switching a page toggle on from code navigates just as a user's press would, because
    // useToggleNavigation is on by default.
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(s->SelectedPanel(), 2);
    Settle();
    previous->Press();
    EXPECT_EQ(s->SelectedPanel(), 1);
    EXPECT_TRUE(toggles[1]->IsOn() && !toggles[2]->IsOn());
}

// Each case breaks a single setting: two toggles for three panels, or a snap speed of zero. The
// text in what is also searched for in the log, so it has to occur in the error message for that
// setting.
TEST_F(PagedScrollerTest, InvalidSettingsStopTheScrollerWithAnError) {
    struct Case {
        const char* what;
        int toggles;
        float snapSpeed;
    };
    for (const Case& c : {Case{"toggles", 2, 10}, Case{"snap speed", 3, 0}}) {
        PagedScroller* s = Make(3, false, 0, false);
        auto* group = engine::CreateUiObject("pages", canvas->GetTransform())->GetGameObject()->AddComponent<engine::ToggleGroup>();
        for (int i = 0; i < c.toggles; ++i)
            engine::CreateUiObject("page", group->GetTransform())->GetGameObject()->AddComponent<engine::Toggle>();
        s->pagination = group;
        s->snapSpeed = c.snapSpeed;
        engine::LogCapture log;
        ui.Frame();
        EXPECT_FALSE(s->IsValid()) << c.what;
        EXPECT_FALSE(s->Enabled());
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.what), 1) << c.what;
        runtime.DestroyImmediate(s->GetGameObject());
    }
}

}  // namespace
}  // namespace vexmold
