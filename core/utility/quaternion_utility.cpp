/*
 * Works on rotations through angles in degrees, wrapping them so that smoothing never takes the
 * long way round. The smoothing keeps no state here: the caller passes the same velocity back on
 * each call.
 */
#include "core/utility/quaternion_utility.h"

#include <algorithm>
#include <cmath>

#include "engine/math/interpolation.h"
#include "engine/scene/transform.h"

namespace vexmold {

namespace {

// fmod keeps the sign of its input, so -30 stays -30 and needs the added turn to become 330.
float NonNegative(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped;
}

// Signed turn in degrees: 350 to 10 gives 20, and 10 to 350 gives 340, returned as -20. Exactly
// 180 stays positive.
float ShorterDifference(float from, float to) {
    float d = NonNegative(to - from);
    d = std::clamp(d, 0.0f, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

}  // namespace

engine::Quat QuaternionUtility::SmoothDampRotation(const engine::Quat& current, const engine::Quat& target,
                                                   engine::Vec3& velocity, float smoothTime, float maxSpeed,
                                                   float deltaTime) {
    const engine::Vec3 from = engine::EulerAngles(current);
    const engine::Vec3 to = engine::EulerAngles(target);
    engine::Vec3 result;
    for (int axis = 0; axis < 3; ++axis) {
        // The goal may leave 0..360 on purpose: from 350 to 10 it is 370, so the damping sees a
        // distance of 20 and not -340.
        const float goal = NonNegative(from[axis]) + ShorterDifference(NonNegative(from[axis]), NonNegative(to[axis]));
        result[axis] = engine::SmoothDamp(NonNegative(from[axis]), goal, velocity[axis], smoothTime, maxSpeed, deltaTime);
    }
    return engine::Euler(result);
}

float QuaternionUtility::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return angle < min ? min : (angle > max ? max : angle);
}

engine::Quat QuaternionUtility::RelativeRotation(const engine::Transform& a, const engine::Transform& b) {
    // The look rotation faces from b towards a, so the result is the identity when b already looks
    // straight at a without roll.
    return glm::inverse(engine::LookRotation(a.Position() - b.Position())) * b.Rotation();
}

}  // namespace vexmold
