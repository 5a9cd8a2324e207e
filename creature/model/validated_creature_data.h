// A creature record that has passed the validator against a runtime's item databases. Only the
// validator makes one, so a record from outside cannot reach the constructor unchecked.
#pragma once

#include <utility>

#include "creature/model/creature_data.h"

namespace vexmold {

class ValidatedCreatureData {
public:
    // Read-only: a change after validation could undo what was checked.
    const CreatureData& Data() const { return data_; }

private:
    friend class CreatureValidator;
    explicit ValidatedCreatureData(CreatureData data) : data_(std::move(data)) {}

    CreatureData data_;
};

}  // namespace vexmold
