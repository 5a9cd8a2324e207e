// Arbitrary bytes as network messages. First as a batch for the decoder alone: whatever decodes
// must write back to the same bytes. Then as a payload arriving at a live session of a host and
// one client, linked by the loopback transport: the first byte picks who receives it (even: the
// host, from the client; odd: the client, from the host) and the channel, the rest is the
// payload. Nothing may crash, read out of bounds or allocate beyond what the input could hold,
// and the session must go on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/log/log.h"
#include "engine/net/network_message.h"
#include "engine/testing/loopback_session.h"
#include "engine/testing/network_test_objects.h"

namespace {

void CheckDecoder(std::span<const std::uint8_t> bytes) {
    engine::DecodeBatch(bytes, [](const engine::NetworkMessage& message) {
        const auto frame = engine::EncodeFrame(message);
        std::size_t again = 0;
        const std::size_t failures = engine::DecodeBatch(frame, [&](const engine::NetworkMessage& decoded) {
            ++again;
            if (engine::EncodeFrame(decoded) != frame) std::abort();
        });
        if (failures != 0 || again != 1) std::abort();
    });
}

void BuildArena(engine::Scene&) {
    engine::GameObject* lever = engine::GameObject::Create("Lever");
    lever->AddComponent<engine::NetworkObject>();
    lever->AddComponent<engine::testing::Avatar>();
}

void Configure(engine::NetworkManager& manager) {
    manager.Config().prefabs.Add(engine::testing::AvatarPrefab());
    manager.Config().playerPrefab = engine::testing::AvatarPrefab();
    manager.Config().clientConnectionBufferTimeout = 0.5f;
    manager.GetRuntime().Scenes().Register("Arena", BuildArena);
}

void CheckSession(std::span<const std::uint8_t> input) {
    if (input.empty()) return;
    engine::LoopbackSession session;
    auto& host = session.AddPeer("host", Configure);
    auto& client = session.AddPeer("client", Configure);
    if (!host.In([&] { return host->StartHost(); })) std::abort();
    if (!client.In([&] { return client->StartClient(); })) std::abort();
    if (!session.StepUntil([&] { return client->IsConnectedClient(); }, 30)) std::abort();

    const bool toClient = (input[0] & 1) != 0;
    const auto channel =
        (input[0] & 2) != 0 ? engine::NetworkDelivery::Unreliable : engine::NetworkDelivery::Reliable;
    const auto payload = input.subspan(1);
    if (toClient) {
        host.transport->Send(1, payload, channel);  // the client's id on the host's transport
    } else {
        client.transport->Send(client.transport->ServerTransportId(), payload, channel);
    }
    session.Step(3);
    if (!host->IsListening()) std::abort();
    // The host still serves the client: a call from it gets through.
    if (!toClient && client->IsConnectedClient()) {
        auto* avatar = engine::testing::AvatarOf(client->LocalClient().PlayerObject());
        auto* onHost = engine::testing::AvatarOf(host->GetPlayerNetworkObject(client->LocalClientId()));
        if (!avatar || !onHost) std::abort();
        const std::size_t before = onHost->pings.size();
        client.In([&] { avatar->PingServerRpc("alive"); });
        session.Step(2);
        if (onHost->pings.size() != before + 1) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::span<const std::uint8_t> bytes(data, size);
    CheckDecoder(bytes);
    CheckSession(bytes);
    return 0;
}
