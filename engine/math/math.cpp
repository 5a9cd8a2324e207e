/*
 * Builds rotations and transforms from angles, directions and scales, and takes Euler angles back
 * out of a rotation. Euler and EulerAngles have to agree on one composition order, since the
 * matrix elements read by the second follow from the product formed by the first.
 */
#include "engine/math/math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// fmod keeps the sign of its input, so -10 becomes 350. A tiny negative such as -1e-9 rounds to
// exactly 360 after the addition, and the second test turns that into 0 to keep the range
// half-open.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}
}  // namespace

Quat Euler(const Vec3& degrees) {
    const Quat qx = glm::angleAxis(degrees.x * kDegToRad, axis::Right);
    const Quat qy = glm::angleAxis(degrees.y * kDegToRad, axis::Up);
    const Quat qz = glm::angleAxis(degrees.z * kDegToRad, axis::Forward);
    // The rightmost factor acts on a vector first, which gives Z, X, Y.
    return qy * qx * qz;
}

Vec3 EulerAngles(const Quat& rotation) {
    // M = Ry * Rx * Rz; GLM matrices are indexed [column][row].
    const Mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // In this product m[2][1] is -sin(x). Rounding can push it slightly beyond 1, where asin would
    // return NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.9999999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at 90 or -90 degrees, Y and Z turn about the same axis and only their combination
        // is known. Z stays 0 and Y takes the whole turn: (90, 50, 20) comes back as about (90,
        // 30, 0), the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {WrapDegrees(x * kRadToDeg), WrapDegrees(y * kRadToDeg), WrapDegrees(z * kRadToDeg)};
}

bool Approximately(float a, float b) {
    // The absolute floor is what lets 0 equal 0: the relative part is then 0, and the strict
    // comparison below would fail.
    const float tolerance =
        std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
    return std::abs(a - b) < tolerance;
}

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    // Scaling the columns of the rotation equals multiplying by S on the right, so scale acts
    // along the object's own axes.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

}  // namespace engine

namespace engine {

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float length = glm::length(forward);
    // Written as a negated comparison so that a NaN length also yields identity.
    if (!(length > 1e-9f)) return QuatIdentity();
    const Vec3 z = forward / length;
    // up x forward gives right in these axes: (0,1,0) x (0,0,1) = (1,0,0). Swapping the operands
    // would mirror the basis, which no quaternion can represent.
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-9f) {
        // Up is parallel to forward: pick any perpendicular right.
        x = glm::cross(std::abs(z.y) < 0.999f ? axis::Up : axis::Right, z);
    }
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(Mat3(x, y, z)));
}

}  // namespace engine
