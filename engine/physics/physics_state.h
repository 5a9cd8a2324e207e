// Bullet-side state of colliders, bodies and joints, shared by the physics sources only.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {

class Collider;
class PhysicsWorld;
class HingeJoint;
class Rigidbody;
class Transform;

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return QuatXYZW(q.x(), q.y(), q.z(), q.w()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// What a Bullet collision object stands for; its user pointer.
struct ProxyOwner {
    Collider* collider = nullptr;  // a standalone object: a static collider or a trigger
    Rigidbody* body = nullptr;     // a body: its shape is its colliders
};

struct ColliderState {
    PhysicsWorld* world = nullptr;
    std::uint64_t serial = 0;
    bool registered = false;
    std::unique_ptr<btCollisionShape> shape;
    // Shapes the main shape refers to (a mesh's triangle arrays and unscaled tree).
    std::shared_ptr<void> shapeData;
    std::unique_ptr<btCollisionShape> shapeHelper;
    bool shapeDirty = true;
    bool builtForDynamic = false;
    Vec3 builtScale{0.0f};
    Rigidbody* body = nullptr;  // attached body (registered), if any
    Transform* cachedParent = nullptr;
    int layer = 0;
    // Standalone objects (static colliders and triggers).
    std::unique_ptr<btCollisionObject> object;
    ProxyOwner owner;
    bool inWorld = false;
    Vec3 placedPosition{0.0f};
    Quat placedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The components that hear of this collider's contacts, and the ids of every component
    // they were picked from: the list is picked again only when those change.
    std::vector<std::uint64_t> seenComponents;
    std::vector<Ref<Component>> handlers;
    // Pose relative to the body, when part of one.
    Vec3 bodyLocalPosition{0.0f};
    Quat bodyLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BodyState {
    bool registered = false;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<Collider*> colliders;  // the solid colliders that make its shape, in order
    ProxyOwner owner;
    bool dirty = true;
    bool inWorld = false;
    int layer = 0;
    // The pose last written to the transform, to tell code's moves from ours.
    Vec3 writtenPosition{0.0f};
    Quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Poses after the last two steps, for interpolation.
    Vec3 previousPosition{0.0f};
    Quat previousRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 currentPosition{0.0f};
    Quat currentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Velocities before the step, for the relative velocity of new contacts.
    Vec3 stepLinearVelocity{0.0f};
    Vec3 stepAngularVelocity{0.0f};
    // A kinematic move waiting for the next step.
    bool hasTarget = false;
    Vec3 targetPosition{0.0f};
    Quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct JointState {
    bool registered = false;
    std::unique_ptr<btHingeConstraint> constraint;
    bool dirty = true;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
};

}  // namespace engine

namespace engine {
// The physics sources reach the components' Bullet state through this.
struct PhysicsAccess {
    template <class T>
    static auto* State(const T& component) {
        return component.state_.get();
    }
};
}  // namespace engine
