// Interpolation and smoothing on floats, vectors and rotations.
#pragma once

#include "engine/math/math.h"

namespace engine {

float Clamp01(float value);
// a + (b - a) * clamp01(t).
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
// Spherical interpolation along the shorter arc; t is clamped to [0, 1]. The result is unit length.
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);

// Critically damped smoothing of `current` towards `target`, reaching it in about `smoothTime`
// seconds, never faster than `maxSpeed`; `velocity` carries the state between calls. It never
// overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

}  // namespace engine
