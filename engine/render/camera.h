// A camera: a projection (engine/view/camera_projection.h) and how it draws into its target —
// what it clears to, and where it goes among the other cameras.
#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/view/camera_projection.h"

namespace engine {

class Runtime;

// What a camera does to its target before it draws.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera final : public CameraProjection {
public:
    // The first enabled camera tagged as main, or null.
    static Camera* Main(Runtime& runtime);
    // Enabled cameras, in the order they were enabled.
    static std::vector<Camera*> AllCameras(Runtime& runtime);

    // Cameras draw in ascending depth: a higher one draws on top.
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    CameraClearFlags ClearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    // The colour it clears to (also behind the sky when there is no sky material).
    const Color& BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& colour) { backgroundColor_ = colour; }
    // Draws what it sees into its target now, enabled or not (through the runtime's render system).
    void Render();

private:
    float depth_ = 0.0f;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color backgroundColor_{0.192f, 0.302f, 0.475f, 0.0f};
};

}  // namespace engine
