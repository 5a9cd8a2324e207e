// A menu whose whole object is inactive while it is closed, so a closed menu costs nothing.
#pragma once

#include "engine/ui/canvas_group.h"
#include "ui/menu/menu.h"

namespace vexmold {

class OptimizedMenu : public Menu {
public:
    // Enables the animator and activates the object first.
    void Open(bool instant = false) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEndClose() override;

    engine::Ref<engine::CanvasGroup> canvasGroup;
};

}  // namespace vexmold
