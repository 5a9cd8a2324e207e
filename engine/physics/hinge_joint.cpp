/*
 * Stores a hinge's settings and tells the physics world when its constraint is out of date.
 * Changes to the connected body, anchor, axis or collision flag mark the joint state dirty, while
 * limits and motor go to the world at once through Changed. Neither path does anything before
 * EngineActivate has registered the joint; the values are simply kept.
 */
#include "engine/physics/hinge_joint.h"

#include <cmath>

#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

HingeJoint::HingeJoint() = default;
HingeJoint::~HingeJoint() = default;

void HingeJoint::SetConnectedBody(Rigidbody* body) {
    connected_.Reset(body);
    if (state_ && state_->registered) state_->dirty = true;
}

void HingeJoint::SetAnchor(const Vec3& anchor) {
    if (!Finite(anchor)) return;
    anchor_ = anchor;
    if (state_ && state_->registered) state_->dirty = true;
}

void HingeJoint::SetAxis(const Vec3& axis) {
    if (!Finite(axis)) return;
    axis_ = axis;
    if (state_ && state_->registered) state_->dirty = true;
}

void HingeJoint::SetLimits(bool use, float minDegrees, float maxDegrees) {
    if (!std::isfinite(minDegrees) || !std::isfinite(maxDegrees)) return;
    useLimits_ = use;
    // The two angles may come in either order: (90, -30) is stored as -30 to 90. Calling with only
    // `use` resets both to 0.
    minAngle_ = std::min(minDegrees, maxDegrees);
    maxAngle_ = std::max(minDegrees, maxDegrees);
    Changed();
}

void HingeJoint::SetMotor(bool use, float targetVelocity, float force) {
    if (!std::isfinite(targetVelocity) || !std::isfinite(force)) return;
    useMotor_ = use;
    motorVelocity_ = targetVelocity;
    // A negative force becomes 0; the direction of the drive comes from the sign of the velocity.
    motorForce_ = std::max(force, 0.0f);
    Changed();
}

void HingeJoint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    if (state_ && state_->registered) state_->dirty = true;
}

float HingeJoint::Angle() const {
    // A registered joint can still lack its constraint, so both are checked.
    if (!state_ || !state_->constraint) return 0.0f;
    // Bullet reports radians.
    return glm::degrees(state_->constraint->getHingeAngle());
}

bool HingeJoint::IsInWorld() const { return state_ && state_->constraint != nullptr; }

void HingeJoint::Changed() {
    if (state_ && state_->registered) PhysicsWorld::Of(GetRuntime()).JointChanged(this);
}

void HingeJoint::EngineActivate() {
    active_ = true;
    PhysicsWorld::Of(GetRuntime()).Register(this);
}

void HingeJoint::EngineDeactivate() {
    active_ = false;
    if (auto* world = GetRuntime().Find<PhysicsWorld>()) world->Unregister(this);
}

void HingeJoint::EngineDestroy() {
    if (auto* world = GetRuntime().Find<PhysicsWorld>()) world->Unregister(this);
}

}  // namespace engine
