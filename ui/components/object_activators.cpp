/*
 * Moves objects or switches them on and off from lifecycle calls, except that LinkedObject works
 * through a frame hook, added at wake and removed on destruction.
 */
#include "ui/components/object_activators.h"

#include "engine/input/input.h"
#include "engine/scene/transform.h"

namespace vexmold {

void PersistAcrossScenes::OnEnable() {
    GetTransform()->SetParent(nullptr, true);
    engine::DontDestroyOnLoad(GetGameObject());
}

void CursorFollower::LateUpdate() {
    if (GetRuntime().Get<engine::SystemInfo>().GetDeviceType() != engine::DeviceType::Desktop) return;
    const engine::Vec2 mouse = engine::Input::Of(GetRuntime()).MousePosition();
    // The object keeps its own z; only x and y come from the mouse.
    GetTransform()->SetPosition({mouse.x, mouse.y, GetTransform()->Position().z});
}

void LinkedObject::Awake() {
    runtime_ = &GetRuntime();
    // The hook captures a checked reference instead of a bare pointer, so a call after the object
    // is gone does nothing.
    engine::Ref<LinkedObject> self(this);
    hook_ = runtime_->AddFrameHook(engine::FramePhase::Update, [self] {
        if (self) self->Follow();
    });
}

void LinkedObject::Follow() {
    if (!Enabled()) return;
    engine::GameObject* other = target.Get();
    if (!other) return;
    if (GetGameObject()->ActiveSelf() != other->ActiveSelf()) GetGameObject()->SetActive(other->ActiveSelf());
}

// Called from both OnDestroy and the destructor; clearing the id makes the second call do nothing.
void LinkedObject::RemoveHook() {
    if (runtime_ && hook_ != 0) runtime_->RemoveFrameHook(hook_);
    hook_ = 0;
}

void LinkedObject::OnDestroy() { RemoveHook(); }
LinkedObject::~LinkedObject() { RemoveHook(); }

void PlatformSpecificActivator::Awake() {
    const bool match = GetRuntime().Get<engine::SystemInfo>().GetDeviceType() == targetPlatform;
    GetGameObject()->SetActive(match);
}

}  // namespace vexmold
