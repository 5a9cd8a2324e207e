/*
 * Checks and stores collider settings, passes changes on to the physics world, and builds the
 * matching Bullet shapes. A change takes one of two paths: size, centre and direction go through
 * ShapeChanged, which keeps the registration, while trigger, friction and bounciness go through
 * Reregister, which leaves the world and joins it again. Both return early for an unregistered
 * collider, so the setters then only store the value. Registration is requested only when active_
 * and enabled_ are both true, whichever of the two turns true last.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_query.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

// NaN and infinity fail here as well as negatives; zero passes, so a flat or empty size is
// accepted.
bool FiniteNonNegative(float value) { return std::isfinite(value) && value >= 0.0f; }

bool FiniteNonNegative(const Vec3& v) {
    return FiniteNonNegative(v.x) && FiniteNonNegative(v.y) && FiniteNonNegative(v.z);
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Defined here, where physics_state.h makes ColliderState complete, because the unique_ptr to it
// cannot be destroyed from the header's forward declaration.
Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; EngineActivate reads it later.
    if (!active_) return;
    if (enabled) {
        PhysicsWorld::Of(GetRuntime()).Register(this);
    } else if (auto* world = GetRuntime().Find<PhysicsWorld>()) {
        world->Unregister(this);
    }
}

void Collider::SetTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    Reregister();
}

void Collider::SetFriction(float friction) {
    if (!FiniteNonNegative(friction)) {
        Log::Error("Friction of '{}' must be finite and not negative",
                   GetGameObject() ? GetGameObject()->Name() : "");
        return;
    }
    friction_ = friction;
    Reregister();
}

void Collider::SetBounciness(float bounciness) {
    // The clamp below would let NaN through, so it is refused first. Finite values are pulled into
    // range: 1.7 becomes 1 and -0.2 becomes 0.
    if (!std::isfinite(bounciness)) return;
    bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
    Reregister();
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (!state_ || !state_->registered) return nullptr;
    // Once the world has set the body this is a plain lookup; until then the walk below starts at
    // the collider's own object and takes the nearest body upwards.
    if (state_->body) return state_->body;
    // Not synced yet: the body it will join.
    for (Transform* t = GetTransform(); t; t = t->Parent()) {
        if (Rigidbody* body = t->GetGameObject()->GetComponent<Rigidbody>()) return body;
    }
    return nullptr;
}

// Registration alone is not enough: a mesh collider without triangles can be registered and still
// collide with nothing.
bool Collider::IsInWorld() const { return state_ && state_->registered && HasShape(); }

void Collider::ShapeChanged() {
    if (!state_ || !state_->registered) return;
    if (auto* world = GetRuntime().Find<PhysicsWorld>()) world->ColliderShapeChanged(this);
}

void Collider::Reregister() {
    if (!state_ || !state_->registered) return;
    PhysicsWorld& world = PhysicsWorld::Of(GetRuntime());
    // Unregister comes first so that Register starts afresh with the changed trigger or surface
    // values.
    world.Unregister(this);
    world.Register(this);
}

void Collider::EngineActivate() {
    active_ = true;
    if (enabled_) PhysicsWorld::Of(GetRuntime()).Register(this);
}

void Collider::EngineDeactivate() {
    active_ = false;
    // Also runs after SetEnabled(false) has already unregistered the collider, so Unregister has
    // to accept a repeated call.
    if (auto* world = GetRuntime().Find<PhysicsWorld>()) world->Unregister(this);
}

void Collider::EngineDestroy() {
    if (auto* world = GetRuntime().Find<PhysicsWorld>()) world->Unregister(this);
}

// --- Box

void BoxCollider::SetSize(const Vec3& size) {
    if (!FiniteNonNegative(size)) {
        Log::Error("Box size of '{}' must be finite and not negative",
                   GetGameObject() ? GetGameObject()->Name() : "");
        return;
    }
    size_ = size;
    ShapeChanged();
}

void BoxCollider::SetCenter(const Vec3& center) {
    if (!Finite(center)) return;
    center_ = center;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale, bool /*dynamicBody*/) const {
    // Bullet takes half extents, and abs keeps them positive under a mirrored scale: size (2, 1,
    // 4) at scale (1, -3, 1) gives (1, 1.5, 2).
    return std::make_unique<btBoxShape>(ToBt(glm::abs(size_ * scale) * 0.5f));
}

// --- Sphere

void SphereCollider::SetRadius(float radius) {
    if (!FiniteNonNegative(radius)) {
        Log::Error("Sphere radius of '{}' must be finite and not negative",
                   GetGameObject() ? GetGameObject()->Name() : "");
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::SetCenter(const Vec3& center) {
    if (!Finite(center)) return;
    center_ = center;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale, bool /*dynamicBody*/) const {
    // A sphere stays a sphere: the largest scale wins.
    const float s = std::max(MaxAbs(scale.x, scale.y), std::abs(scale.z));
    return std::make_unique<btSphereShape>(radius_ * s);
}

// --- Capsule

void CapsuleCollider::SetRadius(float radius) {
    if (!FiniteNonNegative(radius)) {
        Log::Error("Capsule radius of '{}' must be finite and not negative",
                   GetGameObject() ? GetGameObject()->Name() : "");
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!FiniteNonNegative(height)) {
        Log::Error("Capsule height of '{}' must be finite and not negative",
                   GetGameObject() ? GetGameObject()->Name() : "");
        return;
    }
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
    direction_ = direction;
    ShapeChanged();
}

void CapsuleCollider::SetCenter(const Vec3& center) {
    if (!Finite(center)) return;
    center_ = center;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale, bool /*dynamicBody*/) const {
    // Direction's values double as Vec3 indices, so X, Y and Z must stay 0, 1 and 2.
    const int along = static_cast<int>(direction_);
    const float axisScale = std::abs(scale[along]);
    // The modulo picks the two axes across the capsule: for Z (2) they are 0 and 1. The larger
    // scale wins, which keeps the cross-section round.
    const float radiusScale = MaxAbs(scale[(along + 1) % 3], scale[(along + 2) % 3]);
    const float radius = radius_ * radiusScale;
    // Bullet measures between the two end centres; a capsule shorter than its width is a sphere.
    const float between = std::max(height_ * axisScale - 2.0f * radius, 0.0f);
    switch (direction_) {
        case Direction::X:
            return std::make_unique<btCapsuleShapeX>(radius, between);
        case Direction::Z:
            return std::make_unique<btCapsuleShapeZ>(radius, between);
        case Direction::Y:
            // Bullet's plain capsule already lies along Y, so this case falls out to the return
            // below.
            break;
    }
    return std::make_unique<btCapsuleShape>(radius, between);
}

// --- Records handed to callers

Rigidbody* RaycastHit::GetRigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }
// These accessors accept a default-made record, whose collider is null, and return null for it.
Transform* RaycastHit::GetTransform() const { return collider ? collider->GetTransform() : nullptr; }
GameObject* Collision::GetGameObject() const { return collider ? collider->GetGameObject() : nullptr; }
Transform* Collision::GetTransform() const { return collider ? collider->GetTransform() : nullptr; }

}  // namespace engine
