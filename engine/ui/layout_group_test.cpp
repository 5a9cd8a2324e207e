/*
 * Checks layout results end to end by building a panel under a canvas, running a runtime tick and
 * comparing child rectangles. The fixture supplies the panel and converts world corners to offsets
 * from its top-left corner, with y downwards. One test runs a table of row and column settings
 * over the same three child sizes; the other follows a grid and then a fitter as children drop
 * out.
 */
#include "engine/ui/layout_group.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_objects.h"
#include "engine/view/screen.h"

namespace engine {
namespace {

class LayoutTest : public ::testing::Test {
protected:
    LayoutTest() {
        Screen::Of(runtime).SetSize(800, 600);
        Canvas* canvas = CreateOverlayCanvas("canvas");
        // A 300 x 200 panel whose top-left corner is at (100, 500).
        panel = CreateUiObject("panel", canvas->GetTransform());
        // A top-left pivot keeps that corner fixed when the fitter changes the panel's height.
        panel->SetPivot({0, 1});
        panel->SetSizeDelta({300, 200});
        panel->GetTransform()->SetPosition({100, 500, 0});
    }
    RectTransform* Child(const Vec2& size) {
        RectTransform* child = CreateUiObject("child", panel->GetTransform());
        child->SetSizeDelta(size);
        return child;
    }
    // The child's top-left corner relative to the panel's top-left corner, y downwards, and its size.
    static Vec4 Placement(const RectTransform& child) {
        // Corner 1 is read as the top-left; subtracting from the panel's 500 turns upward world y
        // into a downward offset.
        const auto corners = child.GetWorldCorners();
        return {corners[1].x - 100.0f, 500.0f - corners[1].y, child.Size().x, child.Size().y};
    }
    void Layout() { runtime.Tick(0.0f); }

    Runtime runtime;
    // Declared after the runtime, so it is built after it and released before it, and is already
    // in place when the constructor body creates objects.
    Runtime::Scope scope{runtime};
    RectTransform* panel = nullptr;
};

TEST_F(LayoutTest, RowsAndColumnsPlaceTheirChildren) {
    struct Case {
        const char* what;
        bool vertical;
        void (*configure)(HorizontalOrVerticalLayoutGroup&);
        std::vector<Vec4> expected;  // x, y, width, height of the three children (40x20, 60x30, 20x10)
    };
    // Expected values follow from the sizes: in the first row the second child starts at 10 + 40 +
    // 4 = 54 and the third at 54 + 60 + 4 = 118. In the lower right column the heights total 60,
    // so the run starts at 200 - 60 = 140.
    const Case cases[] = {
        {"row, padding and spacing",
         false,
         [](HorizontalOrVerticalLayoutGroup& g) {
             g.padding = {10, 10, 5, 5};
             g.spacing = 4;
         },
         {{10, 5, 40, 20}, {54, 5, 60, 30}, {118, 5, 20, 10}}},
        {"row, centred",
         false,
         [](HorizontalOrVerticalLayoutGroup& g) { g.childAlignment = TextAnchor::MiddleCenter; },
         {{90, 90, 40, 20}, {130, 85, 60, 30}, {190, 95, 20, 10}}},
        {"row, sizes controlled and expanded",
         false,
         [](HorizontalOrVerticalLayoutGroup& g) {
             g.childControlWidth = g.childControlHeight = true;
             g.childForceExpandWidth = g.childForceExpandHeight = true;
         },
         {{0, 0, 100, 200}, {100, 0, 120, 200}, {220, 0, 80, 200}}},
        {"column, lower right",
         true,
         [](HorizontalOrVerticalLayoutGroup& g) { g.childAlignment = TextAnchor::LowerRight; },
         {{260, 140, 40, 20}, {240, 160, 60, 30}, {280, 190, 20, 10}}},
    };
    for (const Case& c : cases) {
        // Loops over a copy, since destroying a child changes the list being walked.
        for (Transform* t : std::vector<Transform*>(panel->GetTransform()->Children()))
            DestroyImmediate(t->GetGameObject());
        HorizontalOrVerticalLayoutGroup* group = nullptr;
        if (c.vertical) {
            group = panel->GetGameObject()->AddComponent<VerticalLayoutGroup>();
        } else {
            group = panel->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
        }
        c.configure(*group);
        std::vector<RectTransform*> children{Child({40, 20}), Child({60, 30}), Child({20, 10})};
        Layout();
        for (std::size_t i = 0; i < children.size(); ++i) {
            const Vec4 p = Placement(*children[i]);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(p[k], c.expected[i][k], 1e-3f) << c.what << ", child " << i << ", value " << k;
        }
        // Removed at once, so the next case does not find two groups on the panel.
        DestroyImmediate(group);
    }
}

TEST_F(LayoutTest, GridsFillRowsAndFittersSizeToTheContent) {
    auto* grid = panel->GetGameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {80, 40};
    grid->spacing = {10, 5};
    // The order is left, right, top, bottom, so only the left and top edges are padded.
    grid->padding = {5, 0, 5, 0};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Child({1, 1}));
    Layout();
    EXPECT_EQ(grid->GridShape(5), (std::pair<int, int>{3, 2})) << "three 80-unit cells fit in 300";
    // The fifth cell is column 1 of row 1: x is 5 + 90 = 95 and y is 5 + 45 = 50. The child's own
    // 1x1 size gives way to the cell size.
    EXPECT_EQ(Placement(*cells[4]), Vec4(95, 50, 80, 40));

    auto* fitter = panel->GetGameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Layout();
    EXPECT_FLOAT_EQ(panel->Size().y, 5 + 40 + 5 + 40);
    // Covers both ways out of layout, an ignoring element and an inactive object.
    cells[4]->GetGameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    cells[3]->GetGameObject()->SetActive(false);
    Layout();
    EXPECT_FLOAT_EQ(panel->Size().y, 5 + 40) << "three cells left: one row";
}

}  // namespace
}  // namespace engine
