// Layout: groups that place their active children in a row, a column or a grid inside their
// padding, a LayoutElement that gives a child sizes the groups use (or takes it out of layout),
// and a ContentSizeFitter that sizes an object to what its layout group needs. Layout runs in
// the interface pass (ui_system.h): parents before children. A group positions a child by
// pinning its anchors to the group's top-left corner.
//
// Row and column: along the axis each child takes its preferred size (LayoutElement, else its
// current size) when the group controls that size, else keeps its own; leftover space goes to
// children with a flexible size, or to all when the group force-expands. Across the axis a
// controlled child fills the padded space when force-expanded, else takes its preferred size;
// children that do not fill are placed by the child alignment.
#pragma once

#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class LayoutElement final : public Behaviour {
public:
    bool ignoreLayout = false;
    // Negative means unset.
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};

class LayoutGroup : public Behaviour, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The size the group's children need along an axis, padding included.
    virtual float PreferredSize(int axis) const = 0;
    int LayoutPriority() const override { return 1; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The children that take part: active, with a rectangle, not ignoring layout.
    std::vector<RectTransform*> LayoutChildren() const;
    // Places `child` along an axis: `inset` from the group's left (axis 0) or top (axis 1) edge.
    static void Place(RectTransform& child, int axis, float inset, float size);
    // 0, 0.5 or 1: where the alignment puts leftover space along the axis.
    float AlignmentFraction(int axis) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void ApplyLayout() override;
    float PreferredSize(int axis) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}

private:
    int axis_;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

// Cells of one size, filled row by row from the top left.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void ApplyLayout() override;
    float PreferredSize(int axis) const override;
    // Columns and rows for `count` children in the current width.
    std::pair<int, int> GridShape(int count) const;
};

class ContentSizeFitter final : public Behaviour, public ILayoutController {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void ApplyLayout() override;
    int LayoutPriority() const override { return 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The preferred and flexible sizes of a child along an axis.
float LayoutPreferredSize(const RectTransform& rect, int axis);
float LayoutFlexibleSize(const RectTransform& rect, int axis);

}  // namespace engine
