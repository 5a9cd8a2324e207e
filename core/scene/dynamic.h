// The scene's parents for objects created at run time. The canvases join when the interface
// framework has canvases.
#pragma once

#include "core/singleton/scene_singleton.h"
#include "engine/scene/transform.h"

namespace vexmold {

class Dynamic : public SceneSingleton<Dynamic> {
public:
    // Set in the scene: the parent of world objects created at run time.
    engine::Ref<engine::Transform> transform;

    // The registered instance's parent, or null when there is none.
    static engine::Transform* Transform() {
        Dynamic* instance = Instance();
        return instance ? instance->transform.Get() : nullptr;
    }
};

}  // namespace vexmold
