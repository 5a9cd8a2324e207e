// Rotation helpers: per-axis smoothing, angle clamping, relative rotation.
#pragma once

#include "engine/math/math.h"

namespace engine {
class Transform;
}

namespace vexmold {

class QuaternionUtility {
public:
    QuaternionUtility() = delete;

    // Smooths each Euler angle of `current` towards `target` the shorter way round, with the
    // engine's critically damped smoothing; `velocity` holds one rate per axis.
    static engine::Quat SmoothDampRotation(const engine::Quat& current, const engine::Quat& target,
                                           engine::Vec3& velocity, float smoothTime, float maxSpeed, float deltaTime);
    // Brought once into [-360, 360], then clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);
    // inverse(look rotation along a.position - b.position) * b.rotation.
    static engine::Quat RelativeRotation(const engine::Transform& a, const engine::Transform& b);
};

}  // namespace vexmold
