/*
 * Finds the canvas a graphic belongs to and decides whether a screen point may hit it, both by
 * walking up the transform parents; it also makes sure the object has a RectTransform.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) GetGameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const {
    for (Transform* t = GetTransform(); t; t = t->Parent()) {
        for (Canvas* canvas : t->GetGameObject()->GetComponents<Canvas>()) {
            if (canvas->IsActiveAndEnabled()) return canvas;
        }
    }
    return nullptr;
}

// One refusal from an enabled filter on the graphic or a parent is enough to reject the point.
bool Graphic::PassesRaycastFilters(const Vec2& screenPoint, const CameraProjection* eventCamera) const {
    for (Transform* t = GetTransform(); t; t = t->Parent()) {
        GameObject* go = t->GetGameObject();
        for (IRaycastFilter* filter : go->GetComponents<IRaycastFilter>()) {
            const auto* behaviour = dynamic_cast<const Behaviour*>(filter);
            if (behaviour && !behaviour->IsActiveAndEnabled()) continue;
            if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        }
        // Filters on the canvas object itself have been asked by now. A disabled canvas ends the
        // walk too, unlike in GetCanvas.
        if (go->GetComponent<Canvas>()) break;
    }
    return true;
}

}  // namespace engine
