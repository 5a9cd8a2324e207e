#include "engine/ui/ui_objects.h"

#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/raycaster.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* CreateUiObject(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->SetLayer(LayerTable::kUI);
    return go->AddComponent<RectTransform>();
}

RectTransform* CreateStretchedUiObject(std::string name, Transform* parent) {
    RectTransform* rect = CreateUiObject(std::move(name), parent);
    rect->SetAnchors(Vec2(0.0f), Vec2(1.0f));
    rect->SetSizeDelta(Vec2(0.0f));
    rect->SetAnchoredPosition(Vec2(0.0f));
    return rect;
}

Canvas* CreateOverlayCanvas(std::string name, int sortingOrder) {
    RectTransform* rect = CreateUiObject(std::move(name), nullptr);
    auto* canvas = rect->GetGameObject()->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    rect->GetGameObject()->AddComponent<GraphicRaycaster>();
    canvas->FitToScreen();
    return canvas;
}

EventSystem* CreateEventSystem() { return GameObject::Create("EventSystem")->AddComponent<EventSystem>(); }

Vec2 ScreenCenter(const RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    return Vec2((corners[0] + corners[2]) * 0.5f);
}

}  // namespace engine
