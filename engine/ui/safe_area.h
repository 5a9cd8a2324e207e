// The part of the screen free of notches and rounded corners, and a component that confines its
// rectangle to it. The platform (or a test) sets the area in pixels; unset, it is the screen.
#pragma once

#include <optional>

#include "engine/scene/behaviour.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

class Runtime;

class ScreenSafeArea {
public:
    static ScreenSafeArea& Of(Runtime& runtime) { return runtime.Get<ScreenSafeArea>(); }

    // In pixels from the bottom left; the whole screen when none is set.
    UiRect Area(Runtime& runtime) const;
    void SetArea(const UiRect& area) { area_ = area; }
    void Clear() { area_.reset(); }

private:
    std::optional<UiRect> area_;
};

// On an element directly under a screen overlay canvas: its anchors follow the safe area (as
// fractions of the screen) and its offsets are zero, so it covers exactly that area.
class SafeArea final : public Behaviour, public ILayoutController {
public:
    void ApplyLayout() override;
    int LayoutPriority() const override { return -1; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
