/*
 * Takes a creature text through reading, finding the item databases, validation and construction,
 * in that order. The first stage that fails logs an error with the object's name and returns, so
 * Construct is reached only with an admitted record.
 */
#include "creature/model/load_on_start.h"

#include "core/database/database_manager.h"
#include "creature/model/creature_constructor.h"
#include "creature/model/creature_data.h"
#include "creature/model/creature_validator.h"
#include "engine/json/json_archive.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"

namespace vexmold {

void LoadOnStart::Start() {
    const std::string& name = GetGameObject()->Name();
    if (!data || !creature) {
        engine::Log::Error("'{}' has no creature text or no creature to build", name);
        return;
    }
    std::string error;
    auto record = engine::FromJson<CreatureData>(*data, &error);
    if (!record) {
        engine::Log::Error("'{}' cannot read its creature: {}", name, error);
        return;
    }
    const DatabaseManager* items = DatabaseManager::In(GetRuntime());
    if (!items) {
        engine::Log::Error("'{}' cannot check its creature: there are no item databases", name);
        return;
    }
    CreatureValidator::Admission admission;
    // A failed lookup arrives as an exception and a refusal as an empty admission, so they are
    // handled apart. The record is moved in, and from here on only the admission's copy may be
    // used.
    try {
        admission = CreatureValidator::Admit(std::move(*record), *items);
    } catch (const KeyNotFoundError& missing) {
        engine::Log::Error("'{}' cannot check its creature: {}", name, missing.what());
        return;
    }
    if (!admission) {
        engine::Log::Error("'{}' refused its creature: {}", name, admission.reason);
        return;
    }
    creature->Construct(*admission.record, false);
}

}  // namespace vexmold
