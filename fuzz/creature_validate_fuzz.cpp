// Decodes arbitrary bytes as a creature record and validates it against a small part database:
// the validator must answer for every decoded record without crashing or reading out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "core/database/database_manager.h"
#include "creature/model/body_part_kinds.h"
#include "creature/model/creature_data.h"
#include "creature/model/creature_validator.h"
#include "creature/model/item_databases.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace {

struct World {
    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};

    World() {
        engine::Log::SetConsoleEnabled(false);
        auto* databases = engine::GameObject::Create("databases")->AddComponent<vexmold::DatabaseManager>();
        auto parts = std::make_shared<vexmold::Database>();
        auto prefab = std::make_shared<engine::Prefab>();
        auto add = [&](std::shared_ptr<vexmold::BodyPart> part, vexmold::PartConstructorKind kind, int bones) {
            part->templates.constructible = prefab;
            part->templates.constructorKind = kind;
            part->templates.limbBoneCount = bones;
            part->complexity = 3;
            part->health = 50;
            parts->Set(part->Name(), part);
        };
        add(std::make_shared<vexmold::Detail>("a"), vexmold::PartConstructorKind::BodyPart, 0);
        auto leg = std::make_shared<vexmold::Leg>("b");
        leg->canAttachExtremity = true;
        add(leg, vexmold::PartConstructorKind::Limb, 2);
        add(std::make_shared<vexmold::Foot>("c"), vexmold::PartConstructorKind::Extremity, 0);
        databases->databases.emplace(vexmold::item_databases::kBodyParts, parts);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const auto creature = vexmold::CreatureData::FromWireBytes(std::span<const std::uint8_t>(data, size));
    if (!creature) return 0;
    std::string reason;
    const bool valid = vexmold::CreatureValidator::Validate(*creature, &reason);
    if (valid != reason.empty()) std::abort();
    if (valid && (creature->bones.size() < 2 || creature->bones.size() > 20)) std::abort();
    return 0;
}
