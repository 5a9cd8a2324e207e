/*
 * Turns the pointer position into a ray through the camera on the same object and appends a result
 * for each collider hit to the caller's list. A missing or disabled camera, or a pointer outside
 * its pixel rectangle, leaves the list untouched.
 */
#include "engine/ui/physics_raycaster.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/view/camera_projection.h"

namespace engine {

CameraProjection* PhysicsRaycaster::EventCamera() const { return GetComponent<CameraProjection>(); }

void PhysicsRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    CameraProjection* camera = GetComponent<CameraProjection>();
    if (!camera || !camera->IsActiveAndEnabled()) return;
    const Vec4 pixels = camera->PixelRect();
    const Vec2& p = eventData.position;
    if (p.x < pixels.x || p.y < pixels.y || p.x > pixels.x + pixels.z || p.y > pixels.y + pixels.w) return;
    const Ray ray = camera->ScreenPointToRay(eventData.position);
    QueryFilter filter;
    // A layer must be set in both masks: culling 0110 and event 0011 leave 0010, so only that one
    // layer can be hit.
    filter.layerMask = camera->CullingMask() & eventMask_;
    const float length = camera->FarClipPlane() - camera->NearClipPlane();
    for (const RaycastHit& hit : PhysicsWorld::Of(GetRuntime()).RaycastAll(ray, length, filter)) {
        if (!hit.collider) continue;
        RaycastResult result;
        result.gameObject = hit.collider->GetGameObject();
        result.module = this;
        result.distance = hit.distance;
        result.worldPosition = hit.point;
        result.worldNormal = hit.normal;
        result.screenPosition = eventData.position;
        results.push_back(result);
    }
}

}  // namespace engine
