// The three templates of a body part: what the creature is built from, what animated creatures
// use, and what the editor uses. Each is an engine prefab.
#pragma once

#include <memory>

#include "engine/scene/prefab.h"

namespace vexmold {

enum class TemplateType { Constructible = 0, Animatable = 1, Editable = 2 };

struct BodyPartTemplates {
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
