// The base of networked components: a behaviour on a network object (on its game object or one of
// its children) that knows its role on this peer, has hooks for spawning, despawning, ownership
// and parenting, and carries remote calls (remote_call.h) and network variables.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/net/network_list.h"
#include "engine/net/network_variable.h"
#include "engine/net/remote_call.h"
#include "engine/scene/behaviour.h"

namespace engine {

class NetworkManager;
class NetworkObject;

class NetworkBehaviour : public Behaviour {
public:
    NetworkManager* GetNetworkManager() const;
    // The network object this behaviour belongs to: the nearest one on its object or above.
    NetworkObject* GetNetworkObject() const;

    bool IsServer() const;
    bool IsClient() const;
    bool IsHost() const;
    bool IsSpawned() const;
    bool IsOwner() const;
    bool IsOwnedByServer() const;
    bool IsLocalPlayer() const;
    std::uint64_t OwnerClientId() const;
    std::uint64_t NetworkObjectId() const;
    // This behaviour's place among its network object's behaviours.
    std::uint16_t NetworkBehaviourId() const { return behaviourId_; }

    const std::vector<NetworkVariableBase*>& NetworkVariables() const { return variables_; }
    const std::vector<const RpcTable*>& RpcTables() const { return rpcTables_; }

protected:
    // Called on every peer, after the object's variables hold their spawn values.
    virtual void OnNetworkSpawn() {}
    virtual void OnNetworkDespawn() {}
    virtual void OnGainedOwnership() {}
    virtual void OnLostOwnership() {}
    // On every peer, after the owner changed.
    virtual void OnOwnershipChanged(std::uint64_t /*previous*/, std::uint64_t /*current*/) {}
    // The network parent of the object changed (null: it has none now).
    virtual void OnNetworkObjectParentChanged(NetworkObject* /*parent*/) {}
    // Every network tick, on every peer, before the tick's messages are sent.
    virtual void OnNetworkTick() {}

    // The networked base's clean-up: a behaviour destroyed while spawned runs OnNetworkDespawn.
    // Subclasses that override it call it first.
    void OnDestroy() override;

    // The start of every remote call's body (remote_call.h): sends the call where it has to go
    // and says whether the body runs on this peer.
    template <auto Method, class... A>
    bool RunsHere(ServerRpcParams& params, A&&... arguments) {
        using Traits = detail::RpcTraits<Method>;
        static_assert(std::is_same_v<typename Traits::Params, ServerRpcParams>, "not a server call");
        static_assert(sizeof...(A) == Traits::arity, "pass every argument of the call");
        if (params.IsReceived()) return true;
        RpcAddress address;
        if (!FindRpc(detail::RpcKey<Method>(), RpcKind::Server, address)) return false;
        const RpcRoute route = RouteServerRpc(address, params);
        if (route != RpcRoute::Send) return route == RpcRoute::RunHere;
        auto writer = BufferSerializer::Writer(64);
        detail::WriteArguments<typename Traits::Values>(writer, std::make_index_sequence<Traits::arity>(),
                                                        std::forward<A>(arguments)...);
        SendRpc(address, writer.Bytes(), {});
        return false;
    }
    template <auto Method, class... A>
    bool RunsHere(ClientRpcParams& params, A&&... arguments) {
        using Traits = detail::RpcTraits<Method>;
        static_assert(std::is_same_v<typename Traits::Params, ClientRpcParams>, "not a client call");
        static_assert(sizeof...(A) == Traits::arity, "pass every argument of the call");
        if (params.IsReceived()) return true;
        RpcAddress address;
        if (!FindRpc(detail::RpcKey<Method>(), RpcKind::Client, address)) return false;
        std::vector<std::uint64_t> targets;
        const RpcRoute route = RouteClientRpc(address, params, targets);
        if (route == RpcRoute::Drop) return false;
        if (!targets.empty()) {
            auto writer = BufferSerializer::Writer(64);
            detail::WriteArguments<typename Traits::Values>(writer, std::make_index_sequence<Traits::arity>(),
                                                            std::forward<A>(arguments)...);
            SendRpc(address, writer.Bytes(), targets);
        }
        return route == RpcRoute::RunHere;
    }

private:
    friend class NetworkObject;
    friend class NetworkManager;
    friend class NetworkReplication;
    friend class NetworkRemoteCalls;
    friend class NetworkVariableBase;
    template <class>
    friend class RemoteCalls;

    struct RpcAddress {
        const RpcEntry* entry = nullptr;
        std::uint8_t level = 0;
        std::uint16_t index = 0;
    };
    enum class RpcRoute { Drop, RunHere, Send };

    void RegisterRemoteCalls(const RpcTable& table);
    std::uint16_t RegisterVariable(NetworkVariableBase* variable);
    bool FindRpc(const void* key, RpcKind kind, RpcAddress& address) const;
    RpcRoute RouteServerRpc(const RpcAddress& address, ServerRpcParams& params);
    RpcRoute RouteClientRpc(const RpcAddress& address, ClientRpcParams& params,
                            std::vector<std::uint64_t>& targets);
    void SendRpc(const RpcAddress& address, std::span<const std::uint8_t> arguments,
                 const std::vector<std::uint64_t>& targets);
    const RpcEntry* EntryAt(std::uint8_t level, std::uint16_t index) const;
    void NoteVariableDirty();

    // Each hook runs once per spawn.
    void RunSpawn();
    void RunDespawn();

    std::vector<const RpcTable*> rpcTables_;
    std::vector<NetworkVariableBase*> variables_;
    Ref<NetworkObject> networkObject_;
    std::uint16_t behaviourId_ = 0;
    bool attached_ = false;     // listed by a spawned network object
    bool spawnHooked_ = false;  // OnNetworkSpawn ran and OnNetworkDespawn has not
    bool dirtyQueued_ = false;
};

}  // namespace engine
