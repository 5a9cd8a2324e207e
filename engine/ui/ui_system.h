// The interface pass of one runtime. Every frame, after input (EarlyUpdate), it fits overlay
// canvases to the screen, runs the layout controllers (parents before children), and lets the
// current event system route pointer and key input to handlers; after the late updates it lays
// out again, so what the renderer draws matches what the frame's code left.
#pragma once

#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/object.h"

namespace engine {

class BaseRaycaster;
class Behaviour;
class Canvas;
class EventSystem;

// A component that sizes or places rectangles (layout groups, size fitters, safe areas).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void ApplyLayout() = 0;
    // Among controllers at the same depth, lower priorities run first (a fitter sizes its object
    // before a layout group on it places the children).
    virtual int LayoutPriority() const { return 0; }
};

class UiSystem {
public:
    explicit UiSystem(Runtime& runtime);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem& Of(Runtime& runtime) { return runtime.Get<UiSystem>(); }

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    void AddLayout(Behaviour* owner, ILayoutController* controller);
    void RemoveLayout(Behaviour* owner);
    void AddRaycaster(BaseRaycaster* raycaster);
    void RemoveRaycaster(BaseRaycaster* raycaster);
    void AddEventSystem(EventSystem* system);
    void RemoveEventSystem(EventSystem* system);

    // Enabled ones, in the order they were enabled.
    std::vector<Canvas*> Canvases() const;
    std::vector<BaseRaycaster*> Raycasters() const;
    // The first enabled event system, or null.
    EventSystem* CurrentEventSystem() const;

    // Fits the canvases and runs the layout controllers now.
    void UpdateLayout();

private:
    struct LayoutEntry {
        Ref<Behaviour> owner;
        ILayoutController* controller;
    };

    Runtime& runtime_;
    std::vector<Runtime::HookId> hooks_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<LayoutEntry> layouts_;
    std::vector<Ref<BaseRaycaster>> raycasters_;
    std::vector<Ref<EventSystem>> eventSystems_;
};

}  // namespace engine
