// Routes input to interface elements and scene objects. Every frame (in the interface pass) the
// current event system casts each pointer (the mouse with its three buttons, or each touch by
// finger id) through every enabled raycaster, takes the top-most hit (interface elements first,
// overlays above world-space canvases, then 3-D colliders nearest first) and delivers enter,
// exit, down, up, click, begin-drag, drag, end-drag, drop and scroll events to its handlers.
// It also keeps the selected object, which gets select and deselect events and, every frame,
// the update-selected event through which keyboard input reaches it.
//
// A drag begins once the pointer has moved at least PixelDragThreshold from where it was
// pressed; a press and release on the same handler is a click, also after a drag of that same
// handler (a drag that leaves the press to another handler cancels the click).
#pragma once

#include <map>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/event_data.h"

namespace engine {

class Input;
class Runtime;

class EventSystem final : public Behaviour {
public:
    // The event system the runtime uses (the first enabled one still alive), or null.
    static EventSystem* Current(Runtime& runtime);

    static constexpr double kDoubleClickSeconds = 0.3;

    int PixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels < 0 ? 0 : pixels; }

    GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
    // Deselects the old object and selects the new one; ignored while a selection is changing.
    void SetSelectedGameObject(GameObject* selected);
    bool AlreadySelecting() const { return selecting_; }

    // Every hit at the pointer's position, top-most first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
    // Interface hits only, at a screen point.
    std::vector<RaycastResult> RaycastUi(const Vec2& screenPoint);
    // Whether the pointer's current hit is an interface element.
    bool IsPointerOverUi(int pointerId = kMouseLeftId) const;
    // The state of a pointer (a mouse button id or a finger id), or null when it is not tracked.
    const PointerEventData* GetPointerData(int pointerId) const;

    // Routes this frame's input; the interface pass calls it on the current event system.
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PointerEventData& Pointer(int id);
    void Cast(PointerEventData& data);
    void ProcessMouse(Input& input);
    void ProcessTouches(Input& input);
    void ProcessPress(PointerEventData& data, bool pressed, bool released);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, GameObject* newTarget);
    void DeselectIfSelectionChanged(GameObject* current);
    void ReleasePointer(PointerEventData& data);

    int pixelDragThreshold_ = 10;
    Ref<GameObject> selected_;
    bool selecting_ = false;
    std::map<int, PointerEventData> pointers_;
};

}  // namespace engine
