/*
 * Prefers the creature camera while its Ref resolves and otherwise asks the runtime for the main
 * one.
 */
#include "creature/runtime/seams/camera_orbit_seam.h"

#include "engine/runtime/runtime.h"

namespace vexmold {

engine::Camera* CameraOrbitSeam::ActiveCamera(engine::Runtime& runtime) const {
    if (engine::Camera* own = camera.Get()) return own;
    return engine::Camera::Main(runtime);
}

}  // namespace vexmold
