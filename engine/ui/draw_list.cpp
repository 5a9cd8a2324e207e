#include "engine/ui/draw_list.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
void Collect(Transform* t, const Canvas* canvas, std::vector<UiDrawItem>& items) {
    GameObject* go = t->GetGameObject();
    if (!go->ActiveInHierarchy()) return;
    for (Graphic* graphic : go->GetComponents<Graphic>()) {
        if (!graphic->IsActiveAndEnabled()) continue;
        const RectTransform* rect = graphic->GetRectTransform();
        if (!rect) continue;
        const Color& c = graphic->GetColor();
        const Color& tint = graphic->TintColor();
        const float alpha = CanvasGroup::EffectiveAlpha(*go);
        items.push_back({graphic, canvas, rect->GetWorldCorners(),
                         Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha), alpha});
    }
    for (Transform* child : t->Children()) Collect(child, canvas, items);
}
}  // namespace

std::vector<UiDrawItem> BuildUiDrawList(Runtime& runtime) {
    std::vector<UiDrawItem> items;
    for (Canvas* canvas : Canvas::RootCanvases(runtime)) Collect(canvas->GetTransform(), canvas, items);
    return items;
}

}  // namespace engine
