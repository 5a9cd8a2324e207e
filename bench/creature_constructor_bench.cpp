// What an edit of a creature's body costs: the body mesh build of a 20-bone creature (through the
// constructor and as the bare kernel), baking that body with every bulge shape active, and
// constructing a 20-bone record from scratch. Vertices per second where a mesh is produced.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/database/database_manager.h"
#include "creature/model/body_mesh_kernel.h"
#include "creature/model/creature_constructor.h"
#include "creature/model/creature_template.h"
#include "creature/model/item_databases.h"
#include "engine/log/log.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace {

using vexmold::CreatureConstructor;
using vexmold::CreatureData;

// Used by the record and by the bare kernel's shape, so both measure a body of the same bone
// count.
constexpr int kBones = 20;

// A gently curving spine with every bone bulging.
CreatureData TwentyBones() {
    // Each value grows with the bone's index. Bone 0 sits at (0, 0.5, 0) with a last value of 20;
    // bone 19 sits at (0.38, 0.69, 3.8), turned by (38, 19, 0), with 77. No bone has zero there.
    CreatureData data;
    data.name = "Bench";
    for (int i = 0; i < kBones; ++i) {
        const float t = static_cast<float>(i);
        data.bones.emplace_back(engine::Vec3(0.02f * t, 0.5f + 0.01f * t, 0.2f * t),
                                engine::Euler(t * 2, t, 0), 20.0f + 3.0f * t);
    }
    return data;
}

// A runtime with the item databases and one creature, as a scene would hold them.
struct Scene {
    engine::Runtime runtime;
    // Members are initialised before the constructor body runs, so the runtime is already in scope
    // when the first object is created.
    engine::Runtime::Scope scope{runtime};
    CreatureConstructor* creature = nullptr;

    Scene() {
        engine::Log::SetConsoleEnabled(false);
        auto* databases = engine::GameObject::Create("databases")->AddComponent<vexmold::DatabaseManager>();
        // Both databases are empty: the benchmark record sets only a name and bones. They are in
        // place before the creature is instantiated.
        databases->databases.emplace(vexmold::item_databases::kBodyParts,
                                     std::make_shared<vexmold::Database>());
        databases->databases.emplace(vexmold::item_databases::kPatterns,
                                     std::make_shared<vexmold::Database>());
        creature = engine::Instantiate(vexmold::MakeCreatureTemplate())->GetComponent<CreatureConstructor>();
    }
};

void BM_BuildBodyMesh(benchmark::State& state) {
    Scene scene;
    // Done once outside the loop, so the timing covers rebuilding the mesh and not constructing
    // the creature.
    scene.creature->Construct(TwentyBones());
    for (auto _ : state) {
        scene.creature->BuildBodyMesh();
        benchmark::DoNotOptimize(scene.creature->BodyMesh()->Vertices().data());
    }
    // Items are vertices: the mesh's count times the iterations, which the library reports as a
    // rate per second.
    state.SetItemsProcessed(state.iterations() * scene.creature->BodyMesh()->VertexCount());
}
BENCHMARK(BM_BuildBodyMesh)->Unit(benchmark::kMicrosecond);

void BM_BodyTubeKernel(benchmark::State& state) {
    vexmold::BodyMeshShape shape;
    shape.bones = kBones;
    const vexmold::BodyMeshLayout layout = vexmold::BodyMeshLayout::Of(shape);
    // The layout fixes the size of every buffer. They are allocated once before the loop, so no
    // allocation is timed.
    const auto count = static_cast<std::size_t>(layout.vertexCount);
    std::vector<engine::Vec3> positions(count);
    std::vector<engine::Vec3> normals(count);
    std::vector<engine::Vec2> uvs(count);
    std::vector<engine::BoneWeight> weights(count);
    std::vector<std::uint32_t> indices(static_cast<std::size_t>(layout.IndexCount()));
    std::vector<engine::Vec3> deltas(count);
    for (auto _ : state) {
        vexmold::BuildBodyTube(shape, 50.0f, {positions, normals, uvs, weights, indices});
        // Needs the positions the line above has just written, so the order is fixed. All 20 bones
        // reuse one delta buffer, and each vertex still counts once in the reported rate.
        for (int b = 0; b < kBones; ++b) vexmold::BuildBulgeDeltas(shape, b, positions, deltas);
        benchmark::DoNotOptimize(deltas.data());
    }
    state.SetItemsProcessed(state.iterations() * layout.vertexCount);
}
BENCHMARK(BM_BodyTubeKernel)->Unit(benchmark::kMicrosecond);

void BM_BakeMesh(benchmark::State& state) {
    Scene scene;
    scene.creature->Construct(TwentyBones());
    const engine::SkinnedMeshRenderer& renderer = *scene.creature->GetSkinnedMeshRenderer();
    // One target mesh serves all iterations. Its vertex count is read after the loop, when it has
    // been filled.
    engine::Mesh baked("baked");
    for (auto _ : state) {
        renderer.BakeMesh(baked);
        benchmark::DoNotOptimize(baked.Vertices().data());
    }
    state.SetItemsProcessed(state.iterations() * baked.VertexCount());
}
BENCHMARK(BM_BakeMesh)->Unit(benchmark::kMicrosecond);

void BM_Construct(benchmark::State& state) {
    Scene scene;
    const CreatureData data = TwentyBones();
    for (auto _ : state) {
        // Clearing is part of the measured time: each iteration has to remove the previous
        // creature before constructing the record again.
        scene.creature->Clear();
        scene.creature->Construct(data);
        benchmark::DoNotOptimize(scene.creature->BodyMesh()->Vertices().data());
    }
    state.SetItemsProcessed(state.iterations() * scene.creature->BodyMesh()->VertexCount());
}
BENCHMARK(BM_Construct)->Unit(benchmark::kMicrosecond);

}  // namespace
