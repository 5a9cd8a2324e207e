// Networking through the loopback transport: raw payloads per second, remote calls per second
// from a client to the host (encode, batch, deliver, decode, dispatch), and the host's cost per
// tick with 15 clients each sending the pose of its own player object at 60 ticks per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_object.h"
#include "engine/net/network_transform.h"
#include "engine/testing/loopback_session.h"

namespace {

using namespace engine;

// One class serves both ends of the call. The client's copy is used for sending, and the host's
// copy of the same player object gathers the total that the benchmark checks at the end.
class Counter final : public NetworkBehaviour {
public:
    std::int64_t total = 0;
    void AddServerRpc(std::int32_t value, ServerRpcParams params = {}) {
        // The method is its own sender: where RunsHere returns false the body stops, and the sum
        // changes just where the call is meant to execute. The arguments are handed over so that
        // the call can be passed on with them.
        if (!RunsHere<&Counter::AddServerRpc>(params, value)) return;
        total += value;
    }

private:
    // Ties the remote method to this instance. A further remote call needs its own entry in this
    // list.
    RemoteCalls<Counter> remoteCalls{this, ServerRpc<&Counter::AddServerRpc>{}};
};

class OwnerTransform final : public NetworkTransform {
protected:
    // Returning false makes the owner's pose the one that counts. The pose benchmark needs this,
    // because there each client moves its own player object and the host receives the result.
    bool OnIsServerAuthoritative() const override { return false; }
};

void Quiet() {
    // A static local is initialised once, so the log settings are made on the first call and later
    // calls from other benchmarks cost almost nothing.
    static const bool done = [] {
        Log::SetConsoleEnabled(false);
        Log::SetLevel(LogLevel::Error);
        return true;
    }();
    (void)done;
}

void BM_LoopbackTransportPayloads(benchmark::State& state) {
    Quiet();
    auto network = LoopbackNetwork::Create();
    LoopbackTransport server(network);
    LoopbackTransport client(network);
    server.StartServer();
    client.StartClient();
    TransportEvent event;
    // Both queues are emptied of what starting up left in them, so that the timed loop meets
    // payloads and no connection events.
    while (server.PollEvent(event)) {
    }
    while (client.PollEvent(event)) {
    }
    const std::vector<std::uint8_t> payload(64, 7);
    constexpr int kBatch = 1000;
    for (auto _ : state) {
        // A whole batch is queued before the server reads any of it, then the queue is drained to
        // the end. A pass therefore covers 1000 payloads of 64 bytes, sent and received, and
        // leaves nothing for the next one.
        for (int i = 0; i < kBatch; ++i)
            client.Send(client.ServerTransportId(), payload, NetworkDelivery::Reliable);
        while (server.PollEvent(event)) benchmark::DoNotOptimize(event.payload.data());
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_LoopbackTransportPayloads)->Unit(benchmark::kMicrosecond);

void BM_ServerCallsThroughLoopback(benchmark::State& state) {
    Quiet();
    LoopbackSession session;
    // Both peers run the same setup, so they agree on the prefab. Add has to come before Find,
    // whose result is dereferenced straight away.
    const auto configure = [](NetworkManager& manager) {
        manager.Config().prefabs.Add(Prefab{"Counter", [](GameObject& root) {
                                                root.AddComponent<NetworkObject>();
                                                root.AddComponent<Counter>();
                                            }});
        manager.Config().playerPrefab = *manager.Config().prefabs.Find("Counter");
    };
    auto& host = session.AddPeer("host", configure);
    auto& client = session.AddPeer("client", configure);
    host.In([&] { return host->StartHost(); });
    client.In([&] { return client->StartClient(); });
    session.StepUntil([&] { return client->IsConnectedClient(); });
    // Taken after the connection is up, because the player object is reached through the connected
    // client. The two pointers are the client's and the host's copies of one player object.
    auto* sender = client->LocalClient().PlayerObject()->GetComponent<Counter>();
    auto* receiver = host->GetPlayerNetworkObject(client->LocalClientId())->GetComponent<Counter>();
    const auto calls = static_cast<int>(state.range(0));
    for (auto _ : state) {
        client.In([&] {
            for (int i = 0; i < calls; ++i) sender->AddServerRpc(1);
        });
        // The client ticks first to send its batch and the host ticks next to take it in. In the
        // opposite order the last batch would still be under way when the totals are compared.
        client.runtime->Tick(1.0f / 60.0f);
        host.runtime->Tick(1.0f / 60.0f);
    }
    // Each call adds 1, so the total must equal the number of calls: 50 passes of 100 calls give
    // 5000. A lost or a doubled call both break the equality.
    if (receiver->total != static_cast<std::int64_t>(state.iterations()) * calls)
        state.SkipWithError("calls were lost");
    state.SetItemsProcessed(state.iterations() * calls);
}
BENCHMARK(BM_ServerCallsThroughLoopback)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_HostTickWith15ClientsSendingPoses(benchmark::State& state) {
    Quiet();
    constexpr int kClients = 15;
    LoopbackSession session;
    const auto configure = [](NetworkManager& manager) {
        // Matches the 1/60 s frames below, so that a frame corresponds to one network tick.
        manager.Config().tickRate = 60;
        manager.Config().playerPrefab = Prefab{"Player", [](GameObject& root) {
                                                   root.AddComponent<NetworkObject>();
                                                   root.AddComponent<OwnerTransform>();
                                               }};
    };
    auto& host = session.AddPeer("host", configure);
    host.In([&] { return host->StartHost(); });
    std::vector<LoopbackSession::Peer*> clients;
    for (int i = 0; i < kClients; ++i) {
        auto& client = session.AddPeer("client" + std::to_string(i), configure);
        client.In([&] { return client->StartClient(); });
        // Keeps the address of the peer that AddPeer returned, which therefore has to stay valid
        // while further peers are added.
        clients.push_back(&client);
    }
    // Without all 15 connections the loop would ask for player objects that may not exist, so the
    // benchmark ends here with an error.
    if (!session.StepUntil([&] {
            for (auto* client : clients) {
                if (!client->manager->IsConnectedClient()) return false;
            }
            return true;
        })) {
        state.SkipWithError("the clients did not connect");
        return;
    }
    // The counts so far come from connecting and spawning. Subtracting them later leaves the
    // traffic of the measured ticks.
    const std::uint64_t receivedBefore = host->Statistics().messagesReceived;
    const std::uint64_t sentBefore = host->Statistics().messagesSent;
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        for (std::size_t i = 0; i < clients.size(); ++i) {
            Transform* body = clients[i]->manager->LocalClient().PlayerObject()->GetTransform();
            // The pose changes in every frame, which gives each transform something new to send.
            // The index shifts x, so the clients don't all move alike, and the turn is 1.5 degrees
            // per frame.
            body->SetPosition(Vec3(std::sin(t + static_cast<float>(i)), 0.0f, std::cos(t)) * 5.0f);
            body->SetRotation(Euler(0.0f, t * 90.0f, 0.0f));
            clients[i]->runtime->Tick(1.0f / 60.0f);
        }
        // The clients have already ticked, so their messages are waiting. The clock covers the
        // host's tick alone, and the work of 15 clients stays out of the result.
        const auto start = std::chrono::steady_clock::now();
        host.runtime->Tick(1.0f / 60.0f);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    // These are messages of every kind, not poses picked out by type. If each client sends one
    // message per tick, the incoming figure comes to 15.
    const double received = static_cast<double>(host->Statistics().messagesReceived - receivedBefore);
    state.counters["poses_in_per_tick"] = received / static_cast<double>(state.iterations());
    const double sent = static_cast<double>(host->Statistics().messagesSent - sentBefore);
    state.counters["poses_out_per_tick"] = sent / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HostTickWith15ClientsSendingPoses)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
