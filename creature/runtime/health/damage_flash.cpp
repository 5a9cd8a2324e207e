/*
 * Swaps the materials of the renderers at and below the object for one material and later puts the
 * saved ones back. Flash saves and swaps, Run waits, and Restore undoes, called by Run or by
 * OnDisable, whichever comes first.
 */
#include "creature/runtime/health/damage_flash.h"

#include "engine/render/renderer.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/scene/game_object.h"

namespace vexmold {

void DamageFlash::Flash(const std::shared_ptr<engine::Material>& material, float seconds) {
    if (flashing_ || !material || !IsActiveAndEnabled()) return;
    for (engine::Renderer* renderer : GetGameObject()->GetComponentsInChildren<engine::Renderer>()) {
        saved_.push_back({renderer, renderer->SharedMaterials()});
        // A renderer with two slots gets the material twice; one with none still gets it once.
        const std::size_t count = std::max<std::size_t>(1, renderer->SharedMaterials().size());
        renderer->SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>>(count, material));
    }
    flashing_ = true;
    engine::StartRoutine(engine::Ref<engine::Behaviour>(this), Run(seconds));
}

engine::Routine DamageFlash::Run(float seconds) {
    co_await engine::WaitSeconds{seconds};
    Restore();
}

void DamageFlash::Restore() {
    for (Saved& saved : saved_) {
        // The renderer may have been destroyed during the flash.
        if (engine::Renderer* renderer = saved.renderer.Get())
            renderer->SetSharedMaterials(std::move(saved.materials));
    }
    saved_.clear();
    flashing_ = false;
}

}  // namespace vexmold
