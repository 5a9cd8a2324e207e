// A body part item: its templates, default colours, what it adds to a creature's statistics,
// the editor limits and tools it allows, and the abilities it gives.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/records/min_max.h"
#include "creature/model/ability.h"
#include "creature/model/body_part_templates.h"
#include "creature/model/creature_statistics.h"
#include "creature/model/item.h"
#include "creature/model/transformation.h"
#include "engine/math/color.h"

namespace vexmold {

// The colours of a part's own colour slots before the player changes them.
struct BodyPartDefaultColours {
    engine::Color primary;
    engine::Color secondary;
};

class BodyPart : public Item {
public:
    BodyPartTemplates templates;
    BodyPartDefaultColours defaultColours;
    int complexity = 0;
    int health = 0;
    float weight = 0.0f;
    float speed = 0.0f;
    int appeal = 1;
    Transformation transformations = Transformation::None;
    float pivotOffset = 0.5f;
    float rotateScaleFactor = 1.0f;
    // The validator allows a margin beyond each end.
    MinMax minMaxScale{0.25f, 2.5f};
    float scaleIncrement = 0.1f;
    float stretchDistance = 0.25f;
    float toolsScaleFactor = 1.0f;
    std::vector<std::shared_ptr<Ability>> abilities;

    // The complexity of the part's category.
    virtual int BaseComplexity() const { return 0; }
    // The text key of the part's category name (the interface localises it).
    virtual std::string_view CategoryName() const = 0;

    // Adds complexity, health, weight and speed to the creature's part terms.
    virtual void AddTo(CreatureStatistics& statistics) const;
    // Takes away what AddTo added.
    virtual void RemoveFrom(CreatureStatistics& statistics) const;

protected:
    explicit BodyPart(std::string id) : Item(std::move(id)) {}
};

}  // namespace vexmold
