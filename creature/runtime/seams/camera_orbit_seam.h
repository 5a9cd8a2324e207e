// Stand-in for the creature camera and its orbit until they exist: which camera the player
// looks through (its axes steer the walk keys and its rays pick pointer targets), the free-look
// view, the clipping switch, the pivot snap and the reset. One per runtime:
// runtime.Get<CameraOrbitSeam>(); tests set the fields and read the counters.
#pragma once

#include <functional>
#include <optional>

#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"

namespace engine {
class Runtime;
}

namespace vexmold {

struct CameraOrbitSeam {
    // How the orbit turns with the pointer: sensitivity per axis and whether the axis is inverted.
    struct Controls {
        float sensitivityHorizontal = 1.0f;
        float sensitivityVertical = 1.0f;
        bool invertHorizontal = false;
        bool invertVertical = false;
    };
    // The controls new orbits are made with, and those of the main camera's orbit.
    Controls templateControls;
    Controls mainControls;

    // The creature camera; empty falls back to the runtime's main camera.
    engine::Ref<engine::Camera> camera;
    // The free-look view is active (the player looks around without steering).
    bool freeLookActive = false;
    // Whether the orbit pulls the camera in front of obstacles.
    bool handleClipping = true;
    // The view-offset pose the pivot snaps to on an aligned teleport; empty when there is none.
    std::optional<engine::Vec3> viewOffsetPosition;
    std::optional<engine::Quat> viewOffsetRotation;
    // The pivot's pose after the last snap, and how often the orbit was reset.
    std::optional<engine::Vec3> pivotPosition;
    std::optional<engine::Quat> pivotRotation;
    int resetCount = 0;
    // Called by Reset when set (the real orbit plugs in here).
    std::function<void()> onReset;

    // The camera the player looks through, or null.
    engine::Camera* ActiveCamera(engine::Runtime& runtime) const;
    void SetHandleClipping(bool on) { handleClipping = on; }
    void SnapPivot(const engine::Vec3& position, const engine::Quat& rotation) {
        pivotPosition = position;
        pivotRotation = rotation;
    }
    void Reset() {
        ++resetCount;
        if (onReset) onReset();
    }
};

}  // namespace vexmold
