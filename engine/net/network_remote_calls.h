// Remote calls on the wire: sends a behaviour's server or client call to where it goes, and
// runs a received one on the behaviour it names once its sender may make it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/net/network_context.h"
#include "engine/net/network_message.h"
#include "engine/net/remote_call.h"

namespace engine {

class NetworkBehaviour;
class NetworkReplication;

class NetworkRemoteCalls {
public:
    NetworkRemoteCalls(NetworkContext& context, NetworkReplication& objects)
        : context_(context), objects_(objects) {}

    // A server call goes to the server; a client call to each of `targets`.
    void Send(NetworkBehaviour& behaviour, MessageType type, std::uint8_t level, std::uint16_t index,
              NetworkDelivery delivery, std::span<const std::uint8_t> arguments,
              const std::vector<std::uint64_t>& targets);
    void OnServerRpc(std::uint64_t senderId, const ServerRpcMessage& message);
    void OnClientRpc(const ClientRpcMessage& message);

private:
    void Invoke(NetworkBehaviour& behaviour, const RpcEntry& entry, const RpcMessage& message,
                std::uint64_t senderId);

    NetworkContext& context_;
    NetworkReplication& objects_;
};

}  // namespace engine
