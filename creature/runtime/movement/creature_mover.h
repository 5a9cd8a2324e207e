// Turns the local player's input into the motion of its creature: one wanted direction per frame
// from the walk keys, a held right button, taps on the ground or the on-screen stick; in every
// physics step a yaw turn towards it and a smoothed displacement of the rigid body. Also
// teleports the creature and counts the distance it travels.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "creature/runtime/movement/creature_mover_settings.h"
#include "creature/runtime/movement/input_mode.h"
#include "engine/audio/audio_clip.h"
#include "engine/event/event.h"
#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/object.h"
#include "engine/scene/prefab.h"

namespace engine {
class Animator;
class CapsuleCollider;
class GameObject;
class NetworkTransform;
class Rigidbody;
class Transform;
}  // namespace engine

namespace vexmold {

class CreatureConstructor;
class CreatureGrounded;

class CreatureMover final : public engine::Behaviour, public CreatureMoverSettings {
public:
    // The bool parameter of the target marker's controller that shows the marker.
    static constexpr const char* kMarkerShowParameter = "Show";

    // Layers a tap may hit besides the ground (an interactable object hit first sets no target).
    std::uint32_t interactionLayers = 0;
    // State of the displacement's smoothing.
    engine::Vec3 velocity{0.0f};
    engine::Vec3 angularVelocity{0.0f};

    // Raised instead of moving and turning while `requestToMove` is set.
    engine::Event<engine::Vec3> MoveRequested;
    engine::Event<float> TurnRequested;

    // Set by other components (abilities, holding, riding) to hold the creature.
    bool isMovementLocked = false;
    bool isTurningLocked = false;

    // Seconds the camera's clipping stays off after a teleport.
    static constexpr float kClippingPause = 1.0f;

    float MoveSpeed() const;
    float TurnSpeed() const { return baseTurnSpeed; }
    // False during a cinematic, free look, editing, an open dialog, or an open pause or chat menu.
    bool CanMove() const;

    // One smoothed physics move along a direction.
    void Move(const engine::Vec3& direction);
    // One yaw step towards a signed angle in degrees.
    void Turn(float angle);
    // A non-finite position or rotation is refused with a warning and changes nothing.
    void Teleport(const engine::Vec3& position);
    void Teleport(const engine::Vec3& position, const engine::Quat& rotation, bool playSound = true,
                  bool align = false);
    void ResetMotion();
    // The current marker's transform, or null.
    engine::Transform* TargetMarker() const;

    InputMode GetInputMode() const { return inputMode_; }
    const engine::Vec3& MoveDirection() const { return moveDirection_; }
    bool ShouldMove() const { return shouldMove_; }
    bool ShouldTurn() const { return shouldTurn_; }
    const engine::Vec3& TargetPosition() const { return targetPosition_; }
    const engine::Vec3& Displacement() const { return displacement_; }
    float DistanceAccumulator() const { return distanceAccumulator_; }
    const std::optional<engine::Vec3>& PendingTargetPosition() const { return pendingTargetPosition_; }
    // The wings found on the creature when the mover was enabled (they give it air drag; the
    // body changes only while editing, with the mover off).
    int WingCount() const { return wingCount_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    // Only the local player's creature reads input and moves itself.
    bool IsLocallyControlled() const;
    bool IsRiding() const;
    engine::Vec3 Up() const;
    engine::Vec3 Position() const;
    void ChooseMode();
    void HandleKeyboard();
    void HandleJoystick();
    void HandlePointer();
    void HandleTouch();
    void FollowTarget();
    void RefreshAxes();
    void SteerAlongAxes(float vertical, float horizontal);
    void RequestMove(const engine::Vec3& direction);
    void RequestTurn(float angle);
    void ApplyAirDrag();
    void SetMarkerShown(bool shown);
    // Destroys the previous marker and places a new one.
    void PlaceNewMarker(const engine::Vec3& position, const engine::Quat& rotation);
    bool IsOverInterface(const engine::Vec2& screenPoint) const;
    int CountWings() const;

    engine::Ref<CreatureConstructor> constructor_;
    engine::Ref<CreatureGrounded> grounded_;
    engine::Ref<engine::CapsuleCollider> collider_;
    engine::Ref<engine::NetworkTransform> networkTransform_;
    engine::Ref<engine::Rigidbody> rigidbody_;

    InputMode inputMode_ = InputMode::None;
    engine::Vec3 moveDirection_{0.0f};
    bool shouldMove_ = true;
    bool shouldTurn_ = true;
    engine::Vec3 targetPosition_{0.0f};
    engine::Vec3 cameraForward_{0.0f, 0.0f, 1.0f};
    engine::Vec3 cameraRight_{1.0f, 0.0f, 0.0f};
    engine::Vec3 displacement_{0.0f};
    engine::Vec3 lastPosition_{0.0f};
    bool hasLastPosition_ = false;
    float distanceAccumulator_ = 0.0f;
    engine::Vec2 touchStartPosition_{0.0f};
    std::optional<engine::Vec3> pendingTargetPosition_;
    std::optional<engine::Quat> pendingTargetRotation_;
    engine::Ref<engine::GameObject> marker_;
    engine::Ref<engine::Animator> markerAnimator_;
    // A dismount was asked for since the creature last rode; asked once, not every frame.
    bool dismountRequested_ = false;
    int wingCount_ = 0;
    // Unscaled time at which the camera's clipping comes back on after a teleport.
    std::optional<double> clippingBackAt_;
};

}  // namespace vexmold
