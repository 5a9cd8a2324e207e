/*
 * Copies or derives sizes, colours, placement and scales between UI objects by polling in Update,
 * so a changed source shows without any event; the uniform scale setter acts only when called. A
 * missing component or reference makes a step do nothing. The safe-area sizer looks its area up
 * once at wake and works from that reference afterwards.
 */
#include "ui/components/layout_matchers.h"

#include "engine/math/math.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"

namespace vexmold {

using engine::Vec2;

void CellSizeCalculator::Start() { UpdateCellSize(); }

void CellSizeCalculator::Update() {
    const auto* rect = GetComponent<engine::RectTransform>();
    // Only a new width is noticed here; after changing the column count, ratio, spacing or
    // padding, call UpdateCellSize.
    if (rect && rect->Size().x != lastWidth_) UpdateCellSize();
}

void CellSizeCalculator::UpdateCellSize() {
    auto* rect = GetComponent<engine::RectTransform>();
    auto* grid = GetComponent<engine::GridLayoutGroup>();
    if (!rect || !grid) return;
    // Stored before the settings are checked, so unusable settings are not retried until the width
    // changes.
    lastWidth_ = rect->Size().x;
    // No columns or a flat ratio give no cell size: keep the one set.
    if (numberOfColumns < 1 || !(aspectRatio > 0.0f)) return;
    const float columns = static_cast<float>(numberOfColumns);
    // For width 330, 3 columns, spacing 10 and padding 5 on both sides: (330 - 20 - 5 - 5) / 3 =
    // 100; a ratio of 2 then makes the cell 50 high.
    const float width = (lastWidth_ - grid->spacing.x * (columns - 1.0f) - grid->padding.left - grid->padding.right) / columns;
    grid->cellSize = Vec2(width, width / aspectRatio);
}

void ColourMatcher::Update() {
    if (source && target) target->SetColor(source->GetColor());
}

void SafeAreaSizer::Awake() {
    safeArea_ = GetComponentInParent<engine::SafeArea>(true);
    Recompute();
}

void SafeAreaSizer::Recompute() {
    auto* rect = GetComponent<engine::RectTransform>();
    engine::SafeArea* area = safeArea_.Get();
    if (!rect || !area) return;
    auto* areaRect = area->GetComponent<engine::RectTransform>();
    const engine::RectTransform* parent = areaRect ? areaRect->ParentRect() : nullptr;
    if (!areaRect || !parent) return;
    const Vec2 full = parent->Size();
    const Vec2 pivot = rect->Pivot();
    const Vec2 min = areaRect->AnchorMin();
    const Vec2 max = areaRect->AnchorMax();
    Vec2 size = rect->Size();
    // The x pivot is tested first, so a corner pivot such as (1, 1) sets the width and leaves the
    // height alone.
    if (engine::Approximately(pivot.x, 1.0f)) {
        size.x = full.x * min.x;
    } else if (engine::Approximately(pivot.x, 0.0f)) {
        // With a full width of 1000 and area anchors from 0.05 to 0.9, the left strip is 50 wide
        // and this right one 100.
        size.x = full.x * (1.0f - max.x);
    } else if (engine::Approximately(pivot.y, 1.0f)) {
        size.y = full.y * min.y;
    } else if (engine::Approximately(pivot.y, 0.0f)) {
        size.y = full.y * (1.0f - max.y);
    } else {
        // A pivot on no edge, such as (0.5, 0.5), takes the whole size of the area's parent.
        size = full;
    }
    const Vec2 current = rect->Size();
    // Each axis is written only when it differs, so a frame without changes leaves the rectangle
    // untouched.
    if (size.x != current.x) rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, size.x);
    if (size.y != current.y) rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, size.y);
}

void RectMatcher::Update() {
    auto* rect = GetComponent<engine::RectTransform>();
    const engine::RectTransform* other = copied.Get();
    if (!rect || !other) return;
    const Vec2 size = other->Size();
    rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, size.x);
    rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, size.y);
    GetTransform()->SetPositionAndRotation(other->GetTransform()->Position(), other->GetTransform()->Rotation());
}

void LinkPressButton::Update() {
    if (engine::Transform* t = linked.Get()) t->SetLocalScale(GetTransform()->LocalScale());
}

void UniformScaleSetter::SetScale(float scale) { GetTransform()->SetLocalScale(engine::Vec3(scale)); }

}  // namespace vexmold
