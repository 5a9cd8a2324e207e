// What the game's session code reads of the networking layer: whether a network manager exists,
// whether it is listening, its role, the local client id and the connected clients. The
// networking layer registers its manager's view per runtime; tests register a stand-in. Without
// a view there is no network manager.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Runtime;
}

namespace vexmold {

class INetworkSessionView {
public:
    virtual ~INetworkSessionView() = default;

    virtual bool IsListening() const = 0;
    virtual bool IsHost() const = 0;
    virtual bool IsServer() const = 0;
    virtual std::uint64_t LocalClientId() const = 0;
    // The connected clients as the server knows them, in connection order.
    virtual std::vector<std::uint64_t> ConnectedClientIds() const = 0;

    // The runtime's view, or null when no network manager exists.
    static INetworkSessionView* In(engine::Runtime& runtime);
    static void Set(engine::Runtime& runtime, std::shared_ptr<INetworkSessionView> view);
};

// Answers as it is told.
class FixedNetworkSessionView final : public INetworkSessionView {
public:
    bool listening = true;
    bool host = false;
    bool server = false;
    std::uint64_t localClientId = 0;
    std::vector<std::uint64_t> connectedClientIds;

    bool IsListening() const override { return listening; }
    bool IsHost() const override { return host; }
    bool IsServer() const override { return server; }
    std::uint64_t LocalClientId() const override { return localClientId; }
    std::vector<std::uint64_t> ConnectedClientIds() const override { return connectedClientIds; }
};

}  // namespace vexmold
