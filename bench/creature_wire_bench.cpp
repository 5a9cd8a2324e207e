// Encoding and decoding a typical creature (20 bones, 10 plain parts, one 3-bone limb with a
// foot) in the wire format, with its wire size beside its compact JSON size.
#include <benchmark/benchmark.h>

#include "creature/model/creature_data.h"
#include "engine/json/json_archive.h"
#include "engine/log/log.h"

namespace {

using vexmold::AttachedBodyPart;
using vexmold::AttachedExtremity;
using vexmold::AttachedLimb;
using vexmold::CreatureData;

// The sizes reported below depend on this record, so any change to it makes the byte counts
// incomparable with earlier runs. It holds 12 attached parts in all: limb, foot and ten plain
// ones.
CreatureData TypicalCreature() {
    CreatureData creature;
    creature.name = "Typical";
    creature.patternID = "Stripes";
    creature.primaryColour = {0.2f, 0.4f, 0.6f, 1};
    creature.secondaryColour = {0.9f, 0.1f, 0.0f, 1};
    creature.shine = 0.25f;
    for (int i = 0; i < 20; ++i) {
        // Rotation and the last value differ from bone to bone (0 to 57 degrees, 40 to 59), so the
        // encoders see varied numbers and not 20 equal bones.
        creature.bones.emplace_back(engine::Vec3(0, 0.5f, 0.1f * static_cast<float>(i)),
                                    engine::Euler(static_cast<float>(i * 3), 0, 0), 40.0f + static_cast<float>(i));
    }
    auto limb = std::make_unique<AttachedLimb>("leg");
    limb->boneIndex = 5;
    limb->serializableTransform.rotation = engine::QuatIdentity();
    limb->serializableTransform.scale = {1, 1, 1};
    for (int i = 0; i < 3; ++i) limb->bones.emplace_back(engine::Vec3(0.3f, -0.2f * i, 0.4f), engine::QuatIdentity(), 0);
    auto foot = std::make_unique<AttachedExtremity>("foot");
    // Links the foot to its limb by id. The limb is moved into the list a few lines down and its
    // pointer is null from then on, so the id must be taken here.
    foot->connectedLimbGUID = limb->GUID;
    foot->serializableTransform.rotation = engine::QuatIdentity();
    foot->serializableTransform.scale = {1, 1, 1};
    creature.attachedBodyParts.push_back(std::move(limb));
    creature.attachedBodyParts.push_back(std::move(foot));
    const char* ids[] = {"eye", "mouth", "spike", "ear", "horn"};
    for (int i = 0; i < 10; ++i) {
        // The five ids are used twice each: parts 0 and 5 are both "eye".
        auto part = std::make_unique<AttachedBodyPart>(ids[i % 5]);
        // Parts go on bones 10 to 19, the last one being the final bone of the 20. More parts
        // would need more bones.
        part->boneIndex = 10 + i;
        part->serializableTransform.position = {0.1f * static_cast<float>(i), 0.6f, 1.5f};
        part->serializableTransform.rotation = engine::Euler(0, static_cast<float>(i * 20), 0);
        part->serializableTransform.scale = i % 2 ? engine::Vec3(1.2f) : engine::Vec3(1);
        // Parts 0, 3, 6 and 9 get a colour of their own, and the other six keep the default, so
        // both cases are in the record.
        if (i % 3 == 0) part->primaryColour = {1, 1, 0, 1};
        creature.attachedBodyParts.push_back(std::move(part));
    }
    return creature;
}

// Encodes the creature once more in both formats to count bytes. Both callers do this after their
// loop, so it adds nothing to the measured time.
void Sizes(benchmark::State& state, const CreatureData& creature) {
    state.counters["wire_bytes"] = static_cast<double>(creature.ToWireBytes().size());
    state.counters["json_bytes"] = static_cast<double>(engine::ToJson(creature).size());
}

void BM_EncodeTypicalCreature(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const CreatureData creature = TypicalCreature();
    for (auto _ : state) benchmark::DoNotOptimize(creature.ToWireBytes());
    state.SetItemsProcessed(state.iterations());
    Sizes(state, creature);
}
BENCHMARK(BM_EncodeTypicalCreature);

void BM_DecodeTypicalCreature(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const CreatureData creature = TypicalCreature();
    // Encoded once ahead of the loop, so that decoding alone is timed.
    const std::vector<std::uint8_t> bytes = creature.ToWireBytes();
    for (auto _ : state) {
        auto decoded = CreatureData::FromWireBytes(bytes);
        // An empty result marks the benchmark as failed; bytes that are turned down early would
        // otherwise show up as fast decoding.
        if (!decoded) state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(decoded);
    }
    state.SetItemsProcessed(state.iterations());
    Sizes(state, creature);
}
BENCHMARK(BM_DecodeTypicalCreature);

}  // namespace
