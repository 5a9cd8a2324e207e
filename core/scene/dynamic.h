// The scene's parents for objects created at run time: world objects, world-space interface,
// screen overlay interface, and overlay interface kept inside the screen's safe area.
#pragma once

#include "core/singleton/scene_singleton.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"

namespace vexmold {

class Dynamic : public SceneSingleton<Dynamic> {
public:
    // Set in the scene.
    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::Canvas> worldCanvas;
    engine::Ref<engine::Canvas> overlayCanvas;
    // A canvas under the overlay canvas whose rectangle follows the safe area (engine::SafeArea).
    engine::Ref<engine::Canvas> overlayCanvasSafe;

    // The registered instance's fields, or null when there is none.
    static engine::Transform* Transform() {
        Dynamic* instance = Instance();
        return instance ? instance->transform.Get() : nullptr;
    }
    static engine::Canvas* WorldCanvas() {
        Dynamic* instance = Instance();
        return instance ? instance->worldCanvas.Get() : nullptr;
    }
    static engine::Canvas* OverlayCanvas() {
        Dynamic* instance = Instance();
        return instance ? instance->overlayCanvas.Get() : nullptr;
    }
    static engine::Canvas* OverlayCanvasSafe() {
        Dynamic* instance = Instance();
        return instance ? instance->overlayCanvasSafe.Get() : nullptr;
    }
};

}  // namespace vexmold
