/*
 * Keeps one runtime's lists of canvases, raycasters, event systems and layout controllers, and
 * registers two frame hooks that work through them. The early hook lays out before the event
 * system processes input, so pointer hits meet current rectangles; the late hook only lays out.
 * Objects are held through Ref and filtered when read, so the lists may contain destroyed or
 * disabled entries between calls.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/raycaster.h"

namespace engine {

namespace {
// After input (-200), posted completions and timers; before the start pass and updates.
constexpr int kEventOrder = 50;
// After every late update and the hooks of that phase that come before it.
constexpr int kLateLayoutOrder = 1000;

// Counts ancestors: 0 for a root, 2 for a root's grandchild.
int Depth(const Behaviour* behaviour) {
    int depth = 0;
    for (const Transform* t = behaviour->GetTransform()->Parent(); t; t = t->Parent()) ++depth;
    return depth;
}

template <class T>
std::vector<T*> Alive(const std::vector<Ref<T>>& refs) {
    std::vector<T*> alive;
    for (const Ref<T>& ref : refs) {
        // Keeps the order of registration, which decides which event system counts as the current
        // one.
        if (T* item = ref.Get(); item && item->IsActiveAndEnabled()) alive.push_back(item);
    }
    return alive;
}

template <class T>
void AddOnce(std::vector<Ref<T>>& refs, T* item) {
    // Adding is also the moment when refs to destroyed objects are swept out. An item already
    // listed keeps its earlier place.
    std::erase_if(refs, [](const Ref<T>& r) { return !r; });
    if (std::none_of(refs.begin(), refs.end(), [item](const Ref<T>& r) { return r.Get() == item; }))
        refs.emplace_back(item);
}

template <class T>
void RemoveFrom(std::vector<Ref<T>>& refs, T* item) {
    std::erase_if(refs, [item](const Ref<T>& r) { return !r || r.Get() == item; });
}
}  // namespace

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime) {
    hooks_.push_back(runtime.AddFrameHook(
        FramePhase::EarlyUpdate,
        [this] {
            UpdateLayout();
            if (EventSystem* system = CurrentEventSystem()) system->Process();
        },
        kEventOrder));
    hooks_.push_back(runtime.AddFrameHook(
        FramePhase::LateUpdate, [this] { UpdateLayout(); }, kLateLayoutOrder));
}

UiSystem::~UiSystem() {
    // The hooks capture `this`, so they must not outlive this object, and the runtime must still
    // be usable here.
    for (Runtime::HookId hook : hooks_) runtime_.RemoveFrameHook(hook);
}

void UiSystem::AddCanvas(Canvas* canvas) { AddOnce(canvases_, canvas); }
void UiSystem::RemoveCanvas(Canvas* canvas) { RemoveFrom(canvases_, canvas); }
void UiSystem::AddRaycaster(BaseRaycaster* raycaster) { AddOnce(raycasters_, raycaster); }
void UiSystem::RemoveRaycaster(BaseRaycaster* raycaster) { RemoveFrom(raycasters_, raycaster); }
void UiSystem::AddEventSystem(EventSystem* system) { AddOnce(eventSystems_, system); }
void UiSystem::RemoveEventSystem(EventSystem* system) { RemoveFrom(eventSystems_, system); }

void UiSystem::AddLayout(Behaviour* owner, ILayoutController* controller) {
    // Adding an owner again replaces its entry and moves it to the end, so an owner has at most
    // one controller.
    RemoveLayout(owner);
    layouts_.push_back({Ref<Behaviour>(owner), controller});
}

void UiSystem::RemoveLayout(Behaviour* owner) {
    std::erase_if(layouts_, [owner](const LayoutEntry& e) { return !e.owner || e.owner.Get() == owner; });
}

std::vector<Canvas*> UiSystem::Canvases() const { return Alive(canvases_); }
std::vector<BaseRaycaster*> UiSystem::Raycasters() const { return Alive(raycasters_); }

EventSystem* UiSystem::CurrentEventSystem() const {
    const auto alive = Alive(eventSystems_);
    return alive.empty() ? nullptr : alive.front();
}

void UiSystem::UpdateLayout() {
    for (Canvas* canvas : Canvases()) {
        // A nested canvas is skipped, as its rectangle belongs to the layout of its parents.
        if (canvas->RenderMode() == CanvasRenderMode::ScreenSpaceOverlay && canvas->IsRootCanvas())
            canvas->FitToScreen();
    }
    struct Pending {
        Ref<Behaviour> owner;
        ILayoutController* controller;
        int depth;
        int priority;
    };
    // The work is copied out of layouts_ first, so a controller that adds or removes layouts while
    // it runs does not invalidate the loop. One added during the pass waits for the next pass.
    std::vector<Pending> pending;
    for (const LayoutEntry& entry : layouts_) {
        Behaviour* owner = entry.owner.Get();
        if (!owner || !owner->IsActiveAndEnabled()) continue;
        pending.push_back({entry.owner, entry.controller, Depth(owner), entry.controller->LayoutPriority()});
    }
    // Depth outranks priority: depth 1 with priority 5 runs before depth 2 with priority 0. Full
    // ties keep their registration order, which is why the sort is stable.
    std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.priority < b.priority;
    });
    for (const Pending& p : pending) {
        // Checked again because a controller that ran earlier in this pass may have destroyed or
        // disabled this owner. The raw controller pointer is used only after its owner proves to
        // be alive.
        if (Behaviour* owner = p.owner.Get(); owner && owner->IsActiveAndEnabled())
            p.controller->ApplyLayout();
    }
}

}  // namespace engine
