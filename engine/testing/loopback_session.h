// Several runtimes of one process linked by the loopback transport, for tests, benchmarks and
// fuzz targets: each peer has its own runtime and network manager; Step ticks them all in turn.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/loopback_transport.h"
#include "engine/net/network_manager.h"
#include "engine/runtime/runtime.h"

namespace engine {

class LoopbackSession {
public:
    struct Peer {
        std::unique_ptr<Runtime> runtime;
        NetworkManager* manager = nullptr;
        LoopbackTransport* transport = nullptr;

        NetworkManager* operator->() const { return manager; }
        // Runs `work` with this peer's runtime current.
        template <class F>
        decltype(auto) In(F&& work) const {
            Runtime::Scope scope(*runtime);
            return work();
        }
    };

    LoopbackSession() : network_(LoopbackNetwork::Create()) {}

    // A peer whose manager is set up by `configure` (templates, approval, payload); not started.
    Peer& AddPeer(const std::string& name, const std::function<void(NetworkManager&)>& configure = {}) {
        auto peer = std::make_unique<Peer>();
        peer->runtime = std::make_unique<Runtime>(RuntimeOptions{.name = name});
        Runtime::Scope scope(*peer->runtime);
        peer->manager = &peer->runtime->Get<NetworkManager>();
        auto transport = std::make_unique<LoopbackTransport>(network_);
        peer->transport = transport.get();
        peer->manager->SetTransport(std::move(transport));
        if (configure) configure(*peer->manager);
        peers_.push_back(std::move(peer));
        return *peers_.back();
    }

    // Ticks every peer, in the order they were added, `frames` times.
    void Step(int frames = 1, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) {
            for (auto& peer : peers_) peer->runtime->Tick(seconds);
        }
    }
    // Steps until `done` holds (true) or `maxFrames` pass (false).
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step(1, seconds);
        }
        return done();
    }

    const std::shared_ptr<LoopbackNetwork>& Network() const { return network_; }
    std::vector<std::unique_ptr<Peer>>& Peers() { return peers_; }

private:
    std::shared_ptr<LoopbackNetwork> network_;
    std::vector<std::unique_ptr<Peer>> peers_;
};

}  // namespace engine
