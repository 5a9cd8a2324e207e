// The base of interface elements that draw: a colour, a tint (what a selectable's state
// multiplies in), and whether pointer rays hit it. A graphic needs a RectTransform on its object
// (one is added when it wakes) and draws on the nearest Canvas above it. The renderer reads the
// draw list (draw_list.h); see there for how the widget data turns into pictures.
#pragma once

#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/scene/behaviour.h"

namespace engine {

class CameraProjection;
class Canvas;
class RectTransform;

// A component on a graphic's object (or above it, up to its canvas) that can refuse hits at
// some points, so that they reach what lies below.
class IRaycastFilter {
public:
    virtual ~IRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(const Vec2& screenPoint,
                                        const CameraProjection* eventCamera) const = 0;
};

class Graphic : public Behaviour {
public:
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    // Multiplies the colour when drawn; selectables set it for their states.
    const Color& TintColor() const { return tint_; }
    void SetTintColor(const Color& tint) { tint_ = tint; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    RectTransform* GetRectTransform() const;
    // The nearest canvas at or above this object, or null.
    Canvas* GetCanvas() const;
    // Whether filters on the way up to the canvas accept a hit at `screenPoint`.
    bool PassesRaycastFilters(const Vec2& screenPoint, const CameraProjection* eventCamera) const;

protected:
    void Awake() override;

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace engine
