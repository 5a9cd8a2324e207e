// What the event system hands to handlers: the pointer's state for pointer events, and the
// event system itself for selection events. Object references read as empty once destroyed.
#pragma once

#include <vector>

#include "engine/math/math.h"
#include "engine/scene/object.h"

namespace engine {

class BaseRaycaster;
class CameraProjection;
class EventSystem;
class GameObject;

// One hit of a pointer ray.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<BaseRaycaster> module;
    float distance = 0.0f;
    // Draw order within its canvas (higher is on top); 0 for 3-D hits.
    int depth = 0;
    int sortingOrder = 0;
    // Hit on an interface element (not a 3-D collider).
    bool isUi = false;
    // On a screen overlay canvas.
    bool overlay = false;
    Vec3 worldPosition{0.0f};
    Vec3 worldNormal{0.0f};
    Vec2 screenPosition{0.0f};
    // The raycaster's place among the enabled ones (later ones draw above earlier ones).
    int moduleIndex = 0;

    bool IsValid() const { return static_cast<bool>(gameObject) && static_cast<bool>(module); }
};

// The pointer ids of the mouse buttons; touches use their finger ids.
inline constexpr int kMouseLeftId = -1;
inline constexpr int kMouseRightId = -2;
inline constexpr int kMouseMiddleId = -3;

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* system) : eventSystem(system) {}
    virtual ~BaseEventData() = default;

    EventSystem* eventSystem;
    // A handler marks the event used so that later ones may skip it.
    bool used = false;
    void Use() { used = true; }
};

class PointerEventData final : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    explicit PointerEventData(EventSystem* system) : BaseEventData(system) {}

    int pointerId = kMouseLeftId;
    InputButton button = InputButton::Left;
    Vec2 position{0.0f};
    Vec2 delta{0.0f};
    Vec2 pressPosition{0.0f};
    Vec2 scrollDelta{0.0f};
    double clickTime = 0.0;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    // The object the pointer is over (it got the enter event), and every object it entered.
    Ref<GameObject> pointerEnter;
    std::vector<Ref<GameObject>> hovered;
    // The handler that took the press, the object that was hit, the one that will be clicked.
    Ref<GameObject> pointerPress;
    Ref<GameObject> lastPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerClick;
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    // The camera of the raycaster that found the current hit or the press (null for overlays).
    CameraProjection* EnterEventCamera() const;
    CameraProjection* PressEventCamera() const;
    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
    bool IsScrolling() const { return scrollDelta.x != 0.0f || scrollDelta.y != 0.0f; }
};

}  // namespace engine
