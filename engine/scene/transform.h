// Position, rotation and scale of a game object, relative to its parent, and the hierarchy.
#pragma once

#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {

class Transform final : public Component {
public:
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& position) { localPosition_ = position; }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& rotation) { localRotation_ = rotation; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& scale) { localScale_ = scale; }
    Vec3 LocalEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { localRotation_ = Euler(degrees); }

    Vec3 Position() const;
    void SetPosition(const Vec3& position);
    Quat Rotation() const;
    void SetRotation(const Quat& rotation);
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation);
    Vec3 EulerAnglesWorld() const { return EulerAngles(Rotation()); }
    void SetEulerAnglesWorld(const Vec3& degrees) { SetRotation(Euler(degrees)); }
    // World scale, ignoring any skew from rotated, non-uniformly scaled parents.
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * axis::Forward; }
    Vec3 Up() const { return Rotation() * axis::Up; }
    Vec3 Right() const { return Rotation() * axis::Right; }

    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& point) const;
    Vec3 InverseTransformPoint(const Vec3& point) const;
    // Directions ignore scale; vectors do not.
    Vec3 TransformDirection(const Vec3& direction) const { return Rotation() * direction; }
    Vec3 InverseTransformDirection(const Vec3& direction) const;
    Vec3 TransformVector(const Vec3& vector) const;
    Vec3 InverseTransformVector(const Vec3& vector) const;

    void Translate(const Vec3& worldOffset) { SetPosition(Position() + worldOffset); }
    // Rotates about the object's own axes by Euler degrees.
    void Rotate(const Vec3& eulerDegrees) { localRotation_ = localRotation_ * Euler(eulerDegrees); }
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = axis::Up);

    Transform* Parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();
    bool IsChildOf(const Transform* ancestor) const;
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Finds a descendant by a path of child names separated by '/'.
    Transform* Find(std::string_view path) const;

private:
    friend class GameObject;
    friend class Runtime;
    void DetachFromParent();

    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
