// Colliders give a game object a shape in the physics world: box, sphere and capsule here, the
// triangle mesh in mesh_collider.h. Without a rigidbody on the object or above it a collider is
// static; a trigger reports overlaps instead of colliding.
#pragma once

#include <memory>

#include "engine/math/math.h"
#include "engine/scene/component.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderState;

class Collider : public Component {
public:
    ~Collider() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    // Surface properties; a body made of several colliders uses its first collider's.
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The body this collider moves with: on its object or the nearest above it. Null while the
    // collider is static or not in the world.
    Rigidbody* AttachedRigidbody() const;
    // In the world: enabled on an active object with a usable shape.
    bool IsInWorld() const;

protected:
    Collider();
    // The shape at the given world scale, centred on the collider's centre; null when the
    // collider has nothing to collide with (an empty mesh). `dynamicBody` asks for a shape a
    // moving body can use.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool dynamicBody) const = 0;
    // The shape's centre in the object's local space.
    virtual Vec3 LocalCenter() const { return Vec3(0.0f); }
    // Whether BuildShape would give a shape.
    virtual bool HasShape() const { return true; }
    // Size or kind changed: rebuild the shape before the next step or query.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend struct PhysicsAccess;
    void EngineActivate() override;
    void EngineDeactivate() override;
    void EngineDestroy() override;
    void Reregister();

    std::unique_ptr<ColliderState> state_;
    bool enabled_ = true;
    bool trigger_ = false;
    bool active_ = false;  // activated by the engine: the object is active in the hierarchy
    float friction_ = 0.5f;
    float bounciness_ = 0.0f;
};

class BoxCollider final : public Collider {
public:
    Vec3 Size() const { return size_; }
    void SetSize(const Vec3& size);
    Vec3 Center() const { return center_; }
    void SetCenter(const Vec3& center);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool dynamicBody) const override;
    Vec3 LocalCenter() const override { return center_; }

private:
    Vec3 size_{1.0f};
    Vec3 center_{0.0f};
};

class SphereCollider final : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    Vec3 Center() const { return center_; }
    void SetCenter(const Vec3& center);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool dynamicBody) const override;
    Vec3 LocalCenter() const override { return center_; }

private:
    float radius_ = 0.5f;
    Vec3 center_{0.0f};
};

// A cylinder with hemispherical ends; `height` is the full length, ends included.
class CapsuleCollider final : public Collider {
public:
    enum class Direction { X = 0, Y = 1, Z = 2 };

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction);
    Vec3 Center() const { return center_; }
    void SetCenter(const Vec3& center);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool dynamicBody) const override;
    Vec3 LocalCenter() const override { return center_; }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Direction direction_ = Direction::Y;
    Vec3 center_{0.0f};
};

}  // namespace engine
