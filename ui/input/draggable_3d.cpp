/*
 * Turns the pointer into a world position by way of a stored plane and a stored grab offset. A
 * press passes the interface, camera and plane checks in turn, then records what the later steps
 * need. While it lasts, the fixed step moves the object and raises the begin and drag events, and
 * the frame update raises the hold event and notices the release. Changes to the alignment or
 * direction fields have no effect until UpdatePlane runs again, by a call or on a press with
 * updatePlaneOnPress set.
 */
#include "ui/input/draggable_3d.h"

#include <algorithm>
#include <cmath>

#include "core/system/system_utility.h"
#include "core/utility/camera_utility.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_system.h"

namespace vexmold {

namespace {
// `v` shortened to at most `length` (an infinite length leaves it alone).
engine::Vec3 ClampLength(const engine::Vec3& v, float length) {
    const float current = glm::length(v);
    // The negated comparison also returns v when the limit is NaN, and the second test avoids a
    // division by zero when the limit is negative. With a limit of 2, (3, 4, 0) has length 5 and
    // is scaled by 0.4 to (1.2, 1.6, 0).
    if (!(current > length) || current <= 0.0f) return v;
    return v * (length / current);
}
}  // namespace

void Draggable3D::Awake() { UpdatePlane(); }

engine::Vec3 Draggable3D::Origin() const {
    if (const engine::Transform* target = maxDistanceFromTarget.Get()) return target->Position();
    return origin_;
}

void Draggable3D::UpdatePlane() {
    engine::Vec3 normal = localDirection;
    switch (mousePlaneAlignment) {
        case MousePlaneAlignment::ToLocalDirection:
            normal = GetTransform()->TransformDirection(localDirection);
            break;
        case MousePlaneAlignment::ToWorldDirection:
            normal = world ? world->TransformDirection(worldDirection) : worldDirection;
            break;
        case MousePlaneAlignment::WithCamera:
            if (engine::Camera* camera = CameraUtility::FindMainCamera(GetRuntime()))
                normal = camera->GetTransform()->Forward();
            break;
    }
    // A zero direction cannot be normalised, so the previous normal stays in use.
    if (glm::length(normal) > 0.0f) planeNormal_ = glm::normalize(normal);
    planePoint_ = GetTransform()->Position();
}

engine::Vec2 Draggable3D::PointerPosition() const {
    engine::Vec2 pointer = engine::Input::Of(GetRuntime()).MousePosition();
    if (SystemUtility::IsDeviceType(GetRuntime(), engine::DeviceType::Handheld))
        pointer.y += mobileTouchOffset;
    return pointer;
}

std::optional<engine::Vec3> Draggable3D::PlaneHit(const engine::Camera& camera,
                                                  const engine::Vec2& screen) const {
    const engine::Ray ray = camera.ScreenPointToRay(screen);
    const float denominator = glm::dot(planeNormal_, ray.direction);
    // A ray parallel to the plane has no single meeting point, and the division below would be by
    // almost nothing.
    if (engine::Approximately(denominator, 0.0f)) return std::nullopt;
    // For the plane z = 0 with normal +z, a ray from z = -10 along +z gives 10 / 1 = 10.
    const float distance = glm::dot(planePoint_ - ray.origin, planeNormal_) / denominator;
    // A negative distance means the plane lies behind the ray's start. The negated comparison
    // refuses NaN as well.
    if (!(distance >= 0.0f) || !std::isfinite(distance)) return std::nullopt;
    return ray.GetPoint(distance);
}

void Draggable3D::OnPointerDown(engine::PointerEventData& eventData) {
    if (static_cast<int>(eventData.button) != mouseButton) return;
    Press();
}

void Draggable3D::Press() {
    engine::EventSystem* system = engine::EventSystem::Current(GetRuntime());
    if (system && system->IsPointerOverUi()) return;
    engine::Camera* camera = CameraUtility::FindMainCamera(GetRuntime());
    if (!camera) return;
    if (updatePlaneOnPress) UpdatePlane();
    pressPointer_ = engine::Input::Of(GetRuntime()).MousePosition();
    const auto hit = PlaneHit(*camera, pressPointer_);
    if (!hit) return;
    pressPosition_ = origin_ = GetTransform()->Position();
    // Kept in the object's local space, because FixedUpdate subtracts it from a local point.
    grabOffset_ = useOffsetPosition ? GetTransform()->InverseTransformPoint(*hit) : engine::Vec3(0.0f);
    onPress.Invoke();
    pressed_ = true;
}

void Draggable3D::FixedUpdate() {
    if (!pressed_ || !draggable) return;
    engine::Camera* camera = CameraUtility::FindMainCamera(GetRuntime());
    if (!camera) return;
    const engine::Vec2 pointer = PointerPosition();
    std::optional<engine::Vec3> point;
    if (engine::Collider* collider = customCollider.Get()) {
        const auto hits = engine::PhysicsWorld::Of(GetRuntime())
                              .RaycastAll(camera->ScreenPointToRay(pointer), kCustomColliderDistance);
        // The whole list is searched, so the custom collider counts even when another one lies in
        // front of it.
        for (const engine::RaycastHit& hit : hits) {
            if (hit.collider == collider) {
                point = hit.point;
                break;
            }
        }
    } else {
        point = PlaneHit(*camera, pointer);
    }
    if (!point) return;

    engine::Transform* transform = GetTransform();
    // In local space the object itself is at 0, so zeroing a disabled axis means no movement along
    // it. For an unrotated, unscaled object at x = 5 grabbed at local x 0.3, a hit at x = 7.3
    // gives 2.3 - 0.3 = 2, and so a target of 7.
    engine::Vec3 local = transform->InverseTransformPoint(*point) - grabOffset_;
    if (!localMovement.x) local.x = 0.0f;
    if (!localMovement.y) local.y = 0.0f;
    if (!localMovement.z) local.z = 0.0f;
    targetPosition_ = Bound(transform->TransformPoint(local));
    if (controlDrag) transform->SetPosition(targetPosition_);

    // The threshold gates the events, not the movement above. The step that passes it raises
    // onBeginDrag alone; onDrag starts with the next step.
    if (dragging_) {
        onDrag.Invoke();
    } else if (glm::length(pointer - pressPointer_) > dragThreshold) {
        onBeginDrag.Invoke();
        dragging_ = true;
    }
}

void Draggable3D::Update() {
    if (!pressed_) return;
    // The release is polled from the input, so it counts wherever the pointer is by then.
    if (engine::Input::Of(GetRuntime()).GetMouseButtonUp(mouseButton)) {
        // The reset comes first so that listeners find the object already back, and the flags are
        // cleared last, so IsDragging still holds during onEndDrag.
        if (resetOnRelease) GetTransform()->SetPosition(pressPosition_);
        if (dragging_) onEndDrag.Invoke();
        onRelease.Invoke();
        pressed_ = false;
        dragging_ = false;
        return;
    }
    onHold.Invoke();
}

engine::Vec3 Draggable3D::Bound(const engine::Vec3& p) const {
    const engine::Transform* space = world.Get();
    if (!space || !isBounded) return p;
    const engine::Vec3 origin = Origin();
    // maxDistance is measured in world units and the shape in the local units of the world
    // transform. The shape is applied last, so it wins where the two disagree.
    engine::Vec3 local = space->InverseTransformPoint(origin + ClampLength(p - origin, maxDistance));
    const engine::Vec3& o = boundsOffset;
    switch (boundsShape) {
        case BoundsShape::Cylinder: {
            // The offset marks the bottom of the cylinder, not its middle. cylinderHeight must not
            // be negative, since std::clamp needs its low end no higher than its high end.
            local.y = std::clamp(local.y, o.y, o.y + cylinderHeight);
            const engine::Vec3 flat =
                ClampLength(engine::Vec3(local.x - o.x, 0.0f, local.z - o.z), cylinderRadius);
            local.x = o.x + flat.x;
            local.z = o.z + flat.z;
            break;
        }
        case BoundsShape::Sphere:
            local = o + ClampLength(local - o, sphereRadius);
            break;
        case BoundsShape::Box:
            local = glm::clamp(local, o - boxSize * 0.5f, o + boxSize * 0.5f);
            break;
    }
    return space->TransformPoint(local);
}

void Draggable3D::ClearListeners() {
    onPress.RemoveAllListeners();
    onRelease.RemoveAllListeners();
    onDrag.RemoveAllListeners();
    onBeginDrag.RemoveAllListeners();
    onEndDrag.RemoveAllListeners();
}

}  // namespace vexmold
