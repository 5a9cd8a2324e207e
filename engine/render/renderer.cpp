/*
 * Keeps a renderer on the render system's list while it is both enabled and active, by sending
 * each change of either flag through UpdateRegistration. It also makes private material copies on
 * demand and derives the world box from LocalBounds.
 */
#include "engine/render/renderer.h"

#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/transform.h"

namespace engine {

void Renderer::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    UpdateRegistration();
}

void Renderer::EngineActivate() {
    active_ = true;
    UpdateRegistration();
}

void Renderer::EngineDeactivate() {
    active_ = false;
    UpdateRegistration();
}

void Renderer::EngineDestroy() {
    active_ = false;
    UpdateRegistration();
}

void Renderer::UpdateRegistration() {
    const bool on = active_ && enabled_;
    // The ticket tells whether it is listed now, so a call that changes nothing ends here, such as
    // EngineDestroy after EngineDeactivate.
    if (on == (renderTicket_ != 0)) return;
    if (on) {
        RenderSystem::Of(GetRuntime()).AddRenderer(*this);
    } else if (auto* system = GetRuntime().Find<RenderSystem>()) {
        system->RemoveRenderer(*this);
    } else {
        // There is no list to leave, but a ticket left non-zero would make the next activation
        // return early.
        renderTicket_ = 0;
    }
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
    } else {
        materials_.front() = std::move(material);
    }
}

bool Renderer::IsOwnInstance(const Material* material) const {
    for (const auto& weak : ownInstances_) {
        // An expired entry locks to null and would match a null argument, so Materials() tests for
        // null first.
        if (weak.lock().get() == material) return true;
    }
    return false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::Materials() {
    for (auto& slot : materials_) {
        if (!slot || IsOwnInstance(slot.get())) continue;
        slot = Material::Instantiate(*slot);
        ownInstances_.push_back(slot);
    }
    return materials_;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    const auto& materials = Materials();
    return materials.empty() ? nullptr : materials.front();
}

Bounds Renderer::WorldBounds() const {
    const Bounds local = LocalBounds();
    const Mat4 toWorld = GetTransform()->LocalToWorldMatrix();
    const Vec3 lo = local.Min();
    const Vec3 hi = local.Max();
    Bounds world;
    // Bits 0, 1 and 2 choose the high side in x, y and z: corner 5 is hi.x, lo.y, hi.z. Rotation
    // can make any corner the outermost, so all eight are needed.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
        const Vec3 w = Vec3(toWorld * Vec4(p, 1.0f));
        if (corner == 0) {
            world = Bounds(w, Vec3(0.0f));
        } else {
            world.Encapsulate(w);
        }
    }
    return world;
}

}  // namespace engine
