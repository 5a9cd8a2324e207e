/*
 * Registers canvases with the runtime's UiSystem while they are enabled, fits overlays to the
 * screen and orders the roots for drawing. Root status is worked out from the parents at each call
 * rather than stored, so enabling or disabling a canvas changes it for the canvases below.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/view/camera_projection.h"
#include "engine/view/screen.h"

namespace engine {

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) GetGameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    UiSystem::Of(GetRuntime()).AddCanvas(this);
    if (renderMode_ == CanvasRenderMode::ScreenSpaceOverlay && IsRootCanvas()) FitToScreen();
}

void Canvas::OnDisable() { UiSystem::Of(GetRuntime()).RemoveCanvas(this); }

// The comparison is false for NaN as well, so NaN, zero and negative factors all become 1e-4 and
// FitToScreen can divide by the result.
void Canvas::SetScaleFactor(float factor) { scaleFactor_ = factor > 1e-4f ? factor : 1e-4f; }

CameraProjection* Canvas::WorldCamera() const { return worldCamera_.Get(); }
void Canvas::SetWorldCamera(CameraProjection* camera) { worldCamera_.Reset(camera); }

CameraProjection* Canvas::EventCamera() const {
    if (renderMode_ == CanvasRenderMode::ScreenSpaceOverlay) return nullptr;
    if (CameraProjection* camera = worldCamera_.Get()) return camera;
    return CameraProjection::Main(GetRuntime());
}

RectTransform* Canvas::GetRectTransform() const { return GetComponent<RectTransform>(); }

bool Canvas::IsRootCanvas() const {
    for (Transform* t = GetTransform()->Parent(); t; t = t->Parent()) {
        for (Canvas* canvas : t->GetGameObject()->GetComponents<Canvas>()) {
            // A disabled canvas above does not count, so a nested canvas acts as a root while its
            // parents are off.
            if (canvas->IsActiveAndEnabled()) return false;
        }
    }
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (Transform* t = GetTransform()->Parent(); t; t = t->Parent()) {
        for (Canvas* canvas : t->GetGameObject()->GetComponents<Canvas>()) {
            // The climb goes on after a hit, so the last one found, the top-most, wins.
            if (canvas->IsActiveAndEnabled()) root = canvas;
        }
    }
    return root;
}

void Canvas::FitToScreen() {
    if (renderMode_ != CanvasRenderMode::ScreenSpaceOverlay) return;
    RectTransform* rect = GetRectTransform();
    if (!rect) return;
    const Screen& screen = Screen::Of(GetRuntime());
    const Vec2 pixels(static_cast<float>(screen.Width()), static_cast<float>(screen.Height()));
    Transform* transform = GetTransform();
    transform->SetLocalRotation(QuatIdentity());
    transform->SetLocalScale(Vec3(scaleFactor_, scaleFactor_, 1.0f));
    rect->SetPivot(Vec2(0.5f));
    rect->SetAnchors(Vec2(0.5f), Vec2(0.5f));
    // At 1920 by 1080 pixels and a factor of 2 this gives 960 by 540 units, which the local scale
    // of 2 brings back to the full screen.
    rect->SetSizeDelta(pixels / scaleFactor_);
    // With the pivot in the middle, half the screen size puts the lower left corner at the world
    // origin.
    transform->SetPosition(Vec3(pixels * 0.5f, 0.0f));
}

std::vector<Canvas*> Canvas::RootCanvases(Runtime& runtime) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : UiSystem::Of(runtime).Canvases()) {
        if (canvas->IsRootCanvas()) roots.push_back(canvas);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        const bool aOverlay = a->RenderMode() == CanvasRenderMode::ScreenSpaceOverlay;
        const bool bOverlay = b->RenderMode() == CanvasRenderMode::ScreenSpaceOverlay;
        if (aOverlay != bOverlay) return aOverlay;
        // Two world-space canvases compare as equal, so the stable sort keeps them in registration
        // order.
        return aOverlay && a->SortingOrder() < b->SortingOrder();
    });
    return roots;
}

}  // namespace engine
