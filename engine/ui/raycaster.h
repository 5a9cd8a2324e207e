// Raycasters find what lies under a pointer for the event system: GraphicRaycaster (on a canvas)
// hits that canvas's graphics, PhysicsRaycaster (on a camera, physics_raycaster.h) hits 3-D
// colliders. Enabled raycasters join the event system's search.
#pragma once

#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/event_data.h"

namespace engine {

class CameraProjection;

class BaseRaycaster : public Behaviour {
public:
    // Appends the hits at the pointer's position, in any order.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    virtual CameraProjection* EventCamera() const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class GraphicRaycaster final : public BaseRaycaster {
public:
    // Graphics seen from behind are not hit.
    bool IgnoreReversedGraphics() const { return ignoreReversed_; }
    void SetIgnoreReversedGraphics(bool ignore) { ignoreReversed_ = ignore; }

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    CameraProjection* EventCamera() const override;

private:
    bool ignoreReversed_ = true;
};

}  // namespace engine
