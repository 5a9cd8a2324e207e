// The standard creature object that the constructor expects: the constructor and a rigid body on
// the root, a "Body" child holding the "Model" (the skinned mesh renderer) and the "Root" of
// the bone objects, so that bones and model move with the body.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "creature/model/creature_quality.h"
#include "engine/render/material.h"
#include "engine/scene/prefab.h"

namespace vexmold {

inline constexpr const char* kCreatureBodyName = "Body";
inline constexpr const char* kCreatureModelName = "Model";
inline constexpr const char* kCreatureRootName = "Root";

struct CreatureTemplateSettings {
    std::string name = "Creature";
    std::shared_ptr<engine::Material> bodyMaterial;
    std::shared_ptr<engine::Material> bodyPartMaterial;
    // None: the default quality.
    std::shared_ptr<const CreatureQuality> quality;
    // Adds further components to the root once it is built (health, movement ...).
    std::function<void(engine::GameObject&)> addComponents;
};

engine::Prefab MakeCreatureTemplate(CreatureTemplateSettings settings = {});

}  // namespace vexmold
