// The scene the executable opens with: an empty placeholder until the start-up sequence exists.
#pragma once

#include "engine/scene/scene_manager.h"

namespace vexmold {

inline constexpr const char* kStartSceneName = "Start";

void RegisterStartScene(engine::SceneManager& scenes);

}  // namespace vexmold
