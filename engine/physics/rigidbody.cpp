/*
 * Gives a scene object mass, motion and forces by passing them to a Bullet body that the physics
 * world looks after. Many calls have two paths: while the body is registered they read or change
 * the Bullet body, otherwise they use the stored fields or the object's transform. Settings such
 * as mass, the kinematic flag or constraints are stored first, and the world is then told so that
 * it can bring its side up to date. Registration follows activation and deactivation, so values
 * set earlier wait in the fields. Vectors and rotations with a non-finite part are dropped without
 * a message, which keeps them out of the simulation.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Also refuses a quaternion of length 1e-6 or less, since callers normalise the result and a zero
// length would divide by zero. (0, 0, 0, 0) fails here although each part is finite.
bool Finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           glm::dot(q, q) > 1e-12f;
}
}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

// Values below the minimum, zero and negatives included, are raised to it, while NaN and positive
// infinity are refused and leave the old mass in place. The Bullet body is not touched here, only
// marked for the world to update.
void Rigidbody::SetMass(float mass) {
    if (std::isnan(mass)) {
        Log::Error("Mass of '{}' must be a number", GetGameObject() ? GetGameObject()->Name() : "");
        return;
    }
    if (mass < kMinimumMass) {
        // Limits the warning to one per body, so code that sets a bad mass every frame does not
        // flood the log. The raise itself still happens each time.
        if (!warnedMass_) {
            warnedMass_ = true;
            Log::Warning("Mass {} of '{}' is raised to {}: a body without mass would not move", mass,
                         GetGameObject() ? GetGameObject()->Name() : "", kMinimumMass);
        }
        mass = kMinimumMass;
    }
    if (!std::isfinite(mass)) {
        Log::Error("Mass of '{}' must be finite", GetGameObject() ? GetGameObject()->Name() : "");
        return;
    }
    mass_ = mass;
    if (state_ && state_->registered) GetRuntime().Get<PhysicsWorld>().MarkBodyDirty(this);
}

void Rigidbody::SetDrag(float drag) {
    if (std::isfinite(drag)) drag_ = std::max(drag, 0.0f);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (std::isfinite(drag)) angularDrag_ = std::max(drag, 0.0f);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (state_ && state_->registered) PhysicsWorld::Of(GetRuntime()).BodySettingsChanged(this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Setting the same value again must stay cheap, because a real change makes the world revisit
    // the body, its colliders and the pair filter.
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    if (state_ && state_->registered) {
        PhysicsWorld& world = PhysicsWorld::Of(GetRuntime());
        world.MarkBodyDirty(this);
        // Its colliders change their role too (mesh hulls, which pairs collide).
        world.MarkStructureDirty();
        for (Collider* c : state_->colliders) world.ColliderShapeChanged(c);
        world.FilterChanged();
    }
}

void Rigidbody::SetConstraints(std::uint32_t constraints) {
    constraints_ = constraints;
    if (state_ && state_->registered) PhysicsWorld::Of(GetRuntime()).BodySettingsChanged(this);
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation mode) {
    interpolation_ = mode;
    if (!state_ || !state_->registered) return;
    // Start afresh: blend nothing from before the change.
    state_->previousPosition = state_->currentPosition;
    state_->previousRotation = state_->currentRotation;
}

void Rigidbody::SetSleepThreshold(float energy) {
    if (!std::isfinite(energy)) return;
    sleepThreshold_ = std::max(energy, 0.0f);
    if (state_ && state_->registered) PhysicsWorld::Of(GetRuntime()).BodySettingsChanged(this);
}

Vec3 Rigidbody::Velocity() const {
    return state_ && state_->registered ? FromBt(state_->body->getLinearVelocity()) : velocity_;
}

// Kinematic bodies only store the value, as their motion comes from pose targets and not from
// velocity.
void Rigidbody::SetVelocity(const Vec3& velocity) {
    if (!Finite(velocity)) return;
    velocity_ = velocity;
    if (state_ && state_->registered && !kinematic_) {
        state_->body->setLinearVelocity(ToBt(velocity));
        // Bullet does not move a sleeping body, so without this a new velocity would have no
        // effect until something else woke it.
        state_->body->activate(true);
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    return state_ && state_->registered ? FromBt(state_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
    if (!Finite(velocity)) return;
    angularVelocity_ = velocity;
    if (state_ && state_->registered && !kinematic_) {
        state_->body->setAngularVelocity(ToBt(velocity));
        state_->body->activate(true);
    }
}

// Adds the part due to spin, the angular velocity crossed with the arm from the body's position. A
// body at the origin, at rest but turning at (0, 0, 2), gives (0, 6, 0) for the point (3, 0, 0).
Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    return Velocity() + glm::cross(AngularVelocity(), worldPoint - Position());
}

// Shared by the force methods; a null point means the centre, so no turning results. Does nothing
// on a kinematic or unregistered body, and the call is not kept for later.
void Rigidbody::ApplyForce(const Vec3& force, const Vec3* worldPoint, ForceMode mode) {
    if (!Finite(force) || (worldPoint && !Finite(*worldPoint))) return;
    if (!state_ || !state_->registered || kinematic_) return;
    btRigidBody& body = *state_->body;
    const btVector3 f = ToBt(force);
    // Bullet wants the point relative to the body's origin, with world axes, not as a world
    // position.
    const btVector3 offset =
        worldPoint ? ToBt(*worldPoint) - body.getWorldTransform().getOrigin() : btVector3(0, 0, 0);
    switch (mode) {
        case ForceMode::Force:
            body.applyForce(f, offset);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass again, so multiplying first cancels it: an acceleration
            // of 10 on a mass of 4 becomes a force of 40 and gives 10 back. VelocityChange does
            // the same with an impulse, which alters the velocity at once instead of over the
            // step.
            body.applyForce(f * mass_, offset);
            break;
        case ForceMode::Impulse:
            body.applyImpulse(f, offset);
            break;
        case ForceMode::VelocityChange:
            body.applyImpulse(f * mass_, offset);
            break;
    }
    body.activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) { ApplyForce(force, nullptr, mode); }

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
    ApplyForce(Rotation() * localForce, nullptr, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    ApplyForce(force, &worldPoint, mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!Finite(torque) || !state_ || !state_->registered || kinematic_) return;
    btRigidBody& body = *state_->body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Mass ignored: scale by the inertia so that the result is the same for every body.
            const btVector3 scaled = body.getInvInertiaTensorWorld().inverse() * t;
            if (mode == ForceMode::Acceleration) {
                body.applyTorque(scaled);
            } else {
                body.applyTorqueImpulse(scaled);
            }
            break;
        }
    }
    body.activate(true);
}

// While registered, the answer is the simulated pose, which may differ from what the transform
// shows at that moment.
Vec3 Rigidbody::Position() const {
    if (state_ && state_->registered) return FromBt(state_->body->getWorldTransform().getOrigin());
    return GetTransform()->Position();
}

Quat Rigidbody::Rotation() const {
    if (state_ && state_->registered)
        return glm::normalize(FromBt(state_->body->getWorldTransform().getRotation()));
    return GetTransform()->Rotation();
}

// Teleports the body, with no sweep through the space between. A registered body's transform is
// not written here.
void Rigidbody::SetPosition(const Vec3& position) {
    if (!Finite(position)) return;
    if (!state_ || !state_->registered) {
        GetTransform()->SetPosition(position);
        return;
    }
    btRigidBody& body = *state_->body;
    btTransform pose = body.getWorldTransform();
    pose.setOrigin(ToBt(position));
    body.setWorldTransform(pose);
    // Bullet keeps a second pose for interpolation; left alone it would still describe the old
    // place.
    body.setInterpolationWorldTransform(pose);
    state_->currentPosition = position;
    // With interpolation on, the previous pose is kept, so the blend starts from the old place.
    if (interpolation_ == RigidbodyInterpolation::None) state_->previousPosition = position;
    // A teleport cancels any pending kinematic move, which would otherwise pull the body to its
    // old target.
    state_->hasTarget = false;
    body.activate(true);
}

void Rigidbody::SetRotation(const Quat& rotation) {
    if (!Finite(rotation)) return;
    const Quat q = glm::normalize(rotation);
    if (!state_ || !state_->registered) {
        GetTransform()->SetRotation(q);
        return;
    }
    btRigidBody& body = *state_->body;
    btTransform pose = body.getWorldTransform();
    pose.setRotation(ToBt(q));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    state_->currentRotation = q;
    if (interpolation_ == RigidbodyInterpolation::None) state_->previousRotation = q;
    state_->hasTarget = false;
    body.activate(true);
}

// On a registered kinematic body this only records a target; in all other cases it acts as a
// teleport.
void Rigidbody::MovePosition(const Vec3& position) {
    if (!Finite(position)) return;
    if (!kinematic_ || !state_ || !state_->registered) {
        SetPosition(position);
        return;
    }
    // A target is a whole pose. The first call fills in the current rotation, while a later one
    // keeps what MoveRotation asked for, so the two can be called in either order.
    if (!state_->hasTarget) state_->targetRotation = Rotation();
    state_->targetPosition = position;
    state_->hasTarget = true;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    if (!Finite(rotation)) return;
    if (!kinematic_ || !state_ || !state_->registered) {
        SetRotation(rotation);
        return;
    }
    if (!state_->hasTarget) state_->targetPosition = Position();
    state_->targetRotation = glm::normalize(rotation);
    state_->hasTarget = true;
}

bool Rigidbody::IsSleeping() const {
    return state_ && state_->registered && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (state_ && state_->registered) state_->body->activate(true);
}

// Velocities are cleared first, so the body does not resume its old motion when woken.
void Rigidbody::Sleep() {
    if (!state_ || !state_->registered || kinematic_) return;
    btRigidBody& body = *state_->body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // A body set never to deactivate keeps that state: it stops but stays awake.
    if (body.getActivationState() != DISABLE_DEACTIVATION) body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::EngineActivate() {
    active_ = true;
    PhysicsWorld::Of(GetRuntime()).Register(this);
}

void Rigidbody::EngineDeactivate() {
    active_ = false;
    // Looks the world up and checks for null, so that teardown also works when the runtime has no
    // physics world.
    if (auto* world = GetRuntime().Find<PhysicsWorld>()) world->Unregister(this);
}

void Rigidbody::EngineDestroy() {
    if (auto* world = GetRuntime().Find<PhysicsWorld>()) world->Unregister(this);
}

}  // namespace engine
