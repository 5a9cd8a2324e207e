// Arbitrary remote calls at a player's creature that carries health, hunger and the attacker, on
// a host and one client linked by the loopback transport. The input is a list of calls: a
// selector byte (bit 0: to the client from the host, else to the host from the client; then the
// behaviour, the declaring class and the call), a length byte and that many argument bytes.
// Nothing may crash, health and fullness stay finite and in range on every peer, and the
// session goes on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "creature/runtime/health/creature_health.h"
#include "creature/runtime/health/creature_health_components.h"
#include "creature/runtime/health/creature_hunger.h"
#include "creature/model/creature_template.h"
#include "creature/runtime/seams/world_mode_seam.h"
#include "engine/log/log.h"
#include "engine/net/network_message.h"
#include "engine/net/network_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/testing/loopback_session.h"

namespace {

using vexmold::CreatureHealth;
using vexmold::CreatureHunger;

// Builds the creature both peers register. The callback fetches a Rigidbody it does not add, so it
// relies on the template having put one there before the callback runs.
engine::Prefab CreaturePrefab() {
    vexmold::CreatureTemplateSettings settings;
    settings.name = "Creature";
    settings.addComponents = [](engine::GameObject& creature) {
        creature.AddComponent<engine::NetworkObject>();
        creature.AddComponent<engine::SphereCollider>();
        creature.GetComponent<engine::Rigidbody>()->SetUseGravity(false);
        vexmold::AddCreatureHealthComponents(creature);
    };
    return vexmold::MakeCreatureTemplate(settings);
}

// Runs for the host and the client alike, so each has a prefab named "Creature" of its own.
void Configure(engine::NetworkManager& manager) {
    manager.Config().prefabs.Add(CreaturePrefab());
    manager.Config().clientConnectionBufferTimeout = 0.5f;
}

// Checks one peer's copy. A missing object or component aborts too, so a call that makes the
// creature vanish from either peer counts as a failure.
void CheckCopy(engine::NetworkObject* object) {
    if (!object) std::abort();
    const auto* health = object->GetComponent<CreatureHealth>();
    const auto* hunger = object->GetComponent<CreatureHunger>();
    if (!health || !hunger) std::abort();
    const float value = health->Health();
    // Finiteness has to be tested by itself, because NaN would pass both range comparisons. The
    // upper bound is the largest override allowed, not the creature's current maximum.
    if (!std::isfinite(value) || value < 0.0f || value > CreatureHealth::kMaxMaxHealthOverride) std::abort();
    if (!std::isfinite(health->MaxHealth()) || health->MaxHealth() < 1.0f) std::abort();
    if (!std::isfinite(hunger->Hunger()) || hunger->Hunger() < 0.0f || hunger->Hunger() > 1.0f) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A static initialiser runs once per process, so later inputs skip it.
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::span<const std::uint8_t> input(data, size);

    // Session, peers and creature are built anew for each input, so one input's calls do not act
    // on the creature of another.
    engine::LoopbackSession session;
    auto& host = session.AddPeer("host", Configure);
    auto& client = session.AddPeer("client", Configure);
    if (!host.In([&] { return host->StartHost(); })) std::abort();
    if (!client.In([&] { return client->StartClient(); })) std::abort();
    // The connection must be complete before the spawn below, which uses the client's id as the
    // owner.
    if (!session.StepUntil([&] { return client->IsConnectedClient(); }, 30)) std::abort();
    // The mode is set on the current runtime, hence the host.In wrapper, and before the creature
    // is instantiated.
    const std::uint64_t creature = host.In([&] {
        engine::Runtime::Current().Get<vexmold::WorldModeSeam>().mode = vexmold::Mode::Adventure;
        auto* object = engine::Instantiate(*host->Config().prefabs.Find("Creature"))
                           ->GetComponent<engine::NetworkObject>();
        object->SpawnAsPlayerObject(client->LocalClientId());
        return object->NetworkObjectId();
    });
    // The client's copy must exist before the first call, since CheckCopy aborts on null.
    if (!session.StepUntil([&] { return client->FindSpawnedObject(creature) != nullptr; }, 30)) std::abort();
    const auto behaviours = host->FindSpawnedObject(creature)->NetworkBehaviours().size();

    std::size_t at = 0;
    // Both header bytes must be present for a call to start; a lone last byte is ignored, and so
    // is whatever follows the sixteenth call.
    for (int calls = 0; calls < 16 && at + 2 <= input.size(); ++calls) {
        const std::uint8_t selector = input[at];
        // Cuts the length to what is left: a length byte of 200 at the start of a 5-byte input
        // gives 3. The loop condition keeps the subtraction from wrapping.
        const std::size_t length = std::min<std::size_t>(input[at + 1], input.size() - at - 2);
        engine::RpcMessage call;
        call.objectId = creature;
        // The extra value in the modulo also reaches one index past the last behaviour. The fields
        // share bits: with 3 behaviours, selector 0x36 goes to the host with behaviour 27 % 4 = 3,
        // which does not exist, level 1 and index 1.
        call.behaviour = static_cast<std::uint16_t>((selector >> 1) % (behaviours + 1));
        call.level = static_cast<std::uint8_t>((selector >> 4) & 1);
        call.index = static_cast<std::uint16_t>((selector >> 5) & 7);
        call.arguments = input.subspan(at + 2, length);
        at += 2 + length;
        if ((selector & 1) != 0) {
            engine::ClientRpcMessage message;
            // Assigns just the RpcMessage base, so the same fields can travel as either message
            // type.
            static_cast<engine::RpcMessage&>(message) = call;
            host.transport->Send(1, engine::EncodeFrame(message), engine::NetworkDelivery::Reliable);
        } else {
            engine::ServerRpcMessage message;
            static_cast<engine::RpcMessage&>(message) = call;
            client.transport->Send(client.transport->ServerTransportId(), engine::EncodeFrame(message),
                                   engine::NetworkDelivery::Reliable);
        }
        // Stepping and checking after each call catches a bad value before a later call can
        // overwrite it, and ties it to the call that caused it.
        session.Step(2, 0.25f);
        host.In([&] { CheckCopy(host->FindSpawnedObject(creature)); });
        client.In([&] { CheckCopy(client->FindSpawnedObject(creature)); });
    }
    // The copies can be in order while the host has stopped, so this is tested separately.
    if (!host->IsListening()) std::abort();
    return 0;
}
