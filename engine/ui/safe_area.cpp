/*
 * Converts the safe area from pixels to anchors and keeps the offsets at zero, so the element
 * spans it. The layout runs once on enabling and again whenever the UI system calls it, until
 * disabling removes it.
 */
#include "engine/ui/safe_area.h"

#include "engine/view/screen.h"

namespace engine {

UiRect ScreenSafeArea::Area(Runtime& runtime) const {
    if (area_) return *area_;
    const Screen& screen = Screen::Of(runtime);
    return UiRect{0.0f, 0.0f, static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
}

void SafeArea::OnEnable() {
    UiSystem::Of(GetRuntime()).AddLayout(this, this);
    ApplyLayout();
}

void SafeArea::OnDisable() { UiSystem::Of(GetRuntime()).RemoveLayout(this); }

void SafeArea::ApplyLayout() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const Screen& screen = Screen::Of(GetRuntime());
    const Vec2 pixels(static_cast<float>(screen.Width()), static_cast<float>(screen.Height()));
    const UiRect area = ScreenSafeArea::Of(GetRuntime()).Area(GetRuntime());
    // On an 800 by 600 screen, an area starting at x = 40 and 720 wide gives horizontal anchors
    // 0.05 and 0.95.
    rect->SetAnchors(glm::clamp(area.Min() / pixels, Vec2(0.0f), Vec2(1.0f)),
                     glm::clamp(area.Max() / pixels, Vec2(0.0f), Vec2(1.0f)));
    // The offset setters have no unchanged check and would update the children on every layout.
    if (rect->OffsetMin() != Vec2(0.0f)) rect->SetOffsetMin(Vec2(0.0f));
    if (rect->OffsetMax() != Vec2(0.0f)) rect->SetOffsetMax(Vec2(0.0f));
}

}  // namespace engine
