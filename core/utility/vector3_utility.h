// Small vector operations.
#pragma once

#include "engine/math/math.h"

namespace vexmold {

class Vector3Utility {
public:
    Vector3Utility() = delete;

    static engine::Vec3 Reciprocal(const engine::Vec3& v) { return {1.0f / v.x, 1.0f / v.y, 1.0f / v.z}; }
    // Strictly farther: false at exactly `distance`.
    static bool IsFartherThan(const engine::Vec3& a, const engine::Vec3& b, float distance) {
        const engine::Vec3 d = a - b;
        return glm::dot(d, d) > distance * distance;
    }
    // `point` turned about `pivot` by Euler degrees; unchanged for a (near) zero rotation.
    static engine::Vec3 RotateAround(const engine::Vec3& point, const engine::Vec3& pivot, const engine::Vec3& euler) {
        if (glm::dot(euler, euler) < 1e-10f) return point;
        return pivot + engine::Euler(euler) * (point - pivot);
    }
    static engine::Vec3 ClampComponents(const engine::Vec3& v, const engine::Vec3& min, const engine::Vec3& max) {
        return {Clamp(v.x, min.x, max.x), Clamp(v.y, min.y, max.y), Clamp(v.z, min.z, max.z)};
    }
    static engine::Vec3 Scale(const engine::Vec3& a, const engine::Vec3& b) { return a * b; }

private:
    static float Clamp(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }
};

}  // namespace vexmold
