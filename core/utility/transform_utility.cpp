/*
 * Places, scales, turns and clears transforms for callers that hold no state here: each method
 * works on the transform it is given and writes through its setters. The smoothing pair also reads
 * the frame time from the transform's runtime, so they are meant to be called once per frame.
 */
#include "core/utility/transform_utility.h"

#include "core/utility/finite_utility.h"
#include "engine/math/interpolation.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"

namespace vexmold {

void TransformUtility::Stretch(engine::RectTransform& rect, engine::Transform* parent) {
    rect.GetTransform()->SetParent(parent, false);
    rect.SetAnchors(engine::Vec2(0.0f), engine::Vec2(1.0f));
    rect.SetOffsetMin(engine::Vec2(0.0f));
    rect.SetOffsetMax(engine::Vec2(0.0f));
}

// The loop ends only because DestroyImmediate takes the child out of the list at once; a deferred
// destroy would leave the count unchanged and loop forever.
void TransformUtility::DestroyChildren(engine::Transform& t) {
    while (t.ChildCount() > 0) engine::DestroyImmediate(t.GetChild(0)->GetGameObject());
}

void TransformUtility::ApplySerializable(engine::Transform& t, const SerializableTransform& record,
                                         const engine::Transform& reference) {
    // The check comes before normalising because a NaN would pass through it. A usable rotation of
    // another length is brought to length 1: (0, 0, 0, 2) becomes (0, 0, 0, 1).
    const engine::Quat rotation = glm::normalize(FiniteUtility::OrDefault(record.rotation, engine::QuatIdentity()));
    t.SetPosition(reference.TransformPoint(record.position));
    t.SetLocalScale(record.scale);
    t.SetRotation(reference.Rotation() * rotation);
}

void TransformUtility::SetWorldScale(engine::Transform& t, const engine::Vec3& scale) {
    engine::Transform* parent = t.Parent();
    // Divides per axis, so the parent's world scale must not be zero on any of them.
    t.SetLocalScale(parent ? scale / parent->LossyScale() : scale);
}

void TransformUtility::ResetLocal(engine::Transform& t, engine::Transform* parent) {
    // The parent goes first, so the local values written below have the last word.
    t.SetParent(parent);
    t.SetLocalPosition(engine::Vec3(0.0f));
    t.SetLocalRotation(engine::QuatIdentity());
    t.SetLocalScale(engine::Vec3(1.0f));
}

// Covers a share of the remaining distance, so repeated calls slow down near the target: with a
// share of 0.2, a move from 0 to 10 reaches 2, then 3.6.
void TransformUtility::SmoothMove(engine::Transform& t, const engine::Vec3& target, float speed) {
    t.SetPosition(engine::Lerp(t.Position(), target, t.GetRuntime().GetTime().DeltaTime() * speed));
}

void TransformUtility::SmoothRotate(engine::Transform& t, const engine::Quat& target, float speed) {
    t.SetRotation(engine::Slerp(t.Rotation(), target, t.GetRuntime().GetTime().DeltaTime() * speed));
}

engine::Vec3 TransformUtility::TransformPoint(const engine::Transform& t, const engine::Vec3& point) {
    return t.TransformPoint(point);
}

engine::Vec3 TransformUtility::InverseTransformPoint(const engine::Transform& t, const engine::Vec3& point) {
    return t.InverseTransformPoint(point);
}

// The order matters, since quaternion products do not commute: the given rotation is taken
// relative to the transform's own.
engine::Quat TransformUtility::TransformRotation(const engine::Transform& t, const engine::Quat& rotation) {
    return t.Rotation() * rotation;
}

}  // namespace vexmold
