/*
 * Registers enabled raycasters with the UI system and tests a canvas's graphics against the
 * pointer. The graphic test builds one ray, straight into the screen for overlay canvases or else
 * through the canvas's event camera, and intersects it with the graphics' planes. Results carry
 * draw order and sorting order so that a caller can rank them. Pointer events find their cameras
 * through the raycaster stored in their raycast results.
 */
#include "engine/ui/raycaster.h"

#include <cmath>
#include <limits>

#include "engine/math/ray.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/view/camera_projection.h"

namespace engine {

namespace {

// Far enough back that elements with ordinary negative z still lie ahead of the ray's start and
// pass the distance test.
constexpr float kOverlayRayStart = -1.0e6f;

// Active graphics below `t` in draw order (parents before children, siblings in order).
void CollectGraphics(Transform* t, std::vector<Graphic*>& out) {
    GameObject* go = t->GetGameObject();
    // An inactive object ends the walk for its whole subtree, while a disabled graphic skips only
    // itself.
    if (!go->ActiveInHierarchy()) return;
    for (Graphic* graphic : go->GetComponents<Graphic>()) {
        if (graphic->IsActiveAndEnabled()) out.push_back(graphic);
    }
    for (Transform* child : t->Children()) CollectGraphics(child, out);
}

}  // namespace

void BaseRaycaster::OnEnable() { UiSystem::Of(GetRuntime()).AddRaycaster(this); }
void BaseRaycaster::OnDisable() { UiSystem::Of(GetRuntime()).RemoveRaycaster(this); }

CameraProjection* GraphicRaycaster::EventCamera() const {
    const Canvas* canvas = GetComponent<Canvas>();
    return canvas ? canvas->EventCamera() : nullptr;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->IsActiveAndEnabled()) return;
    const bool overlay = canvas->RenderMode() == CanvasRenderMode::ScreenSpaceOverlay;
    CameraProjection* camera = overlay ? nullptr : canvas->EventCamera();
    Ray ray;
    if (overlay) {
        ray = Ray(Vec3(eventData.position, kOverlayRayStart), axis::Forward);
    } else {
        if (!camera) return;
        const Vec4 pixels = camera->PixelRect();
        const Vec2& p = eventData.position;
        if (p.x < pixels.x || p.y < pixels.y || p.x > pixels.x + pixels.z || p.y > pixels.y + pixels.w)
            return;
        ray = camera->ScreenPointToRay(eventData.position);
    }

    std::vector<Graphic*> graphics;
    CollectGraphics(GetTransform(), graphics);
    for (std::size_t i = 0; i < graphics.size(); ++i) {
        Graphic* graphic = graphics[i];
        if (!graphic->RaycastTarget()) continue;
        RectTransform* rect = graphic->GetRectTransform();
        if (!rect) continue;
        const Transform* transform = graphic->GetTransform();
        const Vec3 normal = transform->Forward();
        const float facing = glm::dot(ray.direction, normal);
        // Facing is positive when the ray runs along the element's forward axis, which counts as
        // seeing its front.
        if (ignoreReversed_ && facing <= 0.0f) continue;
        // A plane seen edge-on would make the division below blow up.
        if (std::abs(facing) < 1e-6f) continue;
        const float distance = glm::dot(transform->Position() - ray.origin, normal) / facing;
        // Written as a negation so that NaN is rejected too, along with planes behind the ray's
        // start.
        if (!(distance >= 0.0f)) continue;
        const Vec3 hit = ray.GetPoint(distance);
        if (!rect->ContainsWorldPoint(hit)) continue;
        if (!CanvasGroup::AllowsRaycasts(*graphic->GetGameObject())) continue;
        if (!graphic->PassesRaycastFilters(eventData.position, camera)) continue;
        RaycastResult result;
        result.gameObject = graphic->GetGameObject();
        result.module = this;
        result.distance = overlay ? 0.0f : distance;
        // The index also counts graphics that are not targets: with three graphics and the middle
        // one skipped, the depths are 0 and 2.
        result.depth = static_cast<int>(i);
        result.sortingOrder = canvas->SortingOrder();
        result.isUi = true;
        result.overlay = overlay;
        result.worldPosition = hit;
        result.worldNormal = -normal;
        result.screenPosition = eventData.position;
        results.push_back(result);
    }
}

}  // namespace engine

namespace engine {

CameraProjection* PointerEventData::EnterEventCamera() const {
    BaseRaycaster* module = pointerCurrentRaycast.module.Get();
    return module ? module->EventCamera() : nullptr;
}

// Reads the press raycast rather than the current one, so the answer does not depend on what the
// pointer is over now.
CameraProjection* PointerEventData::PressEventCamera() const {
    BaseRaycaster* module = pointerPressRaycast.module.Get();
    return module ? module->EventCamera() : nullptr;
}

}  // namespace engine
