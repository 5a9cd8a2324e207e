// What a creature with parts costs: constructing a 20-bone record with ten parts and a leg with a
// foot from the built-in catalogue (every part made twice, main and mirrored twin), and
// validating that record as a peer's creature is validated on arrival.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "core/database/database_manager.h"
#include "creature/model/catalogue/item_catalogue.h"
#include "creature/model/creature_constructor.h"
#include "creature/model/creature_template.h"
#include "creature/model/creature_validator.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace {

using vexmold::CreatureConstructor;
using vexmold::CreatureData;

// Goes up two levels from this source file, from bench to its parent, then into data. It rests on
// the path the compiler recorded, so the source tree must still be there at run time, and a
// relative path resolves against the working directory.
std::filesystem::path CataloguePath() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "data" /
           vexmold::ItemCatalogue::kFileName;
}

// The 20 bones lie along z, 0.15 apart, from 0 to 2.85. The part ids must exist in the catalogue
// that Scene loads, or the validation before the construction benchmark fails.
CreatureData Walker() {
    CreatureData data;
    data.name = "Bench";
    for (int i = 0; i < 20; ++i) {
        const float t = static_cast<float>(i);
        data.bones.emplace_back(engine::Vec3(0, 0.6f, 0.15f * t), engine::QuatIdentity(), 20.0f);
    }
    for (int p = 0; p < 10; ++p) {
        auto part = std::make_unique<vexmold::AttachedBodyPart>("detail-antenna");
        // The parts sit on every second bone, 0 to 18. Their z of 0.3 * p is that bone's own z:
        // part 4 is on bone 8, and both are at 1.2.
        part->boneIndex = 2 * p;
        part->serializableTransform.position = engine::Vec3(0.1f, 0.75f, 0.3f * p);
        part->serializableTransform.rotation = engine::QuatIdentity();
        part->serializableTransform.scale = engine::Vec3(1);
        part->stretch = engine::Vec3(0, 0.3f, -0.2f);
        data.attachedBodyParts.push_back(std::move(part));
    }
    auto leg = std::make_unique<vexmold::AttachedLimb>("leg-long");
    leg->boneIndex = 5;
    leg->serializableTransform.position = engine::Vec3(0.15f, 0.5f, 0.75f);
    leg->serializableTransform.rotation = engine::QuatIdentity();
    leg->serializableTransform.scale = engine::Vec3(1);
    // The leg steps outwards and down from (0.15, 0.5) to (0.2, 0.3) and (0.25, 0.1) in x and y.
    // The foot is placed at that last point.
    for (int b = 0; b < 3; ++b)
        leg->bones.emplace_back(engine::Vec3(0.15f + 0.05f * b, 0.5f - 0.2f * b, 0.75f),
                                engine::QuatIdentity(), 30);
    auto foot = std::make_unique<vexmold::AttachedExtremity>("foot-paw");
    foot->boneIndex = 5;
    // The foot finds its leg through this id. It has to be copied before the leg is moved into the
    // list below, since the pointer is null after the move.
    foot->connectedLimbGUID = leg->GUID;
    foot->serializableTransform.position = engine::Vec3(0.25f, 0.1f, 0.75f);
    foot->serializableTransform.rotation = engine::QuatIdentity();
    foot->serializableTransform.scale = engine::Vec3(1);
    data.attachedBodyParts.push_back(std::move(leg));
    data.attachedBodyParts.push_back(std::move(foot));
    return data;
}

// The runtime comes first and the scope second, because the constructor body creates objects that
// need both. The creature pointer refers to a component on a runtime object and is not owned here.
struct Scene {
    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
    vexmold::ItemCatalogue catalogue;
    CreatureConstructor* creature = nullptr;

    Scene() {
        engine::Log::SetConsoleEnabled(false);
        catalogue = vexmold::ItemCatalogue::LoadFile(CataloguePath());
        // The items are registered before the creature is made, and the benchmarks then reach them
        // through the runtime's DatabaseManager.
        catalogue.Register(
            *engine::GameObject::Create("databases")->AddComponent<vexmold::DatabaseManager>());
        creature = engine::Instantiate(vexmold::MakeCreatureTemplate())->GetComponent<CreatureConstructor>();
    }
};

void BM_ConstructWithParts(benchmark::State& state) {
    Scene scene;
    const CreatureData data = Walker();
    std::string reason;
    // The record is checked once outside the timing, so that one the catalogue doesn't accept is
    // reported with its reason instead of being measured.
    if (!vexmold::CreatureValidator::Validate(data, vexmold::DatabaseManager::Of(scene.runtime), &reason)) {
        state.SkipWithError(reason.c_str());
        return;
    }
    for (auto _ : state) {
        // Clearing is part of the measured time. It makes every pass build the whole creature
        // again from the same state.
        scene.creature->Clear();
        scene.creature->Construct(data);
        benchmark::DoNotOptimize(scene.creature->BodyPartConstructors().data());
    }
    // Ten antennae, a leg and a foot make 12 parts, and with a mirrored twin for each that is 24.
    // Adding a part to Walker raises this number by two.
    if (scene.creature->BodyPartConstructors().size() != 24u) state.SkipWithError("parts missing");
}
BENCHMARK(BM_ConstructWithParts)->Unit(benchmark::kMicrosecond);

void BM_Validate(benchmark::State& state) {
    Scene scene;
    const CreatureData data = Walker();
    const vexmold::DatabaseManager& items = vexmold::DatabaseManager::Of(scene.runtime);
    for (auto _ : state) {
        // The reason string is made afresh in each pass and counts towards the time. The verdict
        // is not examined here; BM_ConstructWithParts is the one that reports a rejected record.
        std::string reason;
        benchmark::DoNotOptimize(vexmold::CreatureValidator::Validate(data, items, &reason));
    }
}
BENCHMARK(BM_Validate)->Unit(benchmark::kMicrosecond);

}  // namespace
