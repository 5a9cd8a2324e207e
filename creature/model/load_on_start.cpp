#include "creature/model/load_on_start.h"

#include "creature/model/creature_constructor.h"
#include "creature/model/creature_data.h"
#include "engine/json/json_archive.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"

namespace vexmold {

void LoadOnStart::Start() {
    if (!data || !creature) {
        engine::Log::Error("'{}' has no creature text or no creature to build", GetGameObject()->Name());
        return;
    }
    std::string error;
    const auto record = engine::FromJson<CreatureData>(*data, &error);
    if (!record) {
        engine::Log::Error("'{}' cannot read its creature: {}", GetGameObject()->Name(), error);
        return;
    }
    creature->Construct(*record, false);
}

}  // namespace vexmold
