/*
 * Casts a ray from a screen point onto an element's plane and converts the hit to the element's
 * local space or tests it against its rectangle. The three screen-point functions build on each
 * other, so a failed intersection passes up as an empty result and finally as false. Without a
 * camera, screen and world x and y are taken as the same.
 */
#include "engine/ui/rect_transform_utility.h"

#include <cmath>

#include "engine/math/ray.h"
#include "engine/ui/rect_transform.h"
#include "engine/view/camera_projection.h"

namespace engine {

std::optional<Vec3> RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                             const Vec2& screenPoint,
                                                                             const CameraProjection* camera) {
    const Ray ray =
        camera ? camera->ScreenPointToRay(screenPoint) : Ray(Vec3(screenPoint, -1.0e6f), axis::Forward);
    const Transform* transform = rect.GetTransform();
    const Vec3 normal = transform->Forward();
    const float denominator = glm::dot(ray.direction, normal);
    // A ray nearly parallel to the plane has no usable intersection, and dividing by so small a
    // number would give a huge distance.
    if (std::abs(denominator) < 1e-6f) return std::nullopt;
    // The pivot lies on the plane, so the Transform's position serves as its known point. A start
    // 15 units away along the normal, met head-on, gives 15 / 1 = 15.
    const float distance = glm::dot(transform->Position() - ray.origin, normal) / denominator;
    if (!std::isfinite(distance)) return std::nullopt;
    return ray.GetPoint(distance);
}

std::optional<Vec2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                             const Vec2& screenPoint,
                                                                             const CameraProjection* camera) {
    const auto world = ScreenPointToWorldPointInRectangle(rect, screenPoint, camera);
    if (!world) return std::nullopt;
    return Vec2(rect.GetTransform()->InverseTransformPoint(*world));
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vec2& screenPoint,
                                                        const CameraProjection* camera) {
    const auto local = ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
    return local && rect.Rect().Contains(*local);
}

Vec2 RectTransformUtility::WorldToScreenPoint(const CameraProjection* camera, const Vec3& worldPoint) {
    if (!camera) return Vec2(worldPoint);
    return Vec2(camera->WorldToScreenPoint(worldPoint));
}

}  // namespace engine
