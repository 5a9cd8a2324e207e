/*
 * Picks the cameras out of the runtime's enabled projections and hands an on-demand draw to its
 * render system.
 */
#include "engine/render/camera.h"

#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"

namespace engine {

Camera* Camera::Main(Runtime& runtime) {
    for (CameraProjection* projection : Enabled(runtime)) {
        // The list holds the base type, so an entry that is no Camera casts to null and is passed
        // over.
        auto* camera = dynamic_cast<Camera*>(projection);
        if (camera && camera->CompareTag(kMainCameraTag)) return camera;
    }
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras(Runtime& runtime) {
    std::vector<Camera*> cameras;
    for (CameraProjection* projection : Enabled(runtime)) {
        if (auto* camera = dynamic_cast<Camera*>(projection)) cameras.push_back(camera);
    }
    return cameras;
}

void Camera::Render() { RenderSystem::Of(GetRuntime()).RenderCamera(*this); }

}  // namespace engine
