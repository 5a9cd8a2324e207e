/*
 * Blends floats, vectors and rotations by a factor, and eases a float towards a target over
 * successive frames. The clamped forms pass their factor through Clamp01, while SlerpUnclamped
 * takes it as given and so can extrapolate. SmoothDamp keeps its state in the caller's velocity,
 * which has to be handed back unchanged on the next step.
 */
#include "engine/math/interpolation.h"

#include <algorithm>
#include <cmath>

namespace engine {

// NaN fails both comparisons and is returned as it is.
float Clamp01(float value) {
    if (value < 0.0f) return 0.0f;
    if (value > 1.0f) return 1.0f;
    return value;
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
    Quat from = glm::normalize(a);
    Quat to = glm::normalize(b);
    float cosine = glm::dot(from, to);
    // q and -q are the same rotation, so a negative dot product means the other sign of b lies on
    // the shorter arc.
    if (cosine < 0.0f) {
        to = -to;
        cosine = -cosine;
    }
    // Nearly equal rotations would divide by a sine close to 0 below; over so small an arc a
    // normalised straight blend is close enough.
    if (cosine > 0.9995f) return glm::normalize(from + (to - from) * t);
    const float angle = std::acos(std::min(cosine, 1.0f));
    const float sine = std::sin(angle);
    // For rotations 90 degrees apart the quaternion angle is 45, so t = 0.5 gives both weights
    // sin(22.5) / sin(45), about 0.541.
    const float wa = std::sin((1.0f - t) * angle) / sine;
    const float wb = std::sin(t * angle) / sine;
    return glm::normalize(from * wa + to * wb);
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // The exponential decay of a critically damped spring, approximated by a Taylor polynomial.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    // Limiting the distance also limits the speed: the spring then pulls towards a nearer,
    // temporary target. The real one is kept in originalTarget for the overshoot test.
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    target = current - change;
    // From 0 to 10 with smoothTime 1, a 0.1 s step and no velocity: omega is 2, decay about
    // 0.81895, change -10 and temp -2. Velocity becomes 4 * 0.81895 = 3.2758 and output 10 - 12 *
    // 0.81895 = 0.1726.
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step passed the target from either side, and also when current already equals
    // it; both end exactly on the target with no leftover velocity.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

}  // namespace engine
