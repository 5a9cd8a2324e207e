// A hinge joins the body on its object to another body, or to the world, so that they only turn
// about one axis through one point, optionally within limits and driven by a motor.
#pragma once

#include <memory>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct JointState;

class HingeJoint final : public Component {
public:
    HingeJoint();
    ~HingeJoint() override;

    // Null joins the body to the world.
    Rigidbody* ConnectedBody() const { return connected_.Get(); }
    void SetConnectedBody(Rigidbody* body);
    // Both in the object's local space.
    Vec3 Anchor() const { return anchor_; }
    void SetAnchor(const Vec3& anchor);
    Vec3 Axis() const { return axis_; }
    void SetAxis(const Vec3& axis);

    bool UseLimits() const { return useLimits_; }
    float MinAngle() const { return minAngle_; }
    float MaxAngle() const { return maxAngle_; }
    // Degrees, relative to the pose the joint was made in.
    void SetLimits(bool use, float minDegrees = 0.0f, float maxDegrees = 0.0f);
    bool UseMotor() const { return useMotor_; }
    // Drives the hinge towards `targetVelocity` degrees per second with at most `force`.
    void SetMotor(bool use, float targetVelocity = 0.0f, float force = 0.0f);
    // Whether the two joined bodies collide with each other (off by default).
    bool EnableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    // The current angle in degrees, relative to the pose the joint was made in; 0 when the joint
    // is not in the world.
    float Angle() const;
    bool IsInWorld() const;

private:
    friend class PhysicsWorld;
    friend struct PhysicsAccess;
    void EngineActivate() override;
    void EngineDeactivate() override;
    void EngineDestroy() override;
    void Changed();

    std::unique_ptr<JointState> state_;
    Ref<Rigidbody> connected_;
    Vec3 anchor_{0.0f};
    Vec3 axis_{1.0f, 0.0f, 0.0f};
    bool useLimits_ = false;
    float minAngle_ = 0.0f;
    float maxAngle_ = 0.0f;
    bool useMotor_ = false;
    float motorVelocity_ = 0.0f;
    float motorForce_ = 0.0f;
    bool enableCollision_ = false;
    bool active_ = false;
};

}  // namespace engine
