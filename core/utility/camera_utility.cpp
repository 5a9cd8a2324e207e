/*
 * Looks for the main camera in widening steps: the engine's own answer, then each scene in index
 * order, then the persistent scene. The first match ends the search, so scene order decides
 * between several tagged cameras.
 */
#include "core/utility/camera_utility.h"

#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"

namespace vexmold {

namespace {
engine::Camera* FirstTagged(const engine::Scene& scene) {
    for (engine::GameObject* root : scene.GetRootGameObjects()) {
        // Passing true includes inactive objects, which this fallback is meant to find.
        for (engine::Camera* camera : root->GetComponentsInChildren<engine::Camera>(true)) {
            if (camera->CompareTag(engine::Camera::kMainCameraTag)) return camera;
        }
    }
    return nullptr;
}
}  // namespace

engine::Camera* CameraUtility::FindMainCamera(engine::Runtime& runtime) {
    if (engine::Camera* main = engine::Camera::Main(runtime)) return main;
    engine::SceneManager& scenes = runtime.Scenes();
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        if (engine::Camera* camera = FirstTagged(*scenes.GetSceneAt(i))) return camera;
    }
    return FirstTagged(scenes.PersistentScene());
}

}  // namespace vexmold
