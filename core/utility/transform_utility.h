// Transform helpers: applying a stored pose, world scale, resets, smooth moves and conversions.
#pragma once

#include "core/records/serializable_transform.h"
#include "engine/math/math.h"

namespace engine {
class RectTransform;
class Transform;
}

namespace vexmold {

class TransformUtility {
public:
    TransformUtility() = delete;

    // Makes `rect` fill `parent`: re-parented keeping its local values, anchors (0, 0) to (1, 1)
    // and both offsets zero.
    static void Stretch(engine::RectTransform& rect, engine::Transform* parent);
    // Destroys the children at once, first to last.
    static void DestroyChildren(engine::Transform& t);
    // World position = reference transform of record.position; local scale = record.scale; world
    // rotation = reference rotation * record.rotation. A rotation that is no rotation (the all-zero
    // default, or one that is not finite) counts as the identity, so the pose is always defined.
    static void ApplySerializable(engine::Transform& t, const SerializableTransform& record,
                                  const engine::Transform& reference);
    // Local scale such that the world scale becomes `scale`.
    static void SetWorldScale(engine::Transform& t, const engine::Vec3& scale);
    // Sets the parent, then local position zero, rotation identity and scale one.
    static void ResetLocal(engine::Transform& t, engine::Transform* parent);
    // Moves towards `target` by clamp01(frame time * speed) of the way.
    static void SmoothMove(engine::Transform& t, const engine::Vec3& target, float speed);
    // Turns towards `target` by frame time * speed of the way (at most all of it).
    static void SmoothRotate(engine::Transform& t, const engine::Quat& target, float speed);
    static engine::Vec3 TransformPoint(const engine::Transform& t, const engine::Vec3& point);
    static engine::Vec3 InverseTransformPoint(const engine::Transform& t, const engine::Vec3& point);
    static engine::Quat TransformRotation(const engine::Transform& t, const engine::Quat& rotation);
};

}  // namespace vexmold
