#include "app/start_scene.h"

namespace vexmold {

void RegisterStartScene(engine::SceneManager& scenes) {
    scenes.Register(kStartSceneName, [](engine::Scene&) {});
}

}  // namespace vexmold
