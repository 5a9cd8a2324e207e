/*
 * Flattens the interface into a list that can be drawn from front to back of the vector without
 * looking at the widgets again. BuildUiDrawList runs Collect on each root canvas, and Collect
 * descends the tree, turning images and texts into items through ImageContent and TextContent.
 * Tints and group alphas are multiplied in on the way.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/view/texture.h"

namespace engine {

namespace {

// Turns the sprite's pixel rectangle into texture fractions: a 64 by 64 sprite at (64, 0) in a 256
// by 128 texture gets uvMin (0.25, 0) and uvMax (0.5, 0.5).
UiImageDraw ImageContent(const Image& image) {
    UiImageDraw draw;
    if (const auto& sprite = image.GetSprite(); sprite && sprite->Texture()) {
        const Texture2D& texture = *sprite->Texture();
        draw.texture = sprite->Texture();
        const Sprite::Rect& r = sprite->TextureRect();
        const Vec2 size(static_cast<float>(texture.Width()), static_cast<float>(texture.Height()));
        draw.uvMin = Vec2(r.x, r.y) / size;
        draw.uvMax = Vec2(r.x + r.width, r.y + r.height) / size;
        // A sprite of zero height keeps the aspect 0, the same as no sprite, which avoids the
        // division.
        if (r.height > 0.0f) draw.spriteAspect = r.width / r.height;
    }
    draw.preserveAspect = image.PreserveAspect();
    // A fill amount stored on an image of another type has no effect, as those show in full.
    draw.fillAmount = image.Type() == ImageType::Filled ? image.FillAmount() : 1.0f;
    draw.fillMethod = image.GetFillMethod();
    draw.fillOrigin = image.FillOrigin();
    draw.fillClockwise = image.FillClockwise();
    return draw;
}

UiTextDraw TextContent(const Text& text, const RectTransform& rect, float groupAlpha) {
    UiTextDraw draw;
    const Color& tint = text.TintColor();
    draw.runs = text.Runs();
    for (TextRun& run : draw.runs) {
        // Works on the copy in the draw data, so the widget's own runs keep their untinted colours
        // and the tint is not applied twice.
        run.color = Color(run.color.r * tint.r, run.color.g * tint.g, run.color.b * tint.b,
                          run.color.a * tint.a * groupAlpha);
    }
    draw.fontSize = text.FontSize();
    draw.alignment = text.Alignment();
    const UiRect local = rect.Rect();
    draw.rectMin = local.Min();
    draw.rectSize = local.Size();
    draw.toWorld = rect.GetTransform()->LocalToWorldMatrix();
    return draw;
}

void Collect(Transform* t, const Canvas& canvas, std::vector<UiDrawItem>& items) {
    GameObject* go = t->GetGameObject();
    // An inactive object hides its whole subtree, so the children are not visited either.
    if (!go->ActiveInHierarchy()) return;
    for (Graphic* graphic : go->GetComponents<Graphic>()) {
        if (!graphic->IsActiveAndEnabled()) continue;
        const RectTransform* rect = graphic->GetRectTransform();
        if (!rect) continue;
        const Color& c = graphic->GetColor();
        const Color& tint = graphic->TintColor();
        const float alpha = CanvasGroup::EffectiveAlpha(*go);
        UiDrawItem item;
        item.color = Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha);
        if (const auto* image = dynamic_cast<const Image*>(graphic)) {
            // Written as a negation so that a NaN alpha is dropped too.
            if (!(item.color.a > 0.0f)) continue;
            item.content = ImageContent(*image);
        } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
            // The graphic's own alpha is not tested here, because the runs carry colours of their
            // own and may still show.
            if (!(alpha > 0.0f) || !(tint.a > 0.0f)) continue;
            item.content = TextContent(*text, *rect, alpha);
        } else {
            continue;
        }
        // Nested canvases do not interrupt the descent, so their graphics take the render mode and
        // id of the root canvas.
        item.overlay = canvas.RenderMode() == CanvasRenderMode::ScreenSpaceOverlay;
        item.layer = go->Layer();
        item.corners = rect->GetWorldCorners();
        item.alpha = alpha;
        item.graphicId = graphic->InstanceId();
        item.canvasId = canvas.InstanceId();
        items.push_back(std::move(item));
    }
    // Children follow their parent's graphics in the list and therefore cover them.
    for (Transform* child : t->Children()) Collect(child, canvas, items);
}

}  // namespace

UiDrawList BuildUiDrawList(Runtime& runtime) {
    UiDrawList list;
    // Asking a runtime without an interface for its canvases would make one.
    const UiSystem* ui = runtime.Find<UiSystem>();
    if (!ui) return list;
    const std::vector<Canvas*> canvases = ui->Canvases();
    // Looks at the registered canvases, nested ones included, and not just at the roots.
    list.hasOverlayCanvas = std::any_of(canvases.begin(), canvases.end(), [](const Canvas* c) {
        return c->RenderMode() == CanvasRenderMode::ScreenSpaceOverlay;
    });
    for (Canvas* canvas : Canvas::RootCanvases(runtime)) Collect(canvas->GetTransform(), *canvas, list.items);
    return list;
}

}  // namespace engine
