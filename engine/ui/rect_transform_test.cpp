/*
 * Checks rectangle layout on an 800 by 600 overlay canvas, where world coordinates equal screen
 * pixels at scale 1. The tests place elements through anchors, pivot, size and offsets, then
 * compare world corners with positions worked out by hand. Later ones change a parent, the canvas
 * scale or the safe area and check that dependent rectangles follow.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/ui_objects.h"
#include "engine/view/screen.h"

namespace engine {
namespace {

void ExpectNear(const Vec3& actual, const Vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

class RectTransformTest : public ::testing::Test {
protected:
    RectTransformTest() {
        Screen::Of(runtime).SetSize(800, 600);
        canvas = CreateOverlayCanvas("canvas");
    }
    // Declared before scope so that it is constructed first and destroyed last. Both exist by the
    // time the constructor body creates the canvas.
    Runtime runtime;
    Runtime::Scope scope{runtime};
    Canvas* canvas = nullptr;
};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Vec2 lowerLeft, upperRight;
    };
    // In the centred case the pivot lands at (400, 300) + (10, 20) = (410, 320); half the size,
    // (50, 25), on either side gives (360, 295) and (460, 345).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {360, 295}, {460, 345}},
        {"pinned to the top right", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}, {690, 540}, {790, 590}},
        {"pivot at the lower left", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {5, 5}, {5, 5}, {35, 45}},
        {"stretched, shrunk by 20", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {10, 10}, {790, 590}},
        {"stretched across, fixed height", {0, 1}, {1, 1}, {0.5f, 1}, {0, 50}, {0, 0}, {0, 550}, {800, 600}},
    };
    for (const Case& c : cases) {
        RectTransform* rect = CreateUiObject(c.what, canvas->GetTransform());
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.sizeDelta);
        rect->SetAnchoredPosition(c.anchoredPosition);
        const auto corners = rect->GetWorldCorners();
        ExpectNear(corners[0], c.lowerLeft, c.what);
        ExpectNear(corners[2], c.upperRight, c.what);
        // Compared exactly: the setters must hand back the same anchored position, not merely a
        // near one.
        EXPECT_EQ(rect->AnchoredPosition(), c.anchoredPosition) << c.what;
    }
}

TEST_F(RectTransformTest, OffsetsAreTheCornersDistancesFromTheAnchors) {
    RectTransform* rect = CreateUiObject("panel", canvas->GetTransform());
    rect->SetAnchors(Vec2(0.0f), Vec2(1.0f));
    rect->SetOffsetMin({10, 20});
    // Setting the second offset must leave the first alone. The size becomes 800 - 10 - 30 = 760
    // by 600 - 20 - 40 = 540.
    rect->SetOffsetMax({-30, -40});
    EXPECT_EQ(rect->Size(), Vec2(760, 540));
    EXPECT_EQ(rect->OffsetMin(), Vec2(10, 20));
    EXPECT_EQ(rect->OffsetMax(), Vec2(-30, -40));
    const auto corners = rect->GetWorldCorners();
    ExpectNear(corners[0], {10, 20}, "lower left");
    ExpectNear(corners[2], {770, 560}, "upper right");
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsRectangle) {
    RectTransform* panel = CreateUiObject("panel", canvas->GetTransform());
    panel->SetSizeDelta({400, 300});
    RectTransform* badge = CreateUiObject("badge", panel->GetTransform());
    badge->SetAnchors(Vec2(1.0f), Vec2(1.0f));
    badge->SetPivot(Vec2(1.0f));
    badge->SetSizeDelta({20, 20});
    badge->SetAnchoredPosition({-10, -10});
    RectTransform* fill = CreateStretchedUiObject("fill", panel->GetTransform());

    // The panel stays centred on (400, 300), so its upper-right corner moves to (650, 500) and the
    // badge, 10 inside it, to (640, 490). The lower-left corner is then (150, 100).
    panel->SetSizeDelta({500, 400});
    EXPECT_EQ(badge->AnchoredPosition(), Vec2(-10, -10));
    ExpectNear(badge->GetWorldCorners()[2], {400 + 250 - 10, 300 + 200 - 10}, "badge keeps to the corner");
    EXPECT_EQ(fill->Size(), Vec2(500, 400));
    ExpectNear(fill->GetWorldCorners()[0], {150, 100}, "fill covers the panel");

    panel->SetPivot({0, 0});  // the panel keeps its anchored position: its rectangle moves
    // The pivot stays at (400, 300) but is now the lower-left corner, so the panel reaches (900,
    // 700) and the badge's corner (890, 690).
    ExpectNear(badge->GetWorldCorners()[2], {400 + 500 - 10, 300 + 400 - 10}, "after the pivot change");

    // Bypasses the setters, so the cached reference does not move and the anchored x reads -10 - 5
    // = -15.
    badge->GetTransform()->Translate({-5, 0, 0});
    EXPECT_EQ(badge->AnchoredPosition(), Vec2(-15, -10)) << "moving the transform moves the element";
}

TEST_F(RectTransformTest, OverlayCanvasCoversTheScreenAtItsScale) {
    RectTransform* root = canvas->GetRectTransform();
    EXPECT_EQ(root->Size(), Vec2(800, 600));
    canvas->SetScaleFactor(2.0f);
    Screen::Of(runtime).SetSize(1000, 500);
    runtime.Tick(0.0f);
    // The canvas measures in its own units: 1000 by 500 pixels at scale 2 are 500 by 250. World
    // corners are still in pixels, as the checks below show.
    EXPECT_EQ(root->Size(), Vec2(500, 250));
    RectTransform* full = CreateStretchedUiObject("full", root->GetTransform());
    ExpectNear(full->GetWorldCorners()[0], {0, 0}, "lower left of the screen");
    ExpectNear(full->GetWorldCorners()[2], {1000, 500}, "upper right of the screen");
}

TEST_F(RectTransformTest, SafeAreaCoversWhatTheScreenLeavesFree) {
    RectTransform* safe = CreateUiObject("safe", canvas->GetTransform());
    safe->GetGameObject()->AddComponent<SafeArea>();
    // Passes without a tick because the component applies its layout as soon as it is enabled.
    ExpectNear(safe->GetWorldCorners()[2], {800, 600}, "no safe area set: the whole screen");
    ScreenSafeArea::Of(runtime).SetArea({40, 0, 720, 580});
    // SetArea only stores the rectangle; the tick lets the layout read it. The far corner is 40 +
    // 720 = 760 across and 0 + 580 = 580 up.
    runtime.Tick(0.0f);
    ExpectNear(safe->GetWorldCorners()[0], {40, 0}, "lower left");
    ExpectNear(safe->GetWorldCorners()[2], {760, 580}, "upper right");
}

}  // namespace
}  // namespace engine
