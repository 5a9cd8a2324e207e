// What the creatures' movement costs the physics step: 16 player-style creatures walking under a
// held walk key (input step, turn, smoothed move, ground check) among 100 static colliders, one
// fixed step per iteration, the physics step included. With the argument 1 the creatures also
// carry health (hunger running, the attacker, the respawn key) and some posts hurt on impact or
// are triggers, so contacts reach the health components too.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/database/database_manager.h"
#include "creature/model/creature_constructor.h"
#include "creature/model/creature_template.h"
#include "creature/model/item_databases.h"
#include "creature/runtime/health/creature_health_components.h"
#include "creature/runtime/health/creature_hunger.h"
#include "creature/runtime/health/damaging_object.h"
#include "creature/runtime/movement/creature_movement.h"
#include "creature/runtime/movement/creature_mover.h"
#include "creature/runtime/movement/ground_layer.h"
#include "creature/runtime/seams/camera_orbit_seam.h"
#include "engine/input/input_event_queue.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace {

using engine::Vec3;

constexpr int kCreatures = 16;
// This count takes in the ground, so the grid below places 99 posts.
constexpr int kColliders = 100;
constexpr float kStep = 0.02f;
// Steps walked before the creatures are put back at their starts (outside the timing).
constexpr int kStepsPerLap = 200;

// Five bones lie in a line along z, 0.2 apart and centred on the origin: -0.4, -0.2, 0, 0.2 and
// 0.4. The record names no parts and no pattern, so the item databases can stay empty.
vexmold::CreatureData Walker() {
    vexmold::CreatureData data;
    data.name = "Walker";
    for (int i = 0; i < 5; ++i)
        data.bones.emplace_back(Vec3(0.0f, 0.5f, -0.4f + 0.2f * static_cast<float>(i)),
                                engine::QuatIdentity(), 30.0f);
    return data;
}

// Member order matters here: the runtime is built first and its scope is opened before the
// constructor body creates game objects, and on destruction the scope closes before the runtime
// goes.
struct World {
    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
    std::shared_ptr<engine::InputEventQueue> input;
    // Raw pointers to components that live on the runtime's objects; this struct never deletes
    // them. Index i here and in starts means the same creature, so both lists must grow together.
    std::vector<vexmold::CreatureMover*> movers;
    std::vector<Vec3> starts;

    explicit World(bool withHealth) {
        engine::Log::SetConsoleEnabled(false);
        engine::Log::SetLevel(engine::LogLevel::Error);
        // The fixed step equals the frame length that the benchmark passes to Tick, which is what
        // makes one frame one physics step. Change one and the other must follow.
        runtime.GetTime().SetFixedDeltaTime(kStep);
        auto* databases = engine::GameObject::Create("databases")->AddComponent<vexmold::DatabaseManager>();
        databases->databases.emplace(vexmold::item_databases::kBodyParts,
                                     std::make_shared<vexmold::Database>());
        databases->databases.emplace(vexmold::item_databases::kPatterns,
                                     std::make_shared<vexmold::Database>());
        input = engine::InputEventQueue::Install(runtime);

        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->SetLayer(vexmold::GroundLayer(runtime));
        auto* plane = ground->AddComponent<engine::BoxCollider>();
        plane->SetSize({400.0f, 1.0f, 400.0f});
        // The box is 1 high and centred at y = -0.5, so its top face is at y = 0, the height at
        // which the creatures start.
        plane->SetCenter({0.0f, -0.5f, 0.0f});
        // Posts and crates on a grid among the walkers; a few stand in their way.
        for (int i = 0; i < kColliders - 1; ++i) {
            engine::GameObject* post = engine::GameObject::Create("Post");
            // Eleven columns 6 apart (x from -30 to 30) and nine rows 7 apart (z from -5 to 51).
            // Post 25 is in column 3 of row 2, at x = -12, z = 9.
            post->GetTransform()->SetPosition({-30.0f + 6.0f * static_cast<float>(i % 11), 0.5f,
                                               -5.0f + 7.0f * static_cast<float>(i / 11)});
            auto* box = post->AddComponent<engine::BoxCollider>();
            // Posts 3, 13, ... 93 carry the damaging component with an amount of zero, and posts
            // 7, 17, ... 97 become triggers: ten of either kind, the other 79 staying plain
            // colliders.
            if (withHealth && i % 10 == 3) {
                post->AddComponent<vexmold::DamagingObject>()->damageAmount = 0.0f;
            } else if (withHealth && i % 10 == 7) {
                box->SetTrigger(true);
            }
        }
        engine::GameObject* eye = engine::GameObject::Create("Camera");
        eye->GetTransform()->SetPositionAndRotation(Vec3(0, 20, -20), engine::Euler(40, 0, 0));
        runtime.Get<vexmold::CameraOrbitSeam>().camera = eye->AddComponent<engine::Camera>();

        for (int i = 0; i < kCreatures; ++i) {
            engine::GameObject* object = engine::Instantiate(vexmold::MakeCreatureTemplate());
            object->GetComponent<vexmold::CreatureConstructor>()->Construct(Walker());
            // The walkers stand in one row from x = -24 to x = 22.5, 3 units short of the first
            // posts. The first walker shares x = -24 with a column of posts.
            const Vec3 start(-24.0f + 3.1f * static_cast<float>(i), 0.0f, -8.0f);
            object->GetTransform()->SetPosition(start);
            vexmold::CreatureMovementSettings settings;
            settings.networked = false;
            movers.push_back(vexmold::AddCreatureMovement(*object, settings));
            starts.push_back(start);
            if (withHealth) {
                vexmold::AddCreatureHealthComponents(*object);
                auto* hunger = object->GetComponent<vexmold::CreatureHunger>();
                hunger->hungerDepletionRate = 0.0f;  // alive for the whole run
                // The rate is set to zero before hunger starts, so the hunger code runs during the
                // measurement without any depletion.
                hunger->StartHunger();
            }
        }
        // The creatures get 20 steps (0.4 s) without input before the key goes down. The key is
        // never released, so it stays held through the timed loop, and 5 more steps get the walk
        // under way before the first measurement.
        runtime.Step(20, kStep);
        input->KeyDown(engine::KeyCode::W);
        runtime.Step(5, kStep);
    }

    // Keeps a long run from carrying the creatures out of the grid. The walk key is still down, so
    // the two steps after the teleport already move them a little; the caller has to pause the
    // timing around this.
    void BackToStart() {
        for (std::size_t i = 0; i < movers.size(); ++i)
            movers[i]->Teleport(starts[i], engine::QuatIdentity(), false, false);
        runtime.Step(2, kStep);
    }
};

void BM_CreatureMovementFixedStep(benchmark::State& state) {
    World world(state.range(0) != 0);
    int steps = 0;
    for (auto _ : state) {
        world.runtime.Tick(kStep);
        // A lap is 200 steps, or 4 s of walking. The count starts again from zero after the reset,
        // so the two extra steps in BackToStart don't count towards the next lap.
        if (++steps == kStepsPerLap) {
            state.PauseTiming();
            world.BackToStart();
            steps = 0;
            state.ResumeTiming();
        }
    }
    state.counters["creatures"] = kCreatures;
    state.counters["colliders"] = kColliders;
}
BENCHMARK(BM_CreatureMovementFixedStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
