/*
 * Carries remote calls between peers. Send wraps a call in a message that names the object, the
 * behaviour, the table level and the index, then queues it for the server or for the listed
 * targets. On arrival, OnServerRpc and OnClientRpc resolve the behaviour and accept only an entry
 * whose kind fits the direction; a server call may also require the sender to own the object. Both
 * end in Invoke, which reads the arguments and runs the call.
 */
#include "engine/net/network_remote_calls.h"

#include <exception>
#include <string>

#include "engine/log/log.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_object.h"
#include "engine/net/network_replication.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {

std::string Describe(const NetworkObject& object) {
    return fmt::format("'{}' (object {})", object.GetGameObject()->Name(), object.NetworkObjectId());
}

}  // namespace

void NetworkRemoteCalls::Send(NetworkBehaviour& behaviour, MessageType type, std::uint8_t level,
                              std::uint16_t index, NetworkDelivery delivery,
                              std::span<const std::uint8_t> arguments,
                              const std::vector<std::uint64_t>& targets) {
    NetworkObject* object = behaviour.networkObject_.Get();
    // Without a network object there is no id to address, so the call is dropped silently.
    if (!object) return;
    const auto fill = [&](RpcMessage& message) {
        message.objectId = object->NetworkObjectId();
        message.behaviour = behaviour.behaviourId_;
        message.level = level;
        message.index = index;
        message.arguments = arguments;
    };
    if (type == MessageType::ServerRpc) {
        ServerRpcMessage message;
        fill(message);
        // A server call ignores the targets, and without a link to the server nothing is queued.
        if (NetworkLinks::Peer* server = context_.links.Server())
            context_.links.Enqueue(*server, delivery, NetworkMessage(message));
        return;
    }
    ClientRpcMessage message;
    fill(message);
    context_.links.EnqueueTo(targets, delivery, message);
}

void NetworkRemoteCalls::Invoke(NetworkBehaviour& behaviour, const RpcEntry& entry, const RpcMessage& message,
                                std::uint64_t senderId) {
    auto reader = BufferSerializer::Reader(message.arguments);
    // Tells the two failures apart: if still false when an exception arrives, the arguments could
    // not be read and the message is dropped as the sender's; if true, the called method itself
    // threw, which is only logged.
    bool decoded = false;
    const MessageType type = entry.kind == RpcKind::Server ? MessageType::ServerRpc : MessageType::ClientRpc;
    // The table outlives the behaviour, which the call may destroy.
    const std::string& className = behaviour.rpcTables_[message.level]->className;
    try {
        entry.invoke(behaviour, reader, context_.config.readLimits, senderId, decoded);
    } catch (const std::exception& e) {
        if (!decoded) {
            context_.Drop(senderId, type,
                          fmt::format("the arguments of call #{} of {} do not read: {}", message.index,
                                      className, e.what()));
        } else {
            Log::Error("Call #{} of {} threw: {}", message.index, className, e.what());
        }
    }
}

void NetworkRemoteCalls::OnServerRpc(std::uint64_t senderId, const ServerRpcMessage& message) {
    NetworkBehaviour* behaviour =
        objects_.Resolve(senderId, MessageType::ServerRpc, message.objectId, message.behaviour);
    if (!behaviour) return;
    const RpcEntry* entry = behaviour->EntryAt(message.level, message.index);
    // Level and index come from the message, so the entry has to be found before Invoke uses the
    // level to index the tables. The kind test keeps a client call from being run as a server
    // call.
    if (!entry || entry->kind != RpcKind::Server) {
        context_.Drop(senderId, MessageType::ServerRpc,
                      fmt::format("no server call {}.{} on {}", message.level, message.index,
                                  Describe(*behaviour->GetNetworkObject())));
        return;
    }
    const NetworkObject& object = *behaviour->GetNetworkObject();
    // A call on an object owned by client 2 that arrives from client 1 is refused here. It can be
    // an honest one, sent before a change of owner reached the sender.
    if (entry->requireOwnership && object.OwnerClientId() != senderId) {
        ++context_.statistics.messagesDropped;
        Log::Warning(
            "Refused server call #{} of {} on {} from client {}: only its owner (client {}) may call it",
            message.index, behaviour->rpcTables_[message.level]->className, Describe(object), senderId,
            object.OwnerClientId());
        return;
    }
    Invoke(*behaviour, *entry, message, senderId);
}

void NetworkRemoteCalls::OnClientRpc(const ClientRpcMessage& message) {
    // Client calls are taken as coming from the server, so drops and the invoked entry get its id
    // as the sender.
    constexpr std::uint64_t server = NetworkContext::ServerClientId;
    NetworkBehaviour* behaviour =
        objects_.Resolve(server, MessageType::ClientRpc, message.objectId, message.behaviour);
    if (!behaviour) return;
    const RpcEntry* entry = behaviour->EntryAt(message.level, message.index);
    // The mirror of the server side's test: an index that names a server call must not run here.
    if (!entry || entry->kind != RpcKind::Client) {
        context_.Drop(server, MessageType::ClientRpc,
                      fmt::format("no client call {}.{} on {}", message.level, message.index,
                                  Describe(*behaviour->GetNetworkObject())));
        return;
    }
    Invoke(*behaviour, *entry, message, server);
}

}  // namespace engine
