// The pointer helpers of the scene object and canvas utilities.
#include "core/utility/camera_utility.h"
#include "core/utility/canvas_utility.h"
#include "core/utility/scene_object_utility.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/event_system.h"

namespace vexmold {

bool SceneObjectUtility::IsUnderMouse(const engine::GameObject* object) {
    if (!object) return false;
    engine::Runtime& runtime = object->GetRuntime();
    engine::Camera* camera = CameraUtility::FindMainCamera(runtime);
    if (!camera) return false;
    engine::QueryFilter filter;
    // Colliders on other layers cannot block the ray, but a nearer one on the same layer can.
    // Layer 8 gives the mask 1 << 8 = 256.
    filter.layerMask = 1u << static_cast<unsigned>(object->Layer());
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::Of(runtime).MousePosition());
    const auto hit = engine::PhysicsWorld::Of(runtime).Raycast(ray, engine::PhysicsWorld::kInfinity, filter);
    // The match is exact: a hit on a collider that belongs to a child object counts as a miss.
    return hit && hit->collider && hit->collider->GetGameObject() == object;
}

// Without a current event system there is no UI to hit, so the answer is false.
bool CanvasUtility::IsTouchOverUI(engine::Runtime& runtime) {
    engine::EventSystem* system = engine::EventSystem::Current(runtime);
    if (!system) return false;
    for (const engine::Touch& touch : engine::Input::Of(runtime).Touches()) {
        // Only the frames in which a finger lands or lifts count; one resting on or dragging
        // across the UI does not make this true.
        const bool edge =
            touch.phase == engine::TouchPhase::Began || touch.phase == engine::TouchPhase::Ended;
        if (edge && !system->RaycastUi(touch.position).empty()) return true;
    }
    return false;
}

}  // namespace vexmold
