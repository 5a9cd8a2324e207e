// Decodes arbitrary bytes as a creature record, validates it against the built-in catalogue and
// constructs what passes: nothing may crash, read out of bounds or hang, and a record the
// validator accepts must build every part it names, twice, and live through a frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "core/database/database_manager.h"
#include "creature/model/catalogue/item_catalogue.h"
#include "creature/model/creature_constructor.h"
#include "creature/model/creature_data.h"
#include "creature/model/creature_template.h"
#include "creature/model/creature_validator.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace {

struct World {
    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
    vexmold::ItemCatalogue catalogue;
    vexmold::CreatureConstructor* creature = nullptr;

    World() {
        engine::Log::SetConsoleEnabled(false);
        catalogue =
            vexmold::ItemCatalogue::LoadFile(std::filesystem::path(__FILE__).parent_path().parent_path() /
                                             "data" / vexmold::ItemCatalogue::kFileName);
        if (catalogue.bodyParts.empty()) std::abort();
        catalogue.Register(
            *engine::GameObject::Create("databases")->AddComponent<vexmold::DatabaseManager>());
        creature = engine::Instantiate(vexmold::MakeCreatureTemplate())
                       ->GetComponent<vexmold::CreatureConstructor>();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const auto record = vexmold::CreatureData::FromWireBytes(std::span<const std::uint8_t>(data, size));
    if (!record) return 0;
    const auto& items = vexmold::DatabaseManager::Of(world.runtime);
    std::string reason;
    const bool valid = vexmold::CreatureValidator::Validate(*record, items, &reason);
    if (valid != reason.empty()) std::abort();
    const auto admission = vexmold::CreatureValidator::Admit(*record, items);
    if (static_cast<bool>(admission) != valid || admission.reason != reason) std::abort();
    if (!valid) return 0;
    world.creature->Clear();
    world.creature->Construct(*admission.record);
    if (world.creature->BodyPartConstructors().size() != 2 * record->attachedBodyParts.size()) std::abort();
    if (world.creature->Data().attachedBodyParts.size() != record->attachedBodyParts.size()) std::abort();
    // One frame: legs turn their tips every frame after animation.
    world.runtime.Step(1);
    return 0;
}
