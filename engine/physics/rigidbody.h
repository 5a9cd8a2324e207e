// A rigidbody moves its game object by physics. The colliders on the object and below it
// (up to the next rigidbody) are its shape. A kinematic body is moved by code and pushes
// dynamic ones.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {

class PhysicsWorld;
struct BodyState;

enum class ForceMode {
    Force,           // mass × distance / time², applied over the step
    Acceleration,    // distance / time², applied over the step, mass ignored
    Impulse,         // mass × distance / time, at once
    VelocityChange,  // distance / time, at once, mass ignored
};

// How the transform follows the body between fixed steps.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

enum RigidbodyConstraints : std::uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody final : public Component {
public:
    // A mass of zero or below is raised to this, with one warning per body: a body never turns
    // static by its mass.
    static constexpr float kMinimumMass = 1e-4f;

    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    // Linear and angular drag: each step the velocity is divided by 1 + drag × step.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    std::uint32_t Constraints() const { return constraints_; }
    void SetConstraints(std::uint32_t constraints);
    RigidbodyInterpolation Interpolation() const { return interpolation_; }
    // Changing the mode starts it afresh from the body's pose: nothing is blended across it.
    void SetInterpolation(RigidbodyInterpolation mode);
    // Mass-normalised kinetic energy below which the body may fall asleep; 0 keeps it awake.
    float SleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float energy);

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    // Radians per second about each world axis.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& velocity);
    // Velocity of the body at a world point, rotation included.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    // The body's own pose (the transform may show an interpolated one).
    Vec3 Position() const;
    Quat Rotation() const;
    // Places the body at once, as a jump; the transform follows after the next step.
    void SetPosition(const Vec3& position);
    void SetRotation(const Quat& rotation);
    // Kinematic bodies travel to the pose during the next step, pushing what is in the way;
    // dynamic bodies jump there.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

private:
    friend class PhysicsWorld;
    friend struct PhysicsAccess;
    void EngineActivate() override;
    void EngineDeactivate() override;
    void EngineDestroy() override;
    void ApplyForce(const Vec3& force, const Vec3* worldPoint, ForceMode mode);

    std::unique_ptr<BodyState> state_;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float sleepThreshold_ = 0.005f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool warnedMass_ = false;
    bool active_ = false;
    std::uint32_t constraints_ = kFreezeNone;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    // Kept while the body is not in the world.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
};

}  // namespace engine
