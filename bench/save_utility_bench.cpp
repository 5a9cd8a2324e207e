// A full SaveRecord / LoadRecord round trip of a record of about 4 KiB of JSON, plain and
// enciphered, and the JSON serialiser alone on the same record.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/save/save_utility.h"
#include "engine/json/json_archive.h"
#include "engine/log/log.h"
#include "engine/math/math.h"
#include "engine/testing/temporary_folder.h"

namespace benchrecord {

struct Bone {
    engine::Vec3 position{};
    engine::Quat rotation = engine::QuatIdentity();
    float weight = 0.0f;
};
// Names the members for the JSON code. Bone comes before Creature, whose list contains a vector of
// bones.
ENGINE_JSON_FIELDS(Bone, position, rotation, weight)

struct Creature {
    std::string name = "Rex";
    std::vector<Bone> bones;
    std::vector<std::string> unlocked;
};
ENGINE_JSON_FIELDS(Creature, name, bones, unlocked)

Creature Make() {
    // Nothing here is random, so each benchmark works on an equal record: 30 bones and 40 names.
    Creature creature;
    for (int i = 0; i < 30; ++i) {
        // Bone 2 gets position (0.2, 0.25, -0.6) and weight 14.5. The rotation is the same for
        // each and close to unit length.
        creature.bones.push_back(
            {{0.1f * i, 0.25f, -0.3f * i}, engine::QuatXYZW(0.1f, 0.2f, 0.3f, 0.927f), 12.5f + i});
    }
    for (int i = 0; i < 40; ++i) creature.unlocked.push_back("body-part-" + std::to_string(i));
    return creature;
}

}  // namespace benchrecord

namespace {

void BM_SaveLoadRoundTrip(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const engine::TemporaryFolder folder;
    const auto path = folder / "creature.json";
    const std::string passphrase = state.range(0) != 0 ? "passphrase" : "";
    const auto record = benchrecord::Make();
    for (auto _ : state) {
        // Writes the same path in each iteration and reads it back at once, so file access is part
        // of the measured time.
        vexmold::SaveUtility::SaveRecord(path, record, passphrase);
        benchmark::DoNotOptimize(vexmold::SaveUtility::LoadRecord<benchrecord::Creature>(path, passphrase));
    }
    // Measured after the loop and on the plain JSON, so the count is the same for both arguments.
    state.counters["json_bytes"] = static_cast<double>(engine::ToJson(record).size());
}
BENCHMARK(BM_SaveLoadRoundTrip)->Arg(0)->Arg(1)->ArgName("enciphered")->Unit(benchmark::kMicrosecond);

void BM_JsonWrite(benchmark::State& state) {
    const auto record = benchrecord::Make();
    for (auto _ : state) benchmark::DoNotOptimize(engine::ToJson(record));
}
BENCHMARK(BM_JsonWrite)->Unit(benchmark::kMicrosecond);

void BM_JsonRead(benchmark::State& state) {
    // Serialised once before the loop, so only parsing is timed.
    const std::string text = engine::ToJson(benchrecord::Make());
    for (auto _ : state) benchmark::DoNotOptimize(engine::FromJson<benchrecord::Creature>(text));
    // Iterations times text length, from which the library derives bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonRead)->Unit(benchmark::kMicrosecond);

}  // namespace
