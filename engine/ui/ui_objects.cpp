/*
 * Creates the game objects that code-built interface trees are made of and hands back the
 * component the caller is likely to configure next. The overloads differ in where the object goes,
 * under a parent or at the root of a host, and then share the same finishing steps: layer and
 * rectangle first, then stretching or canvas components. The shorthands that take no host look up
 * the current one and forward to the overloads that do.
 */
#include "engine/ui/ui_objects.h"

#include <cstdlib>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/raycaster.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

RectTransform* MakeUiObject(GameObject* go) {
    go->SetLayer(LayerTable::kUI);
    return go->AddComponent<RectTransform>();
}

RectTransform* Stretch(RectTransform* rect) {
    // With the anchors on the parent's opposite corners, the size delta is a difference from the
    // parent's size, so zero makes the two rectangles equal.
    rect->SetAnchors(Vec2(0.0f), Vec2(1.0f));
    rect->SetSizeDelta(Vec2(0.0f));
    rect->SetAnchoredPosition(Vec2(0.0f));
    return rect;
}

// Aborts instead of returning null, so callers use the reference unchecked; `name` serves the
// error message alone.
SceneHost& CurrentHost(const std::string& name) {
    SceneHost* host = SceneHost::CurrentOrNull();
    if (!host) {
        Log::Error("No runtime is current to make '{}' in", name);
        std::abort();
    }
    return *host;
}

}  // namespace

RectTransform* CreateUiObject(std::string name, Transform* parent) {
    return MakeUiObject(GameObject::Create(std::move(name), parent));
}

RectTransform* CreateUiObject(SceneHost& host, std::string name) {
    return MakeUiObject(GameObject::Create(host, std::move(name)));
}

RectTransform* CreateStretchedUiObject(std::string name, Transform* parent) {
    return Stretch(CreateUiObject(std::move(name), parent));
}

RectTransform* CreateStretchedUiObject(SceneHost& host, std::string name) {
    return Stretch(CreateUiObject(host, std::move(name)));
}

Canvas* CreateOverlayCanvas(SceneHost& host, std::string name, int sortingOrder) {
    RectTransform* rect = CreateUiObject(host, std::move(name));
    auto* canvas = rect->GetGameObject()->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    rect->GetGameObject()->AddComponent<GraphicRaycaster>();
    canvas->FitToScreen();
    return canvas;
}

EventSystem* CreateEventSystem(SceneHost& host) {
    return GameObject::Create(host, "EventSystem")->AddComponent<EventSystem>();
}

Canvas* CreateOverlayCanvas(std::string name, int sortingOrder) {
    // Looked up in its own statement because the next one moves `name`: within a single call the
    // argument order is unspecified, and the error could print an emptied string.
    SceneHost& host = CurrentHost(name);
    return CreateOverlayCanvas(host, std::move(name), sortingOrder);
}

EventSystem* CreateEventSystem() { return CreateEventSystem(CurrentHost("EventSystem")); }

Vec2 ScreenCenter(const RectTransform& rect) {
    // Corners 0 and 2 lie on a diagonal, so their midpoint is the centre: (300, 290) and (500,
    // 310) give (400, 300).
    const auto corners = rect.GetWorldCorners();
    return Vec2((corners[0] + corners[2]) * 0.5f);
}

}  // namespace engine
