// Components that decide where an object lives or whether it is active: across scene loads, in
// step with another object, on one kind of device; and one that keeps it under the mouse.
#pragma once

#include "engine/runtime/runtime.h"
#include "engine/scene/behaviour.h"
#include "engine/system/system_info.h"

namespace vexmold {

// When enabled, leaves its parent and survives scene loads.
class PersistAcrossScenes : public engine::Behaviour {
protected:
    void OnEnable() override;
};

// On desktop, follows the mouse after each frame's updates.
class CursorFollower : public engine::Behaviour {
protected:
    void LateUpdate() override;
};

// Keeps its object's active state equal to the target's. It watches from the runtime's frame,
// not from its own updates, so it can bring its object back once the target is active again.
class LinkedObject : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;

    ~LinkedObject() override;
    // Applies the target's state now (the frame does it every update).
    void Follow();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RemoveHook();
    engine::Runtime::HookId hook_ = 0;
    engine::Runtime* runtime_ = nullptr;
};

// At wake, keeps its object active only on builds of `targetPlatform`.
class PlatformSpecificActivator : public engine::Behaviour {
public:
    engine::DeviceType targetPlatform = engine::DeviceType::Desktop;

protected:
    void Awake() override;
};

}  // namespace vexmold
