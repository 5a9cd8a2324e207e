/*
 * Computes sizes and positions for the children of rows, columns and grids, and resizes an object
 * to fit its group. Enabled groups and fitters register with UiSystem, which holds them as layout
 * controllers until they are disabled. ApplyLayout gathers the participating children, measures
 * them and writes each rectangle through Place, one axis at a time. PreferredSize answers the
 * reverse question, how much room the children need, and may recurse through nested groups. Axis 0
 * is horizontal and axis 1 vertical throughout.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
float PadStart(const RectOffset& p, int axis) { return axis == 0 ? p.left : p.top; }
float PadTotal(const RectOffset& p, int axis) { return axis == 0 ? p.left + p.right : p.top + p.bottom; }
}  // namespace

// Takes the first source that has an answer: an enabled LayoutElement, then an enabled group on
// the same object, then the current size. A preferred size of 50 with a minimum of 80 gives 80; a
// minimum alone is used as it is, ahead of the nested group.
float LayoutPreferredSize(const RectTransform& rect, int axis) {
    const GameObject* go = rect.GetGameObject();
    if (const auto* element = go->GetComponent<LayoutElement>(); element && element->IsActiveAndEnabled()) {
        const float preferred = axis == 0 ? element->preferredWidth : element->preferredHeight;
        const float minimum = axis == 0 ? element->minWidth : element->minHeight;
        if (preferred >= 0.0f) return std::max(preferred, minimum);
        if (minimum >= 0.0f) return minimum;
    }
    if (const auto* group = go->GetComponent<LayoutGroup>(); group && group->IsActiveAndEnabled())
        return group->PreferredSize(axis);
    return rect.Size()[axis];
}

float LayoutFlexibleSize(const RectTransform& rect, int axis) {
    const auto* element = rect.GetGameObject()->GetComponent<LayoutElement>();
    if (!element || !element->IsActiveAndEnabled()) return 0.0f;
    // The unset value of -1 becomes 0, so it cannot reduce the weight sum.
    return std::max(0.0f, axis == 0 ? element->flexibleWidth : element->flexibleHeight);
}

void LayoutGroup::OnEnable() { UiSystem::Of(GetRuntime()).AddLayout(this, this); }
void LayoutGroup::OnDisable() { UiSystem::Of(GetRuntime()).RemoveLayout(this); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    for (Transform* child : GetTransform()->Children()) {
        GameObject* go = child->GetGameObject();
        if (!go->ActiveInHierarchy()) continue;
        auto* rect = go->GetComponent<RectTransform>();
        if (!rect) continue;
        // A disabled LayoutElement cannot take its object out of layout.
        if (const auto* element = go->GetComponent<LayoutElement>();
            element && element->IsActiveAndEnabled() && element->ignoreLayout)
            continue;
        children.push_back(rect);
    }
    return children;
}

void LayoutGroup::Place(RectTransform& child, int axis, float inset, float size) {
    Vec2 min = child.AnchorMin();
    Vec2 max = child.AnchorMax();
    // Both anchors meet at the left or top edge (y is 1 at the top), so the size delta below is
    // the actual size and no longer stretches with the parent.
    min[axis] = max[axis] = axis == 0 ? 0.0f : 1.0f;
    child.SetAnchors(min, max);
    Vec2 delta = child.SizeDelta();
    delta[axis] = size;
    child.SetSizeDelta(delta);
    Vec2 position = child.AnchoredPosition();
    // The anchored position locates the pivot, and y grows upwards. An inset of 5 and a height of
    // 20 with a pivot y of 0.5 give -5 - 10 = -15.
    position[axis] = axis == 0 ? inset + size * child.Pivot().x : -inset - size * (1.0f - child.Pivot().y);
    child.SetAnchoredPosition(position);
}

float LayoutGroup::AlignmentFraction(int axis) const {
    // Relies on TextAnchor running row by row, three to a row, from the upper left: index 4 gives
    // 0.5 on both axes, index 8 gives 1 on both.
    const int index = static_cast<int>(childAlignment);
    return 0.5f * static_cast<float>(axis == 0 ? index % 3 : index / 3);
}

void HorizontalOrVerticalLayoutGroup::ApplyLayout() {
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    const std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    const int along = axis_;
    const int across = 1 - axis_;
    const bool controlAlong = along == 0 ? childControlWidth : childControlHeight;
    const bool expandAlong = along == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool controlAcross = across == 0 ? childControlWidth : childControlHeight;
    const bool expandAcross = across == 0 ? childForceExpandWidth : childForceExpandHeight;
    const Vec2 size = own->Size();
    // The return above for an empty list keeps this unsigned subtraction from wrapping.
    const float gaps = spacing * static_cast<float>(children.size() - 1);

    std::vector<float> sizes;
    std::vector<float> weights;
    float total = 0.0f;
    for (RectTransform* child : children) {
        sizes.push_back(controlAlong ? LayoutPreferredSize(*child, along) : child->Size()[along]);
        const float flexible = LayoutFlexibleSize(*child, along);
        // Force-expanding gives each child a weight of at least 1, while a larger flexible size
        // keeps its bigger share.
        weights.push_back(expandAlong ? std::max(flexible, 1.0f) : flexible);
        total += sizes.back();
    }
    const float inner = size[along] - PadTotal(padding, along);
    const float leftover = inner - gaps - total;
    float weightSum = 0.0f;
    for (float w : weights) weightSum += w;
    // Children only grow here; when they overflow, a negative leftover does not shrink them.
    // Widths 40, 60 and 20 in 300 leave 180, so equal weights add 60 each and give 100, 120 and
    // 80.
    if (controlAlong && leftover > 0.0f && weightSum > 0.0f) {
        for (std::size_t i = 0; i < sizes.size(); ++i) sizes[i] += leftover * weights[i] / weightSum;
        // The space is now used up, so the alignment below has nothing left to shift.
        total += leftover;
    }

    // Space not handed out moves the whole run: 180 left over with centre alignment starts it 90
    // in. The clamp makes an overflowing run start at the padding.
    float position =
        PadStart(padding, along) + std::max(0.0f, inner - gaps - total) * AlignmentFraction(along);
    const float innerAcross = size[across] - PadTotal(padding, across);
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        Place(child, along, position, sizes[i]);
        position += sizes[i] + spacing;
        const float childAcross = controlAcross
                                      ? (expandAcross ? innerAcross : LayoutPreferredSize(child, across))
                                      : child.Size()[across];
        // Each child is aligned on its own across the axis. There is no clamp here, so a centred
        // child larger than the space overhangs both sides equally.
        Place(child, across,
              PadStart(padding, across) + (innerAcross - childAcross) * AlignmentFraction(across),
              childAcross);
    }
}

// Sums along the group's own axis and takes the largest across it. A row of 40x20, 60x30 and 20x10
// with spacing 4, side padding 10 and top and bottom padding 5 needs 148 by 40.
float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
    const std::vector<RectTransform*> children = LayoutChildren();
    float result = 0.0f;
    for (RectTransform* child : children) {
        const float preferred = LayoutPreferredSize(*child, axis);
        result = axis == axis_ ? result + preferred : std::max(result, preferred);
    }
    if (axis == axis_ && !children.empty()) result += spacing * static_cast<float>(children.size() - 1);
    return result + PadTotal(padding, axis);
}

std::pair<int, int> GridLayoutGroup::GridShape(int count) const {
    // An empty grid counts as one cell, so rows and columns stay at least 1 and can be divided by.
    const int n = std::max(count, 1);
    const int fixed = std::max(constraintCount, 1);
    int columns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounds up: five children in two rows need three columns.
        columns = (n + fixed - 1) / fixed;
    } else if (const RectTransform* own = GetComponent<RectTransform>()) {
        const float width = own->Size().x - PadTotal(padding, 0);
        const float step = cellSize.x + spacing.x;
        // The last column needs no gap after it, so one spacing is added to the width before
        // dividing. With 295 usable, 80-wide cells and spacing 10, 305 / 90 gives 3 columns. The
        // small margin keeps rounding from losing a column that fits exactly.
        columns = step > 0.0f ? static_cast<int>(std::floor((width + spacing.x + 0.001f) / step)) : 1;
        columns = std::max(columns, 1);
    }
    const int rows = constraint == Constraint::FixedRowCount ? fixed : (n + columns - 1) / columns;
    return {columns, rows};
}

void GridLayoutGroup::ApplyLayout() {
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    const std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    const auto [columns, rows] = GridShape(static_cast<int>(children.size()));
    const Vec2 size = own->Size();
    const Vec2 used(static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x,
                    static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y);
    // Alignment moves the grid as one block, so a partly filled last row still starts at the first
    // column.
    const Vec2 start(padding.left + (size.x - PadTotal(padding, 0) - used.x) * AlignmentFraction(0),
                     padding.top + (size.y - PadTotal(padding, 1) - used.y) * AlignmentFraction(1));
    for (std::size_t i = 0; i < children.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        Place(*children[i], 0, start.x + static_cast<float>(column) * (cellSize.x + spacing.x), cellSize.x);
        Place(*children[i], 1, start.y + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.y);
    }
}

float GridLayoutGroup::PreferredSize(int axis) const {
    const int count = static_cast<int>(LayoutChildren().size());
    int columns = 0;
    int rows = 0;
    // A flexible grid's preferred width ignores its current width and aims for a near-square
    // shape: five children give 3 columns. Its height goes through GridShape, which does depend on
    // the current width.
    if (axis == 0 && constraint == Constraint::Flexible) {
        columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(std::max(count, 1)))));
    } else {
        std::tie(columns, rows) = GridShape(count);
    }
    const int cells = axis == 0 ? columns : rows;
    return PadTotal(padding, axis) + static_cast<float>(cells) * cellSize[axis] +
           static_cast<float>(std::max(cells - 1, 0)) * spacing[axis];
}

void ContentSizeFitter::OnEnable() { UiSystem::Of(GetRuntime()).AddLayout(this, this); }
void ContentSizeFitter::OnDisable() { UiSystem::Of(GetRuntime()).RemoveLayout(this); }

void ContentSizeFitter::ApplyLayout() {
    RectTransform* own = GetComponent<RectTransform>();
    const auto* group = GetComponent<LayoutGroup>();
    if (!own || !group || !group->IsActiveAndEnabled()) return;
    // Width comes first because a flexible grid works out its rows from the width just set.
    if (horizontalFit == FitMode::PreferredSize)
        own->SetSizeWithCurrentAnchors(RectAxis::Horizontal, group->PreferredSize(0));
    if (verticalFit == FitMode::PreferredSize)
        own->SetSizeWithCurrentAnchors(RectAxis::Vertical, group->PreferredSize(1));
}

}  // namespace engine
