// Drags a 3-D object with a pointer button: pressing it (or Press from code) grabs it on a plane
// through it; every physics step the pointer's ray through the main camera meets the plane (or a
// custom collider) and the object follows, on the enabled local axes only, kept within its
// bounds. Releasing the button lets go.
#pragma once

#include <limits>
#include <optional>

#include "engine/event/event.h"
#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/transform.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class Camera;
class Collider;
}  // namespace engine

namespace vexmold {

class Draggable3D : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    enum class MousePlaneAlignment { ToLocalDirection = 0, ToWorldDirection = 1, WithCamera = 2 };
    enum class BoundsShape { Box = 0, Sphere = 1, Cylinder = 2 };
    struct EnabledAxes {
        bool x = true;
        bool y = true;
        bool z = true;
    };
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // How far a custom collider is looked for along the pointer's ray.
    static constexpr float kCustomColliderDistance = 100.0f;

    int mouseButton = 0;
    MousePlaneAlignment mousePlaneAlignment = MousePlaneAlignment::ToLocalDirection;
    engine::Vec3 localDirection{1.0f, 0.0f, 0.0f};
    engine::Vec3 worldDirection{1.0f, 0.0f, 0.0f};
    float smoothing = 0.0f;
    float maxDistance = kInfinity;
    // When set, the centre for maxDistance; else where the object was pressed.
    engine::Ref<engine::Transform> maxDistanceFromTarget;
    EnabledAxes localMovement;
    bool isBounded = true;
    BoundsShape boundsShape = BoundsShape::Cylinder;
    engine::Vec3 boxSize{kInfinity};
    float sphereRadius = kInfinity;
    float cylinderRadius = kInfinity;
    float cylinderHeight = kInfinity;
    engine::Vec3 boundsOffset{0.0f};
    // The transform whose local space the bounds are in; without one nothing is bounded.
    engine::Ref<engine::Transform> world;
    bool controlDrag = true;
    bool draggable = true;
    bool resetOnRelease = false;
    bool useOffsetPosition = true;
    bool updatePlaneOnPress = false;
    float dragThreshold = 0.0f;
    engine::Ref<engine::Collider> customCollider;
    // On a handheld device the finger hides the object: the pointer is taken this far above it.
    float mobileTouchOffset = 0.0f;

    engine::Event<> onPress;
    engine::Event<> onHold;
    engine::Event<> onRelease;
    engine::Event<> onDrag;
    engine::Event<> onBeginDrag;
    engine::Event<> onEndDrag;

    bool IsPressed() const { return pressed_; }
    bool IsDragging() const { return dragging_; }
    engine::Vec3 TargetPosition() const { return targetPosition_; }
    engine::Vec3 Origin() const;
    engine::Vec3 PlaneNormal() const { return planeNormal_; }

    void UpdatePlane();
    // Grabs the object at the pointer, as a press of the button does.
    void Press();
    // `p` kept within the bounds (see the fields), in world space.
    engine::Vec3 Bound(const engine::Vec3& p) const;
    // Removes the press, release, drag, begin-drag and end-drag listeners.
    void ClearListeners();

    void OnPointerDown(engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    engine::Vec2 PointerPosition() const;
    std::optional<engine::Vec3> PlaneHit(const engine::Camera& camera, const engine::Vec2& screen) const;

    bool pressed_ = false;
    bool dragging_ = false;
    engine::Vec3 targetPosition_{0.0f};
    engine::Vec3 origin_{0.0f};
    engine::Vec3 pressPosition_{0.0f};
    engine::Vec2 pressPointer_{0.0f};
    engine::Vec3 grabOffset_{0.0f};
    engine::Vec3 planeNormal_{1.0f, 0.0f, 0.0f};
    engine::Vec3 planePoint_{0.0f};
};

}  // namespace vexmold
