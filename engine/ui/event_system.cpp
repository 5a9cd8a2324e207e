/*
 * Turns the frame's mouse or touch state into calls on handler interfaces. Process chooses touches
 * or the mouse, and each pointer's PointerEventData, kept in pointers_ between frames, is updated,
 * cast through the raycasters and run through the press, move and drag steps. The targets a press
 * stores decide what later frames treat as a drag, a click or a drop. Handlers run in the middle
 * of these steps, so they can see the order in which fields are set and cleared. The selection is
 * kept apart from the pointers.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <tuple>

#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/raycaster.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

GameObject* ParentObject(GameObject* go) {
    Transform* parent = go->GetTransform()->Parent();
    return parent ? parent->GetGameObject() : nullptr;
}

// Walks up from a and, for each ancestor, up from b, so the first match is the deepest object
// holding both. For a panel and its own child that is the panel. Null if either is null or they
// share no root.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (GameObject* x = a; x; x = ParentObject(x)) {
        for (GameObject* y = b; y; y = ParentObject(y)) {
            if (x == y) return x;
        }
    }
    return nullptr;
}

// Top-most first: interface before 3-D; overlays before world-space canvases; higher sorting
// orders first; then later raycasters, nearer hits and later-drawn elements.
bool HitsBefore(const RaycastResult& a, const RaycastResult& b) {
    if (a.isUi != b.isUi) return a.isUi;
    if (!a.isUi) return a.distance < b.distance;
    if (a.overlay != b.overlay) return a.overlay;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // Distance is not compared for overlays. The tie has b on the left, so higher values win:
    // module 1 at depth 0 comes before module 0 at depth 9.
    if (a.overlay) return std::tie(b.moduleIndex, b.depth) < std::tie(a.moduleIndex, a.depth);
    if (a.distance != b.distance) return a.distance < b.distance;
    return std::tie(b.moduleIndex, b.depth) < std::tie(a.moduleIndex, a.depth);
}

}  // namespace

EventSystem* EventSystem::Current(Runtime& runtime) { return UiSystem::Of(runtime).CurrentEventSystem(); }

void EventSystem::OnEnable() { UiSystem::Of(GetRuntime()).AddEventSystem(this); }

void EventSystem::OnDisable() {
    UiSystem::Of(GetRuntime()).RemoveEventSystem(this);
    pointers_.clear();
}

// Creates the pointer on first use. References into a std::map survive later insertions, which
// lets ProcessMouse hold the left pointer while it creates the other two.
PointerEventData& EventSystem::Pointer(int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) {
        it = pointers_.emplace(id, PointerEventData(this)).first;
        it->second.pointerId = id;
    }
    return it->second;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
    const PointerEventData* data = GetPointerData(pointerId);
    return data && data->pointerCurrentRaycast.isUi && data->pointerCurrentRaycast.gameObject;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    int index = 0;
    for (BaseRaycaster* raycaster : UiSystem::Of(GetRuntime()).Raycasters()) {
        const std::size_t first = results.size();
        if (raycaster->IsActiveAndEnabled()) raycaster->Raycast(eventData, results);
        for (std::size_t i = first; i < results.size(); ++i) results[i].moduleIndex = index;
        ++index;
    }
    std::stable_sort(results.begin(), results.end(), HitsBefore);
}

std::vector<RaycastResult> EventSystem::RaycastUi(const Vec2& screenPoint) {
    PointerEventData probe(this);
    probe.position = screenPoint;
    std::vector<RaycastResult> results;
    RaycastAll(probe, results);
    std::erase_if(results, [](const RaycastResult& r) { return !r.isUi; });
    return results;
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    // Select and deselect handlers may call back into this method; without the guard they could
    // recurse or leave selected_ at odds with the events sent.
    if (selecting_) return;
    if (selected == selected_.Get()) return;
    selecting_ = true;
    BaseEventData data(this);
    // Sent while selected_ still names the old object; the select event goes out once it names the
    // new one. Execute does nothing for null.
    ExecuteEvents::Execute<IDeselectHandler>(selected_.Get(),
                                             [&](IDeselectHandler& h) { h.OnDeselect(data); });
    selected_ = selected;
    ExecuteEvents::Execute<ISelectHandler>(selected, [&](ISelectHandler& h) { h.OnSelect(data); });
    selecting_ = false;
}

// Compares the nearest select handler at or above the pressed object with the selection, so
// pressing a child of the selected object keeps it. Pressing something else, or nothing, clears
// the selection but selects nothing new here.
void EventSystem::DeselectIfSelectionChanged(GameObject* current) {
    GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(current);
    if (handler != selected_.Get()) SetSelectedGameObject(nullptr);
}

void EventSystem::Cast(PointerEventData& data) {
    std::vector<RaycastResult> results;
    RaycastAll(data, results);
    data.pointerCurrentRaycast = results.empty() ? RaycastResult{} : results.front();
}

void EventSystem::Process() {
    Input& input = Input::Of(GetRuntime());
    if (input.TouchCount() > 0) {
        ProcessTouches(input);
    } else if (input.MousePresent()) {
        ProcessMouse(input);
    }
    // Read after the pointers are handled, so an object selected by this frame's press gets its
    // first update at once.
    if (GameObject* selected = selected_.Get()) {
        BaseEventData data(this);
        ExecuteEvents::Execute<IUpdateSelectedHandler>(
            selected, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
    }
}

void EventSystem::ProcessMouse(Input& input) {
    PointerEventData& left = Pointer(kMouseLeftId);
    left.button = PointerEventData::InputButton::Left;
    left.position = input.MousePosition();
    left.delta = input.MouseDelta();
    left.scrollDelta = input.MouseScrollDelta();
    Cast(left);
    PointerEventData& right = Pointer(kMouseRightId);
    PointerEventData& middle = Pointer(kMouseMiddleId);
    right.button = PointerEventData::InputButton::Right;
    middle.button = PointerEventData::InputButton::Middle;
    for (PointerEventData* other : {&right, &middle}) {
        other->position = left.position;
        other->delta = left.delta;
        other->scrollDelta = left.scrollDelta;
        other->pointerCurrentRaycast = left.pointerCurrentRaycast;
    }

    // Press comes before move, so a press that lands on a new object sends down before enter.
    // Right and middle skip the move step because the left pointer alone tracks the hover.
    ProcessPress(left, input.GetMouseButtonDown(0), input.GetMouseButtonUp(0));
    ProcessMove(left);
    ProcessDrag(left);
    ProcessPress(right, input.GetMouseButtonDown(1), input.GetMouseButtonUp(1));
    ProcessDrag(right);
    ProcessPress(middle, input.GetMouseButtonDown(2), input.GetMouseButtonUp(2));
    ProcessDrag(middle);

    if (left.IsScrolling()) {
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(left.pointerCurrentRaycast.gameObject.Get(),
                                                        [&](IScrollHandler& h) { h.OnScroll(left); });
    }
}

void EventSystem::ProcessTouches(Input& input) {
    const std::vector<Touch> touches = input.Touches();
    for (const Touch& touch : touches) {
        const bool known = pointers_.contains(touch.fingerId);
        const bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        // A finger first seen when it has already ended began and ended within one frame; treating
        // it as pressed too gives it the full down, up and click.
        const bool pressed = touch.phase == TouchPhase::Began || (!known && ended);
        PointerEventData& data = Pointer(touch.fingerId);
        data.button = PointerEventData::InputButton::Left;
        data.position = touch.position;
        data.delta = pressed ? Vec2(0.0f) : touch.deltaPosition;
        data.scrollDelta = Vec2(0.0f);
        Cast(data);
        // A finger has no hover before it lands, so enter is sent ahead of down, unlike for the
        // mouse.
        if (pressed) HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.Get());
        ProcessPress(data, pressed, ended);
        if (ended) {
            // The exits need the hovered list, so they go out before the erase. After it, data
            // refers to nothing, hence the continue.
            HandleEnterExit(data, nullptr);
            pointers_.erase(touch.fingerId);
            continue;
        }
        ProcessMove(data);
        ProcessDrag(data);
    }
}

void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released) {
    GameObject* current = data.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = Vec2(0.0f);
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // Done before the down event, so an object that selects itself in OnPointerDown is not
        // deselected again.
        DeselectIfSelectionChanged(current);

        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            current, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        GameObject* newClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
        // An object that takes clicks but not downs still counts as pressed, so its repeated
        // clicks are counted.
        if (!newPressed) newPressed = newClick;
        const double now = GetRuntime().GetTime().UnscaledTime();
        // Time runs from the previous press, not the first: presses on one object at 1.0, 1.2 and
        // 1.6 seconds, with none before, give counts 1, 2 and 1, as the last gap is 0.4.
        if (newPressed && newPressed == data.lastPress.Get() && now - data.clickTime < kDoubleClickSeconds) {
            ++data.clickCount;
        } else {
            data.clickCount = 1;
        }
        data.clickTime = now;
        data.pointerPress = newPressed;
        data.lastPress = newPressed;
        data.rawPointerPress = current;
        data.pointerClick = newClick;
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            data.pointerDrag.Get(),
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
    if (released) {
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        current = data.pointerCurrentRaycast.gameObject.Get();
        GameObject* upClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
        GameObject* click = data.pointerClick.Get();
        // Handlers are compared, not the objects hit: pressing a button's label and releasing on
        // its icon is still a click on the button.
        if (click && click == upClick && data.eligibleForClick) {
            ExecuteEvents::Execute<IPointerClickHandler>(
                click, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        } else if (data.pointerDrag && data.dragging) {
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(current, [&](IDropHandler& h) { h.OnDrop(data); });
        }
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
        data.pointerClick = nullptr;
        // dragging and pointerDrag are cleared after this, so both the drop and the end-drag
        // handlers still see the drag.
        if (data.pointerDrag && data.dragging) {
            ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(),
                                                    [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        }
        data.dragging = false;
        data.pointerDrag = nullptr;
        // The buttons of one mouse share its hover, kept by the left button's pointer.
        const bool ownsHover = data.pointerId != kMouseRightId && data.pointerId != kMouseMiddleId;
        // Press runs before move, so the entered object may be out of date here. Going through
        // null exits the whole chain and enters the new one from scratch, shared parents included.
        if (ownsHover && current != data.pointerEnter.Get()) {
            HandleEnterExit(data, nullptr);
            HandleEnterExit(data, current);
        }
    }
}

void EventSystem::ProcessMove(PointerEventData& data) {
    HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag) return;
    if (!data.dragging) {
        const float moved = glm::length(data.position - data.pressPosition);
        // The distance is taken from the press point, so small moves add up over frames. With a
        // threshold of 10, 9 pixels are ignored and 10 begin the drag.
        if (!data.useDragThreshold || moved >= static_cast<float>(pixelDragThreshold_)) {
            ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag.Get(),
                                                      [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            data.dragging = true;
        }
    }
    if (!data.dragging) return;
    // When the drag belongs to another object than the press, such as a list around a pressed row,
    // the pressed object gets its up now and loses its click. Clearing pointerPress keeps the
    // release from sending a second up.
    if (data.pointerPress != data.pointerDrag) {
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

// Exits climb from the old object and enters climb from the new one, both stopping below their
// common ancestor, which stays entered. hovered records what was entered, so exits can still reach
// the parents when the entered object itself is gone.
void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newTarget) {
    if (!newTarget || !data.pointerEnter) {
        // Deepest first: up the entered object's chain, then whatever else is left.
        std::vector<Ref<GameObject>> hovered = std::move(data.hovered);
        data.hovered.clear();
        std::vector<GameObject*> order;
        for (GameObject* t = data.pointerEnter.Get(); t; t = ParentObject(t)) order.push_back(t);
        for (auto it = hovered.rbegin(); it != hovered.rend(); ++it) {
            if (GameObject* h = it->Get(); h && std::find(order.begin(), order.end(), h) == order.end())
                order.push_back(h);
        }
        // Refs rather than raw pointers, since an exit handler may destroy an object later in the
        // list.
        std::vector<Ref<GameObject>> targets;
        for (GameObject* t : order) {
            // The parent chain may have changed since the enter; a parent that was never entered
            // gets no exit.
            const bool wasHovered = std::any_of(hovered.begin(), hovered.end(),
                                                [t](const Ref<GameObject>& h) { return h.Get() == t; });
            if (wasHovered) targets.emplace_back(t);
        }
        for (const Ref<GameObject>& h : targets) {
            ExecuteEvents::Execute<IPointerExitHandler>(
                h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        }
        if (!newTarget) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter.Get() == newTarget) return;
    GameObject* common = CommonRoot(data.pointerEnter.Get(), newTarget);
    for (GameObject* t = data.pointerEnter.Get(); t && t != common; t = ParentObject(t)) {
        ExecuteEvents::Execute<IPointerExitHandler>(t,
                                                    [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        std::erase_if(data.hovered, [t](const Ref<GameObject>& h) { return h.Get() == t || !h; });
    }
    data.pointerEnter = newTarget;
    for (GameObject* t = newTarget; t && t != common; t = ParentObject(t)) {
        ExecuteEvents::Execute<IPointerEnterHandler>(
            t, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
        data.hovered.emplace_back(t);
    }
}

}  // namespace engine
