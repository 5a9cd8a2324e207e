// The engine's math types and conventions: left-handed, Y up, Z forward; quaternions are
// handed around as (x, y, z, w); Euler angles in degrees, applied Z, then X, then Y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

namespace axis {
inline constexpr Vec3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 Right{1.0f, 0.0f, 0.0f};
}  // namespace axis

// GLM's constructor takes (w, x, y, z); this one takes the game's order.
inline Quat QuatXYZW(float x, float y, float z, float w) { return Quat(w, x, y, z); }
inline Quat QuatIdentity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation from Euler angles in degrees: Z first, then X, then Y.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// Inverse of Euler, each angle in [0, 360).
Vec3 EulerAngles(const Quat& rotation);

// |a - b| < max(1e-6 * max(|a|, |b|), 8 * smallest positive float).
bool Approximately(float a, float b);

// Translation, rotation, scale composed as T * R * S.
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace engine

namespace engine {
// Rotation whose forward is the given direction and whose up is as close to `up` as it can be;
// identity for a zero direction.
Quat LookRotation(const Vec3& forward, const Vec3& up = axis::Up);
}  // namespace engine
