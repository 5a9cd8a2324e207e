// Conversions between screen points and points of an element's rectangle. `camera` is the one
// the element is seen through: null for screen overlay canvases, whose world space is the screen.
#pragma once

#include <optional>

#include "engine/math/math.h"

namespace engine {

class CameraProjection;
class RectTransform;

class RectTransformUtility {
public:
    // The point of the element's plane under the screen point, in world space; none when the
    // ray misses the plane.
    static std::optional<Vec3> ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                  const Vec2& screenPoint,
                                                                  const CameraProjection* camera);
    // The same point in the element's local space (relative to its pivot).
    static std::optional<Vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                  const Vec2& screenPoint,
                                                                  const CameraProjection* camera);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vec2& screenPoint,
                                             const CameraProjection* camera);
    // Where a world point shows on the screen.
    static Vec2 WorldToScreenPoint(const CameraProjection* camera, const Vec3& worldPoint);
};

}  // namespace engine
