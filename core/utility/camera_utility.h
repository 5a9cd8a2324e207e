// Finding the camera the game looks through.
#pragma once

namespace engine {
class Camera;
class Runtime;
}  // namespace engine

namespace vexmold {

class CameraUtility {
public:
    // The engine's main camera; else the first camera tagged as main even if it is disabled or
    // on an inactive object; else null.
    static engine::Camera* FindMainCamera(engine::Runtime& runtime);
};

}  // namespace vexmold
