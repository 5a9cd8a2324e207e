// Guards for numbers that come from files and the network: a float is finite when its exponent
// bits are not all ones (neither NaN nor infinite).
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/math/bounds.h"
#include "engine/math/math.h"

namespace vexmold {

// The fallback helpers choose through the IsFinite overloads, so a single bad component replaces
// the whole vector or quaternion. Fallbacks are returned as given, without a check.
class FiniteUtility {
public:
    FiniteUtility() = delete;

    // Infinity has exactly these bits, and NaN has further bits set below them; the sign bit is
    // masked out, so negative infinity is caught too.
    static bool IsFinite(float value) { return (std::bit_cast<std::uint32_t>(value) & 0x7F800000u) != 0x7F800000u; }
    static bool IsFinite(const engine::Vec2& v) { return IsFinite(v.x) && IsFinite(v.y); }
    static bool IsFinite(const engine::Vec3& v) { return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z); }
    // Also rejects a near-zero quaternion, which is no rotation at all.
    static bool IsFinite(const engine::Quat& q) {
        // The limit applies to the squared length: (0, 0, 0, 0.01) gives 0.0001 and passes, while
        // (0, 0, 0, 0.0005) gives 0.00000025 and fails.
        return IsFinite(q.x) && IsFinite(q.y) && IsFinite(q.z) && IsFinite(q.w) &&
               q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w > 1e-6f;
    }
    // Tests the full size, since extents that are finite can overflow when doubled: 2e38 becomes
    // infinite.
    static bool IsFinite(const engine::Bounds& b) { return IsFinite(b.center) && IsFinite(b.extents * 2.0f); }
    static bool IsFinite(const engine::Mat4& m) {
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) {
                if (!IsFinite(m[column][row])) return false;
            }
        }
        return true;
    }
    // Negative factors pass; negative zero equals zero and is rejected.
    static bool IsValidScale(const engine::Vec3& s) { return IsFinite(s) && s.x != 0.0f && s.y != 0.0f && s.z != 0.0f; }

    static float OrDefault(float value, float fallback) { return IsFinite(value) ? value : fallback; }
    static engine::Vec2 OrDefault(const engine::Vec2& value, const engine::Vec2& fallback) {
        return IsFinite(value) ? value : fallback;
    }
    static engine::Vec3 OrDefault(const engine::Vec3& value, const engine::Vec3& fallback) {
        return IsFinite(value) ? value : fallback;
    }
    static engine::Quat OrDefault(const engine::Quat& value, const engine::Quat& fallback) {
        return IsFinite(value) ? value : fallback;
    }
    // Infinity yields the fallback and not the nearer limit. Expects min <= max.
    static float ClampOrDefault(float value, float min, float max, float fallback) {
        if (!IsFinite(value)) return fallback;
        return value < min ? min : (value > max ? max : value);
    }
};

}  // namespace vexmold
