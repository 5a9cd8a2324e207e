// The base of components that draw something: an enabled flag and an array of material slots.
// While enabled on an active object a renderer is on the render system's list of what to draw.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace engine {

class Renderer : public Component {
public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
        materials_ = std::move(materials);
    }
    // The first slot, or null.
    std::shared_ptr<Material> SharedMaterial() const {
        return materials_.empty() ? nullptr : materials_.front();
    }
    // Replaces the first slot (making one when there is none).
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // The slots as this renderer's own instances: on first access each shared material is replaced
    // by an instance of it, so changes affect this renderer only.
    const std::vector<std::shared_ptr<Material>>& Materials();
    std::shared_ptr<Material> GetMaterial();

    // The box of what is drawn, in this object's local space.
    virtual Bounds LocalBounds() const = 0;
    // LocalBounds turned into a world-space box that holds it.
    Bounds WorldBounds() const;

protected:
    void EngineActivate() override;
    void EngineDeactivate() override;
    void EngineDestroy() override;

private:
    friend class RenderSystem;
    bool IsOwnInstance(const Material* material) const;
    // Puts it on the render system's list or takes it off, as enabled and active say.
    void UpdateRegistration();

    bool enabled_ = true;
    bool active_ = false;  // its object is active in the hierarchy
    std::uint64_t renderTicket_ = 0;  // non-zero while on the render system's list
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<std::weak_ptr<Material>> ownInstances_;
};

}  // namespace engine
