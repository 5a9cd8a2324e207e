// The three templates of a body part: what the creature is built from, what animated creatures
// use, and what the editor uses. Each is an engine prefab.
#pragma once

#include <memory>

#include "engine/scene/prefab.h"

namespace vexmold {

enum class TemplateType { Constructible = 0, Animatable = 1, Editable = 2 };

// Which part constructor the constructible template's root carries. Kept beside the prefab so
// that incoming records can be checked against it without building anything.
enum class PartConstructorKind { None = 0, BodyPart = 1, Limb = 2, Extremity = 3 };

struct BodyPartTemplates {
    PartConstructorKind constructorKind = PartConstructorKind::None;
    // The length of a limb template's bone chain; 0 for other kinds.
    int limbBoneCount = 0;

    std::shared_ptr<const engine::Prefab> constructible;
    std::shared_ptr<const engine::Prefab> animatable;
    std::shared_ptr<const engine::Prefab> editable;

    // None for a value outside the three.
    std::shared_ptr<const engine::Prefab> GetTemplate(TemplateType type) const {
        switch (type) {
            case TemplateType::Constructible:
                return constructible;
            case TemplateType::Animatable:
                return animatable;
            case TemplateType::Editable:
                return editable;
        }
        return nullptr;
    }
};

}  // namespace vexmold
