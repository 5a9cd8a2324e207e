// One fixed step (a frame of exactly one physics step) with 16 creatures walking under the walk
// key among 100 static colliders on a ground plane: movement and ground checks, and with the
// argument 1 also health (hunger running, damaging objects among the colliders, kill triggers).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/database/database_manager.h"
#include "creature/health/creature_health.h"
#include "creature/health/creature_health_components.h"
#include "creature/health/creature_hunger.h"
#include "creature/health/damaging_object.h"
#include "creature/model/creature_constructor.h"
#include "creature/model/creature_template.h"
#include "creature/model/item_databases.h"
#include "creature/movement/creature_movement.h"
#include "creature/movement/creature_mover.h"
#include "creature/movement/ground_layer.h"
#include "engine/input/key_code.h"
#include "engine/input/scripted_input.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace {

constexpr int kCreatures = 16;
constexpr int kColliders = 100;
constexpr int kStepsPerLap = 400;

// Four columns 8 apart and four rows 2 apart, with each row shifted 0.5 sideways so that creatures
// don't walk exactly behind one another. Creature 6 is in column 2 of row 1 and starts at x = 4.5,
// z = -12. The last row is at z = -8, still 2 short of the first posts.
engine::Vec3 Start(int i) {
    return {-12.0f + 8.0f * static_cast<float>(i % 4) + 0.5f * static_cast<float>(i / 4), 0.0f,
            -14.0f + 2.0f * static_cast<float>(i / 4)};
}

// The members stand below the constructor but are initialised before its body, in the order of
// their declaration. The body relies on this: the scope is already open when it creates objects,
// and step already has its value.
struct Field {
    explicit Field(bool withHealth) {
        engine::Log::SetConsoleEnabled(false);
        auto* databases = engine::GameObject::Create("Databases")->AddComponent<vexmold::DatabaseManager>();
        databases->databases.emplace(vexmold::item_databases::kBodyParts,
                                     std::make_shared<vexmold::Database>());
        databases->databases.emplace(vexmold::item_databases::kPatterns,
                                     std::make_shared<vexmold::Database>());
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->SetLayer(vexmold::GroundLayer(runtime));
        // Centre at -0.5 and height 1 put the top face at y = 0, where the creatures start. The
        // slab reaches 40 units from the origin along x and z, which bounds how long a lap may be.
        ground->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<engine::BoxCollider>()->SetSize({80.0f, 1.0f, 80.0f});
        // The ground is not counted in these 100 colliders.
        for (int i = 0; i < kColliders; ++i) {
            engine::GameObject* post = engine::GameObject::Create("Post");
            // Ten columns 4 apart (x from -16.7 to 19.3) and ten rows 3 apart (z from -6 to 21).
            // Post 37 stands in column 7 of row 3, at x = 11.3, z = 3.
            post->GetTransform()->SetPosition({-18.0f + 4.0f * static_cast<float>(i % 10) + 1.3f, 0.5f,
                                               -6.0f + 3.0f * static_cast<float>(i / 10)});
            auto* box = post->AddComponent<engine::BoxCollider>();
            box->SetSize({0.4f, 1.0f, 0.4f});
            // The remainder is also the column number, so with health on, the whole column at x =
            // -4.7 carries the damaging component and the whole column at x = 11.3 consists of
            // triggers.
            if (withHealth && i % 10 == 3) {
                post->AddComponent<vexmold::DamagingObject>()->damageAmount = 0.0f;
            } else if (withHealth && i % 10 == 7) {
                box->SetTrigger(true);
            }
        }
        for (int i = 0; i < kCreatures; ++i) {
            engine::GameObject* creature = engine::Instantiate(vexmold::MakeCreatureTemplate());
            creature->GetTransform()->SetPosition(Start(i));
            vexmold::CreatureData data;
            data.bones.emplace_back(engine::Vec3(0.0f, 0.5f, 0.0f), engine::QuatIdentity(), 0.0f);
            data.bones.emplace_back(engine::Vec3(0.0f, 0.5f, 0.3f), engine::QuatIdentity(), 0.0f);
            creature->GetComponent<vexmold::CreatureConstructor>()->Construct(data);
            vexmold::CreatureMovementSettings settings;
            settings.networked = false;
            movers.push_back(vexmold::AddCreatureMovement(*creature, settings));
            if (withHealth) {
                vexmold::AddCreatureHealthComponents(*creature);
                auto* hunger = creature->GetComponent<vexmold::CreatureHunger>();
                // With no depletion the creatures don't starve during a long run, while the hunger
                // code still takes part in each step.
                hunger->hungerDepletionRate = 0.0f;
                hunger->StartHunger();
            }
        }
        input = engine::ScriptedInput::Install(runtime);
        // The key is pressed once and not released, so the creatures go on walking after each
        // teleport. The 30 steps that follow bring them into motion before the timing begins.
        input->KeyDown(engine::KeyCode::W);
        runtime.Step(30, step);
    }
    // The distance must be added up before the teleport, which would otherwise leave nothing to
    // measure. It counts progress along z alone, so sideways drift adds nothing and walking
    // backwards would subtract. The first lap also contains the 30 steps taken in the constructor.
    void Lap() {
        for (int i = 0; i < kCreatures; ++i) {
            walked += movers[static_cast<std::size_t>(i)]->GetTransform()->Position().z - Start(i).z;
        }
        ++laps;
        for (int i = 0; i < kCreatures; ++i)
            movers[static_cast<std::size_t>(i)]->Teleport(Start(i), engine::QuatIdentity(), false);
    }

    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
    std::shared_ptr<engine::ScriptedInput> input;
    std::vector<vexmold::CreatureMover*> movers;
    // Read from the runtime, so it has to be declared after it. Passing this same value to Tick
    // makes a frame exactly one physics step.
    float step = runtime.GetTime().FixedDeltaTime();
    double walked = 0.0;
    // Stays zero if a run ends before 400 steps; the distance counter is then left out, which also
    // avoids a division by zero. With 2 laps and 320 units walked in total, the counter shows 320
    // / (2 * 16) = 10.
    int laps = 0;
};

void BM_CreatureFixedStep(benchmark::State& state) {
    Field field(state.range(0) != 0);
    int steps = 0;
    for (auto _ : state) {
        field.runtime.Tick(field.step);
        // The count is never reset, so laps end at steps 400, 800, 1200 and so on. The measuring
        // and the teleport happen while the timing is paused.
        if (++steps % kStepsPerLap == 0) {
            state.PauseTiming();
            field.Lap();
            state.ResumeTiming();
        }
    }
    state.counters["creatures"] = kCreatures;
    // How far a creature got along the walk key per lap, to show that they walk.
    if (field.laps > 0) state.counters["metres_per_lap"] = field.walked / (field.laps * kCreatures);
}
BENCHMARK(BM_CreatureFixedStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
