// On a camera: pointer rays from the camera through the pointer position hit 3-D colliders on
// the layers the camera draws (and the event mask), up to the far plane.
#pragma once

#include <cstdint>

#include "engine/ui/raycaster.h"

namespace engine {

class PhysicsRaycaster final : public BaseRaycaster {
public:
    std::uint32_t EventMask() const { return eventMask_; }
    void SetEventMask(std::uint32_t mask) { eventMask_ = mask; }

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    CameraProjection* EventCamera() const override;

private:
    std::uint32_t eventMask_ = 0xFFFFFFFFu;
};

}  // namespace engine
