// A canvas: the root of an interface tree. A screen overlay canvas covers the screen: its world
// space is screen pixels (origin at the bottom left), its rectangle the screen divided by the
// scale factor. A world-space canvas sits in the scene like any object; pointer rays reach it
// through its camera (the main camera when none is set). Overlay canvases draw above the scene
// in ascending sorting order; within a canvas, later siblings draw above earlier ones.
// An overlay root canvas is fitted to the screen when enabled and in every interface pass; one
// switched to world space afterwards stays where the fitting put it until it is moved.
#pragma once

#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {

class CameraProjection;
class RectTransform;
class Runtime;

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas final : public Behaviour {
public:
    CanvasRenderMode RenderMode() const { return renderMode_; }
    void SetRenderMode(CanvasRenderMode mode) { renderMode_ = mode; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Interface units per screen pixel on an overlay canvas; kept above zero.
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor);
    CameraProjection* WorldCamera() const;
    void SetWorldCamera(CameraProjection* camera);
    // The camera pointer rays come through: none for an overlay, else the world camera or the main one.
    CameraProjection* EventCamera() const;

    RectTransform* GetRectTransform() const;
    bool IsRootCanvas() const;
    // The top-most enabled canvas at or above this one.
    Canvas* RootCanvas();

    // Fits an overlay root canvas to the screen; the interface pass does it every frame.
    void FitToScreen();

    // Enabled root canvases, overlays first by ascending sorting order, then world-space ones,
    // each group in the order they were enabled.
    static std::vector<Canvas*> RootCanvases(Runtime& runtime);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1.0f;
    Ref<CameraProjection> worldCamera_;
};

}  // namespace engine
