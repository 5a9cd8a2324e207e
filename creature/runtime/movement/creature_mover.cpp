/*
 * Turns player input into creature motion in two stages. Update picks an input mode and runs its
 * handler, which leaves a direction, a target and the move and turn flags; FixedUpdate reads these
 * and turns and moves the rigid body, directly or through the request events. The mode outlasts
 * the input that chose it, so a walk to a target goes on after the button is released. Teleport
 * and OnEnable restart the displacement tracking that Move carries from step to step.
 */
#include "creature/runtime/movement/creature_mover.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "core/database/database_manager.h"
#include "core/notice/modal_dialogs.h"
#include "core/system/system_utility.h"
#include "core/utility/finite_utility.h"
#include "core/utility/physics_utility.h"
#include "creature/model/body_part_constructor.h"
#include "creature/model/body_part_kinds.h"
#include "creature/model/creature_constructor.h"
#include "creature/model/item_databases.h"
#include "creature/runtime/movement/creature_grounded.h"
#include "creature/runtime/movement/ground_layer.h"
#include "creature/runtime/movement/on_screen_stick.h"
#include "creature/runtime/seams/abilities_seam.h"
#include "creature/runtime/seams/camera_orbit_seam.h"
#include "creature/runtime/seams/cinematics_seam.h"
#include "creature/runtime/seams/diving_seam.h"
#include "creature/runtime/seams/editor_seam.h"
#include "creature/runtime/seams/interactor_seam.h"
#include "creature/runtime/seams/menus_seam.h"
#include "creature/runtime/seams/riding_seam.h"
#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/math/interpolation.h"
#include "engine/math/ray.h"
#include "engine/net/network_object.h"
#include "engine/net/network_transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/event_system.h"
#include "profile/keybindings/keybindings_manager.h"
#include "profile/statistics/stats_manager.h"

namespace vexmold {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kPrimaryButton = static_cast<int>(engine::PointerButton::Left);
constexpr int kRightButton = static_cast<int>(engine::PointerButton::Right);

// Needs a normal of unit length. For v (1, 2, 0) and normal (0, 1, 0) the result is (1, 0, 0).
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) { return v - normal * glm::dot(v, normal); }

// A NaN length fails the first comparison and an infinite one the second, so bad input gives zero,
// which callers take as no direction.
Vec3 NormalisedOrZero(const Vec3& v, float minLength) {
    const float length = glm::length(v);
    return length > minLength && std::isfinite(length) ? v / length : Vec3(0.0f);
}

// Degrees from -180 to 180, right-handed about the axis: from +Z to +X about +Y is 90. The vectors
// need not be normalised, since their lengths scale x and y alike, but both should be
// perpendicular to the axis.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    const float y = glm::dot(glm::cross(from, to), axis);
    const float x = glm::dot(from, to);
    return glm::degrees(std::atan2(y, x));
}

// The walk keys combine with the stop and free-look keys, which are modifier keys themselves, so
// a binding counts as held by its own keys alone.
bool Held(const engine::Input& input, const Keybind& bind) {
    // An unbound key is never held, even while its modifier is down.
    if (bind.key == engine::KeyCode::None || !input.GetKey(bind.key)) return false;
    return bind.modifierKey == engine::KeyCode::None || input.GetKey(bind.modifierKey);
}

// Returns a reference to the manager's live data, so a changed binding counts at the next call;
// the defaults serve while no manager exists.
const Keybindings& Bindings() {
    static const Keybindings defaults;
    if (const KeybindingsManager* manager = KeybindingsManager::Instance()) return manager->data;
    return defaults;
}

}  // namespace

// Distance per second: base 2, speed statistic 1.5 and scale 2 give 6. Without a constructor the
// statistic counts as 1. FollowTarget derives its stopping distance from this too.
float CreatureMover::MoveSpeed() const {
    const CreatureConstructor* constructor = constructor_.Get();
    const float speed = constructor ? constructor->Statistics().Speed() : 1.0f;
    return baseMovementSpeed * speed * GetTransform()->LocalScale().x;
}

// Asked in both stages: Update stops reading input, and FixedUpdate asks for a zero move, so a
// direction left from an earlier frame is not walked behind a menu or dialog.
bool CreatureMover::CanMove() const {
    engine::Runtime& runtime = GetRuntime();
    if (runtime.Get<CinematicsSeam>().playing) return false;
    if (runtime.Get<CameraOrbitSeam>().freeLookActive) return false;
    if (!runtime.Get<EditorSeam>().IsPlayMode()) return false;
    if (ModalDialogs::Of(runtime).AnyOpen()) return false;
    const MenusSeam& menus = runtime.Get<MenusSeam>();
    return !menus.pauseMenuOpen && !menus.chatMenuOpen;
}

void CreatureMover::Awake() {
    constructor_ = GetComponent<CreatureConstructor>();
    grounded_ = GetComponent<CreatureGrounded>();
    collider_ = GetComponent<engine::CapsuleCollider>();
    networkTransform_ = GetComponent<engine::NetworkTransform>();
    rigidbody_ = GetComponent<engine::Rigidbody>();
}

void CreatureMover::OnEnable() {
    ResetMotion();
    // Counted here rather than in each physics step, because the count may need a database lookup
    // for each part; ApplyAirDrag uses the stored number.
    wingCount_ = CountWings();
    if (const CreatureConstructor* constructor = constructor_.Get()) {
        for (const auto& bone : constructor->Bones()) {
            const engine::Transform* t = bone.Get();
            if (!t) continue;
            // Kinematic bones follow their transforms instead of forces, so they do not pull
            // against the main body that the mover drives.
            if (auto* body = t->GetGameObject()->GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
        }
    }
    if (engine::Rigidbody* body = rigidbody_.Get()) {
        body->SetConstraints(body->Constraints() | engine::kFreezeRotation);
    }
    engine::Runtime& runtime = GetRuntime();
    runtime.Get<DivingSeam>().SetBuoyancyEnabled(
        *GetGameObject(), runtime.Get<AbilitiesSeam>().Has(*GetGameObject(), AbilitiesSeam::kSwim));
}

void CreatureMover::OnDisable() {
    SetMarkerShown(false);
    // The marker is instantiated as an object of its own, so it has to be destroyed explicitly
    // here.
    if (engine::GameObject* marker = marker_.Get()) engine::Destroy(marker);
    marker_.Reset();
    markerAnimator_.Reset();
    engine::Runtime& runtime = GetRuntime();
    runtime.Get<DivingSeam>().SetBuoyancyEnabled(*GetGameObject(), false);
    // A teleport's clipping pause must not outlive the mover.
    if (clippingBackAt_) {
        runtime.Get<CameraOrbitSeam>().SetHandleClipping(true);
        clippingBackAt_.reset();
    }
}

// A creature without a network object, or one not spawned yet, counts as local, so movement works
// offline. Once spawned, only its owner steers it.
bool CreatureMover::IsLocallyControlled() const {
    const auto* object = GetComponent<engine::NetworkObject>();
    return !object || !object->IsSpawned() || object->IsOwner();
}

bool CreatureMover::IsRiding() const { return GetRuntime().Get<RidingSeam>().IsRiding(*GetGameObject()); }

Vec3 CreatureMover::Up() const { return GetTransform()->Up(); }

// Prefers the body's position: with interpolation on, the transform can lie between two physics
// steps, which would distort the distances measured from it.
Vec3 CreatureMover::Position() const {
    if (const engine::Rigidbody* body = rigidbody_.Get()) return body->Position();
    return GetTransform()->Position();
}

void CreatureMover::Update() {
    engine::Runtime& runtime = GetRuntime();
    // Comes before the control checks, so clipping returns even while a menu is open or another
    // player owns the creature. Unscaled time keeps a slowed or stopped game clock from stretching
    // the pause.
    if (clippingBackAt_ && runtime.GetTime().UnscaledTime() >= *clippingBackAt_) {
        runtime.Get<CameraOrbitSeam>().SetHandleClipping(true);
        clippingBackAt_.reset();
    }
    if (!IsLocallyControlled() || !CanMove()) return;
    // Cleared before the handlers run, so a handler that finds nothing to do leaves the creature
    // standing.
    shouldMove_ = shouldTurn_ = false;
    moveDirection_ = Vec3(0.0f);
    ChooseMode();
    switch (inputMode_) {
        case InputMode::Keyboard:
            HandleKeyboard();
            break;
        case InputMode::Joystick:
            HandleJoystick();
            break;
        case InputMode::Pointer:
            HandlePointer();
            break;
        case InputMode::Touch:
            HandleTouch();
            break;
        case InputMode::None:
            break;
    }
}

// On handheld devices the stick wins over a tap; elsewhere the walk keys win over the pointer. It
// must run before the handlers, since a press is reported as down for one frame and HandleTouch
// needs to see it in that same frame.
void CreatureMover::ChooseMode() {
    engine::Runtime& runtime = GetRuntime();
    const engine::Input& input = engine::Input::Of(runtime);
    std::optional<InputMode> chosen;
    if (SystemUtility::IsDeviceType(runtime, engine::DeviceType::Handheld)) {
        if (runtime.Get<OnScreenStick>().pressed) {
            chosen = InputMode::Joystick;
        } else if (input.GetMouseButtonDown(kPrimaryButton)) {
            chosen = InputMode::Touch;
        }
    } else {
        const Keybindings& keys = Bindings();
        if (Held(input, keys.walkForwards) || Held(input, keys.walkBackwards) || Held(input, keys.walkLeft) ||
            Held(input, keys.walkRight)) {
            chosen = InputMode::Keyboard;
        } else if (input.GetMouseButton(kRightButton) &&
                   !runtime.Get<InteractorSeam>().interactionInProgress) {
            chosen = InputMode::Pointer;
        }
    }
    // Without new input the last mode stays. HandleTouch depends on this to see the release of a
    // tap, and both target modes to keep walking afterwards.
    if (!chosen) return;
    inputMode_ = *chosen;
    RidingSeam& riding = runtime.Get<RidingSeam>();
    if (!riding.IsRiding(*GetGameObject())) {
        dismountRequested_ = false;
    } else if ((inputMode_ == InputMode::Keyboard || inputMode_ == InputMode::Joystick) &&
               !dismountRequested_) {
        // The flag limits a held key to one dismount request rather than one per frame. It clears
        // when input arrives while the creature is no longer riding. Pointer and touch input leave
        // the ride alone.
        dismountRequested_ = true;
        riding.Dismount(*GetGameObject());
    }
}

// Without an active camera the previous axes stay in use. On land they are flattened against the
// creature's up, so looking down does not steer into the ground; while diving the pitch is kept,
// so the creature can head up or down.
void CreatureMover::RefreshAxes() {
    engine::Runtime& runtime = GetRuntime();
    const engine::Camera* camera = runtime.Get<CameraOrbitSeam>().ActiveCamera(runtime);
    if (!camera) return;
    Vec3 forward = camera->GetTransform()->Forward();
    Vec3 right = camera->GetTransform()->Right();
    if (!runtime.Get<DivingSeam>().IsDiving(*GetGameObject())) {
        const Vec3 up = Up();
        forward = ProjectOnPlane(forward, up);
        right = ProjectOnPlane(right, up);
    }
    cameraForward_ = forward;
    cameraRight_ = right;
}

void CreatureMover::SteerAlongAxes(float vertical, float horizontal) {
    // Normalising makes a diagonal no faster than a single key: 1 and 1 give a direction of length
    // 1, not about 1.41. Opposite or absent input gives zero.
    moveDirection_ = NormalisedOrZero(cameraForward_ * vertical + cameraRight_ * horizontal, 1e-5f);
    // Pulls the target to the creature itself, so an earlier pointer or tap target is not resumed
    // after steering by hand.
    targetPosition_ = Position();
    SetMarkerShown(false);
}

void CreatureMover::HandleKeyboard() {
    const engine::Input& input = engine::Input::Of(GetRuntime());
    const Keybindings& keys = Bindings();
    // While the free-look key is held the axes stay frozen, so the camera can swing round without
    // bending the walk.
    if (!Held(input, keys.freeLook)) RefreshAxes();
    // With opposite keys held together, forwards wins over backwards and right over left.
    const float v = Held(input, keys.walkForwards) ? 1.0f : (Held(input, keys.walkBackwards) ? -1.0f : 0.0f);
    const float h = Held(input, keys.walkRight) ? 1.0f : (Held(input, keys.walkLeft) ? -1.0f : 0.0f);
    SteerAlongAxes(v, h);
    shouldTurn_ = true;
    // The stop key blocks just the move; the turn flag stays set, so the creature can turn on the
    // spot.
    shouldMove_ = !Held(input, keys.stopMove);
}

void CreatureMover::HandleJoystick() {
    RefreshAxes();
    const OnScreenStick& stick = GetRuntime().Get<OnScreenStick>();
    // Each axis snaps to -1, 0 or 1, giving eight directions at full speed: with a threshold of
    // 0.3, a stick at 0.2 and 0.9 steers as 0 and 1. The negated comparison also sends NaN to 0.
    const auto axis = [&](float value) {
        if (!(std::abs(value) > joystickThreshold)) return 0.0f;
        return value > 0.0f ? 1.0f : -1.0f;
    };
    SteerAlongAxes(axis(stick.vertical), axis(stick.horizontal));
    shouldMove_ = shouldTurn_ = true;
}

// While the right button is held, the ground under the pointer becomes the target and the marker
// is dragged along. After release the marker hides, yet FollowTarget still runs each frame until
// the creature arrives.
void CreatureMover::HandlePointer() {
    engine::Runtime& runtime = GetRuntime();
    const engine::Input& input = engine::Input::Of(runtime);
    const InteractorSeam& interactor = runtime.Get<InteractorSeam>();
    const bool held = input.GetMouseButton(kRightButton);
    const bool active = interactor.IsActive(*GetGameObject());
    if (!interactor.interactionInProgress && held) {
        if (const engine::Camera* camera = runtime.Get<CameraOrbitSeam>().ActiveCamera(runtime)) {
            engine::QueryFilter filter;
            filter.layerMask = GroundLayerMask(runtime);
            const auto hit = engine::PhysicsWorld::Of(runtime).Raycast(
                camera->ScreenPointToRay(input.MousePosition()), engine::PhysicsWorld::kInfinity, filter);
            if (hit) {
                const Quat rotation = engine::LookRotation(hit->normal, Up());
                // A fresh press replaces the marker, and further frames move it. The second test
                // covers a press that began off the ground and reaches it later, when no marker
                // exists yet.
                if (input.GetMouseButtonDown(kRightButton) || !marker_) {
                    PlaceNewMarker(hit->point, rotation);
                } else {
                    marker_->GetTransform()->SetPositionAndRotation(hit->point, rotation);
                }
                if (active) targetPosition_ = hit->point;
            }
        }
    }
    if (active) FollowTarget();
    SetMarkerShown(!interactor.interactionInProgress && held);
}

// A tap is handled in two halves: the press stores a pending ground point, and the release turns
// it into the target if the finger has hardly moved. This keeps a drag, such as one that turns the
// camera, from sending the creature off.
void CreatureMover::HandleTouch() {
    engine::Runtime& runtime = GetRuntime();
    const engine::Input& input = engine::Input::Of(runtime);
    const InteractorSeam& interactor = runtime.Get<InteractorSeam>();
    const Vec2 point = input.MousePosition();
    if (input.GetMouseButtonDown(kPrimaryButton) && !IsOverInterface(point) &&
        !interactor.interactionInProgress) {
        if (const engine::Camera* camera = runtime.Get<CameraOrbitSeam>().ActiveCamera(runtime)) {
            const int ground = GroundLayer(runtime);
            engine::QueryFilter filter;
            // The interaction layers are included so that an object in front of the ground takes
            // the hit; the layer test below then rejects it as a walking target.
            filter.layerMask = (1u << ground) | interactionLayers;
            filter.triggers = engine::QueryTriggerInteraction::Ignore;
            const auto hit = engine::PhysicsWorld::Of(runtime).Raycast(
                camera->ScreenPointToRay(point), engine::PhysicsWorld::kInfinity, filter);
            if (hit && hit->collider && hit->collider->GetGameObject()->Layer() == ground) {
                touchStartPosition_ = point;
                pendingTargetPosition_ = hit->point;
                pendingTargetRotation_ = engine::LookRotation(hit->normal, Up());
            }
        }
    }
    if (input.GetMouseButtonUp(kPrimaryButton) && !IsOverInterface(point) &&
        !interactor.interactionInProgress) {
        // In screen units: with a threshold of 10, a press at (100, 100) released at (106, 108) is
        // exactly 10 away and still counts.
        if (glm::distance(point, touchStartPosition_) <= touchThreshold && pendingTargetPosition_ &&
            pendingTargetRotation_) {
            PlaceNewMarker(*pendingTargetPosition_, *pendingTargetRotation_);
            SetMarkerShown(true);
            if (interactor.IsActive(*GetGameObject())) targetPosition_ = *pendingTargetPosition_;
        }
        // Cleared after a drag as well as a tap, so a stored point serves one release at most.
        pendingTargetPosition_.reset();
        pendingTargetRotation_.reset();
    }
    FollowTarget();
}

// Height is ignored by projecting onto the creature's plane. Walking stops within the distance
// covered in one smoothing time: speed 3 and moveSmoothTime 0.1 stop it 0.3 short, leaving room
// for the smoothed motion to run out. For an inactive creature the flags stay cleared, as Update
// left them.
void CreatureMover::FollowTarget() {
    if (!GetRuntime().Get<InteractorSeam>().IsActive(*GetGameObject())) return;
    const Vec3 d = ProjectOnPlane(targetPosition_ - Position(), Up());
    moveDirection_ = NormalisedOrZero(d, 0.0f);
    shouldMove_ = shouldTurn_ = glm::length(d) > MoveSpeed() * moveSmoothTime;
}

// Without an event system no point counts as over the interface.
bool CreatureMover::IsOverInterface(const Vec2& screenPoint) const {
    engine::EventSystem* system = engine::EventSystem::Current(GetRuntime());
    return system && !system->RaycastUi(screenPoint).empty();
}

void CreatureMover::FixedUpdate() {
    // Other players' creatures and riding ones get no move, turn or drag from here.
    if (!IsLocallyControlled() || IsRiding()) return;
    const Vec3 up = Up();
    const Vec3 d = ProjectOnPlane(moveDirection_, up);
    // Skips headings shorter than 1e-5 in the plane, such as none at all or straight up in a dive,
    // where an angle would be meaningless.
    if (glm::dot(d, d) >= 1e-10f) {
        const float angle = SignedAngle(GetTransform()->Forward(), d, up);
        if (shouldTurn_ && !isTurningLocked) RequestTurn(angle);
        // The creature turns first and walks once it roughly faces its heading: with angleToMove
        // 45, a target 90 degrees to the side is turned to on the spot.
        shouldMove_ = shouldMove_ && std::abs(angle) < angleToMove;
    }
    if (shouldMove_ && CanMove() && !isMovementLocked) {
        RequestMove(moveDirection_);
    } else {
        // A zero move is still requested, so that Move can smooth the displacement down to a halt
        // instead of cutting it off.
        RequestMove(Vec3(0.0f));
    }
    ApplyAirDrag();
}

// With requestToMove set, the mover only raises the event, and a listener has to call Move for
// anything to happen.
void CreatureMover::RequestMove(const Vec3& direction) {
    if (requestToMove) {
        MoveRequested.Invoke(direction);
    } else {
        Move(direction);
    }
}

// Takes the same switch as RequestMove; the angle is the whole signed angle left to the heading,
// not the share for one step.
void CreatureMover::RequestTurn(float angle) {
    if (requestToMove) {
        TurnRequested.Invoke(angle);
    } else {
        Turn(angle);
    }
}

int CreatureMover::CountWings() const {
    CreatureConstructor* constructor = constructor_.Get();
    if (!constructor) return 0;
    int wings = 0;
    for (const auto& part : constructor->BodyPartConstructors()) {
        const BodyPartConstructor* p = part.Get();
        if (!p) continue;
        std::shared_ptr<BodyPart> item = p->bodyPart;
        // A part that carries no item of its own is looked up by the ID in its record. If that
        // finds nothing, the cast of a null pointer yields null and the part is not counted.
        if (const AttachedBodyPart* record = p->Record(); !item && record)
            item = DatabaseManager::Of(GetRuntime())
                       .GetDatabaseEntry<BodyPart>(item_databases::kBodyParts, record->bodyPartID);
        if (dynamic_cast<const Wing*>(item.get())) ++wings;
    }
    return wings;
}

// Leaves the drag alone under water and for creatures without wings, so whatever else sets it
// there keeps control. A winged creature without a grounded check counts as airborne.
void CreatureMover::ApplyAirDrag() {
    engine::Rigidbody* body = rigidbody_.Get();
    if (!body || GetRuntime().Get<DivingSeam>().IsUnderwater(*GetGameObject())) return;
    if (wingCount_ == 0) return;
    const CreatureGrounded* grounded = grounded_.Get();
    body->SetDrag(grounded && grounded->IsGrounded() ? 0.0f : airDrag);
}

void CreatureMover::Move(const Vec3& direction) {
    engine::Rigidbody* body = rigidbody_.Get();
    if (!body) return;
    const float speed = MoveSpeed();
    const Vec3 position = body->Position();
    // Compares squared lengths, so no root is needed: with tolerance 0.5, a requested 0.1 that
    // came out as 0.02 gives 0.0004 against 0.0025 and counts as blocked. The flag skips this
    // after a reset, when the last position means nothing.
    if (hasLastPosition_) {
        const Vec3 actual = position - lastPosition_;
        // Pushing against an obstacle: continue from what really happened, so the smoothing does
        // not build up speed against it.
        if (glm::dot(actual, actual) <
            blockedMoveTolerance * blockedMoveTolerance * glm::dot(displacement_, displacement_)) {
            displacement_ = actual;
        }
    }
    const engine::Time& time = GetRuntime().GetTime();
    // The distance for one physics step: speed 3 at a step of 0.02 gives 0.06.
    const Vec3 wanted = direction * speed * time.FixedDeltaTime();
    constexpr float kNoLimit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // Each axis is smoothed on its own, and velocity is the smoothing's memory between steps,
        // so it must persist along with displacement_.
        displacement_[axis] = engine::SmoothDamp(displacement_[axis], wanted[axis], velocity[axis],
                                                 moveSmoothTime, kNoLimit, time.DeltaTime());
    }
    // Both values feed the next step, so a single NaN would stay in the motion for good unless
    // both are cleared.
    if (!FiniteUtility::IsFinite(displacement_)) {
        displacement_ = Vec3(0.0f);
        velocity = Vec3(0.0f);
    }
    // Stores the position before the move, so the next call can measure what this one really
    // achieved.
    lastPosition_ = position;
    hasLastPosition_ = true;
    body->MovePosition(position + displacement_);

    // Adds up the intended path and reports once per whole unit, carrying the rest: 0.97 plus 0.06
    // counts one and keeps 0.03.
    distanceAccumulator_ += glm::length(displacement_);
    if (distanceAccumulator_ >= 1.0f) {
        if (auto* stats = SingletonInstance<StatsManager>(GetRuntime()))
            stats->Add(Statistic::DistanceTravelled);
        distanceAccumulator_ -= 1.0f;
    }
}

// The step is proportional to the angle left, so the turn eases out as the creature lines up. An
// angle that is not finite is dropped before it can spoil the body's rotation.
void CreatureMover::Turn(float angle) {
    engine::Rigidbody* body = rigidbody_.Get();
    if (!body || !std::isfinite(angle)) return;
    const float yaw =
        angle * baseTurnSpeed * std::numbers::pi_v<float> / 180.0f * GetRuntime().GetTime().FixedDeltaTime();
    // Multiplying on the right turns about the body's own up axis, which also holds when the
    // creature is tilted.
    body->MoveRotation(body->Rotation() * glm::angleAxis(glm::radians(yaw), engine::axis::Up));
}

// Keeps the current rotation, plays the sound and leaves the camera unaligned.
void CreatureMover::Teleport(const Vec3& position) {
    Teleport(position, GetTransform()->Rotation(), true, false);
}

void CreatureMover::Teleport(const Vec3& position, const Quat& rotation, bool playSound, bool align) {
    if (!FiniteUtility::IsFinite(position) || !FiniteUtility::IsFinite(rotation)) {
        engine::Log::Warning("Refused to teleport '{}' to a pose that is not finite",
                             GetGameObject()->Name());
        return;
    }
    // Rounding or scaling in the caller's quaternion is removed here, so the body and the network
    // transform receive the same unit rotation.
    const Quat unit = glm::normalize(rotation);
    ResetMotion();
    // Must follow ResetMotion, which sets the target to the position being left; otherwise a
    // creature in pointer or touch mode would walk back there.
    targetPosition_ = position;
    const Vec3 scale = GetTransform()->LocalScale();
    if (engine::Rigidbody* body = rigidbody_.Get()) PhysicsUtility::TeleportBody(*body, position, unit);
    if (engine::NetworkTransform* network = networkTransform_.Get()) {
        // The network transform is told about the jump as well as the body. The plain transform is
        // written only when the creature has neither.
        network->Teleport(position, unit, scale);
    } else if (!rigidbody_) {
        GetTransform()->SetPositionAndRotation(position, unit);
    }

    engine::Runtime& runtime = GetRuntime();
    CameraOrbitSeam& orbit = runtime.Get<CameraOrbitSeam>();
    orbit.SetHandleClipping(false);
    // Update switches clipping back on at this time. Another teleport within the pause moves the
    // deadline on.
    clippingBackAt_ = runtime.GetTime().UnscaledTime() + kClippingPause;
    if (playSound) runtime.Get<EditorSeam>().PlayOnce(teleportFX);
    if (align) {
        // A missing or non-finite view offset skips just the snap; the orbit is reset either way,
        // and after the snap.
        if (orbit.viewOffsetPosition && orbit.viewOffsetRotation &&
            FiniteUtility::IsFinite(*orbit.viewOffsetPosition) &&
            FiniteUtility::IsFinite(*orbit.viewOffsetRotation)) {
            orbit.SnapPivot(*orbit.viewOffsetPosition, *orbit.viewOffsetRotation);
        }
        orbit.Reset();
    }
}

// Makes the current position the target and forgets the last step, so Move does not compare
// positions across a jump. A kinematic body is skipped because it is not driven by velocity.
void CreatureMover::ResetMotion() {
    targetPosition_ = Position();
    hasLastPosition_ = false;
    displacement_ = Vec3(0.0f);
    if (engine::Rigidbody* body = rigidbody_.Get(); body && !body->IsKinematic())
        body->SetVelocity(Vec3(0.0f));
}

engine::Transform* CreatureMover::TargetMarker() const {
    engine::GameObject* marker = marker_.Get();
    return marker ? marker->GetTransform() : nullptr;
}

// Does nothing without a marker or an animator, so callers need not check for either.
void CreatureMover::SetMarkerShown(bool shown) {
    if (engine::Animator* animator = markerAnimator_.Get()) animator->SetBool(kMarkerShowParameter, shown);
}

void CreatureMover::PlaceNewMarker(const Vec3& position, const Quat& rotation) {
    // Each new target replaces the marker of the last one instead of leaving it behind.
    if (engine::GameObject* previous = marker_.Get()) engine::Destroy(previous);
    // Cleared before the prefab test, so without a prefab no reference to the destroyed marker is
    // left.
    marker_.Reset();
    markerAnimator_.Reset();
    if (!targetPrefab) return;
    engine::GameObject* marker = engine::Instantiate(*targetPrefab, GetRuntime(), position, rotation);
    marker_ = marker;
    // The animator may sit on a child of the prefab. The caller shows the marker afterwards; the
    // default template starts with the show parameter off.
    markerAnimator_ = marker->GetComponentInChildren<engine::Animator>();
}

}  // namespace vexmold
