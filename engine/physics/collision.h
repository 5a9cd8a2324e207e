// Contacts as behaviours see them, and the interface a behaviour implements to hear of them.
// The physics world finds handlers by dynamic_cast, so any behaviour can opt in.
#pragma once

#include <vector>

#include "engine/math/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point{0.0f};
    // Points from the other collider towards this one.
    Vec3 normal{0.0f};
    // Negative while the two overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// One touching pair, seen from one side. Pointers are valid for the duration of the call.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if it has one
    // The other side's velocity relative to this side at the contact, taken before the step
    // that resolved the contact: an impact's strength is its length.
    Vec3 relativeVelocity{0.0f};
    // The impulse the step applied to resolve the contact.
    Vec3 impulse{0.0f};
    std::vector<ContactPoint> contacts;

    GameObject* GetGameObject() const;
    Transform* GetTransform() const;
};

// Implemented by behaviours that want contact and trigger calls. They come after each fixed
// step, to enabled behaviours on the collider's object and on its body's object.
class ICollisionHandler {
public:
    virtual ~ICollisionHandler() = default;
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace engine
