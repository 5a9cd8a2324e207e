/*
 * Adds the main camera's transform to the constraint once, preferring the assigned constraint over
 * one on the same object; without constraint or camera, nothing happens.
 */
#include "ui/hints/world_hint.h"

#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"

namespace vexmold {

void WorldHint::Start() {
    engine::LookAtConstraint* constraint = lookAtConstraint.Get();
    if (!constraint) constraint = GetComponent<engine::LookAtConstraint>();
    engine::Camera* camera = engine::Camera::Main(GetRuntime());
    if (!constraint || !camera) return;
    constraint->AddSource({camera->GetTransform(), 1.0f});
}

}  // namespace vexmold
