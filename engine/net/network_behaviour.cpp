/*
 * Works out a behaviour's role on this peer, decides where its remote calls run, and reports
 * changed variables to the manager. A remote call enters through RunsHere in the header, which
 * finds the table entry with FindRpc, asks RouteServerRpc or RouteClientRpc what to do, and hands
 * written arguments to SendRpc. Variables register themselves with their behaviour when
 * constructed and later reach the manager through NoteVariableDirty. The attached_ flag gates that
 * path and IsSpawned, while spawnHooked_ keeps the spawn and despawn hooks paired.
 */
#include "engine/net/network_behaviour.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/log/log.h"
#include "engine/net/network_manager.h"
#include "engine/net/network_object.h"
#include "engine/runtime/runtime.h"

namespace engine {

namespace detail {
// Turns a type name such as "N6engine3FooE" into "engine::Foo", and returns the input unchanged
// when it cannot be demangled. The demangler allocates its result with malloc, hence std::free as
// the deleter.
std::string DemangledName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}
}  // namespace detail

NetworkManager* NetworkBehaviour::GetNetworkManager() const { return GetRuntime().Find<NetworkManager>(); }

NetworkObject* NetworkBehaviour::GetNetworkObject() const {
    // The stored reference comes first; the search through the parents covers a behaviour that has
    // none set.
    if (NetworkObject* object = networkObject_.Get()) return object;
    return GetComponentInParent<NetworkObject>(true);
}

bool NetworkBehaviour::IsServer() const {
    const NetworkManager* manager = GetNetworkManager();
    return manager && manager->IsServer();
}

bool NetworkBehaviour::IsClient() const {
    const NetworkManager* manager = GetNetworkManager();
    return manager && manager->IsClient();
}

bool NetworkBehaviour::IsHost() const {
    const NetworkManager* manager = GetNetworkManager();
    return manager && manager->IsHost();
}

bool NetworkBehaviour::IsSpawned() const {
    const NetworkObject* object = networkObject_.Get();
    // Uses the stored reference and not the parent search, so a spawned object further up does not
    // count until it has listed this behaviour.
    return attached_ && object && object->IsSpawned();
}

// In these three, IsSpawned must be tested first: it proves that networkObject_ is set before it
// is dereferenced.
bool NetworkBehaviour::IsOwner() const { return IsSpawned() && networkObject_->IsOwner(); }
bool NetworkBehaviour::IsOwnedByServer() const { return IsSpawned() && networkObject_->IsOwnedByServer(); }
bool NetworkBehaviour::IsLocalPlayer() const { return IsSpawned() && networkObject_->IsLocalPlayer(); }

std::uint64_t NetworkBehaviour::OwnerClientId() const {
    const NetworkObject* object = GetNetworkObject();
    // With no network object the server counts as the owner.
    return object ? object->OwnerClientId() : NetworkManager::ServerClientId;
}

std::uint64_t NetworkBehaviour::NetworkObjectId() const {
    const NetworkObject* object = GetNetworkObject();
    return object ? object->NetworkObjectId() : 0;
}

void NetworkBehaviour::OnDestroy() {
    if (spawnHooked_) {
        // Cleared before the hook, so a RunDespawn reached from inside it cannot run the hook a
        // second time.
        spawnHooked_ = false;
        OnNetworkDespawn();
    }
    // Cleared after the hook, so OnNetworkDespawn does not lose its spawned state through this
    // flag. From here on NoteVariableDirty does nothing.
    attached_ = false;
}

void NetworkBehaviour::RunSpawn() {
    if (spawnHooked_) return;
    spawnHooked_ = true;
    OnNetworkSpawn();
}

void NetworkBehaviour::RunDespawn() {
    if (!spawnHooked_) return;
    spawnHooked_ = false;
    OnNetworkDespawn();
}

void NetworkBehaviour::RegisterRemoteCalls(const RpcTable& table) {
    // A level has to fit in the 8 bits of RpcAddress, so 256 tables are accepted, as levels 0 to
    // 255, and the next one is refused.
    if (rpcTables_.size() > 0xFF) {
        Log::Error("Too many classes with remote calls in the hierarchy of {}", table.className);
        return;
    }
    // Only the address is stored, so the table must outlive the behaviour.
    rpcTables_.push_back(&table);
}

// The index is the position in registration order: the first variable gets 0, the next 1. The
// pointer is not owned.
std::uint16_t NetworkBehaviour::RegisterVariable(NetworkVariableBase* variable) {
    variables_.push_back(variable);
    return static_cast<std::uint16_t>(variables_.size() - 1);
}

// Searches the tables level by level for the method's key. The second entry of the first table
// gives level 0, index 1, a pair that EntryAt turns back into the entry. A key found with the
// wrong kind ends the search with an error.
bool NetworkBehaviour::FindRpc(const void* key, RpcKind kind, RpcAddress& address) const {
    for (std::size_t level = 0; level < rpcTables_.size(); ++level) {
        const auto& entries = rpcTables_[level]->entries;
        for (std::size_t index = 0; index < entries.size(); ++index) {
            if (entries[index].key != key) continue;
            if (entries[index].kind != kind) {
                Log::Error("Call #{} of {} is declared as a {} call", index, rpcTables_[level]->className,
                           entries[index].kind == RpcKind::Server ? "server" : "client");
                return false;
            }
            address = RpcAddress{&entries[index], static_cast<std::uint8_t>(level),
                                 static_cast<std::uint16_t>(index)};
            return true;
        }
    }
    Log::Error("A remote call of '{}' is not declared in its class's RemoteCalls", GetGameObject()->Name());
    return false;
}

// Both numbers are bounds-checked, and a pair outside the tables gives null, which the caller has
// to test for.
const RpcEntry* NetworkBehaviour::EntryAt(std::uint8_t level, std::uint16_t index) const {
    if (level >= rpcTables_.size()) return nullptr;
    const auto& entries = rpcTables_[level]->entries;
    return index < entries.size() ? &entries[index] : nullptr;
}

// Drop means the reason has been logged, Send means this peer is a client and the call has to
// travel, and RunHere means this peer is the server and the body runs at once.
NetworkBehaviour::RpcRoute NetworkBehaviour::RouteServerRpc(const RpcAddress& address,
                                                            ServerRpcParams& params) {
    NetworkManager* manager = GetNetworkManager();
    if (!manager || !manager->IsListening() || !IsSpawned()) {
        Log::Warning("A server call of {} on '{}' was dropped: the object is not spawned",
                     rpcTables_[address.level]->className, GetGameObject()->Name());
        return RpcRoute::Drop;
    }
    if (!manager->IsServer()) {
        if (!manager->IsApproved()) {
            Log::Warning("A server call on '{}' was dropped: this client is not connected yet",
                         GetGameObject()->Name());
            return RpcRoute::Drop;
        }
        return RpcRoute::Send;
    }
    const std::uint64_t sender = manager->LocalClientId();
    // Applies to calls made on the server itself: a call that requires ownership is refused there
    // while another client owns the object.
    if (address.entry->requireOwnership && OwnerClientId() != sender) {
        Log::Warning(
            "Refused server call #{} of {} on '{}' from client {}: only its owner (client {}) may call it",
            address.index, rpcTables_[address.level]->className, GetGameObject()->Name(), sender,
            OwnerClientId());
        return RpcRoute::Drop;
    }
    detail::RpcAccess::MarkReceived(params, sender);
    return RpcRoute::RunHere;
}

// Splits the recipients into remote ones, collected in targets, and this peer, reported as
// RunHere. Both can apply at once: a host with remote clients 1, 2 and 3 that excepts 2 gets
// targets 1 and 3 and also runs the body, after RunsHere has sent the call.
NetworkBehaviour::RpcRoute NetworkBehaviour::RouteClientRpc(const RpcAddress& address,
                                                            ClientRpcParams& params,
                                                            std::vector<std::uint64_t>& targets) {
    NetworkManager* manager = GetNetworkManager();
    if (!manager || !manager->IsListening() || !IsSpawned()) {
        Log::Warning("A client call of {} on '{}' was dropped: the object is not spawned",
                     rpcTables_[address.level]->className, GetGameObject()->Name());
        return RpcRoute::Drop;
    }
    if (!manager->IsServer()) {
        Log::Error("Only the server can make client calls ({} on '{}')", rpcTables_[address.level]->className,
                   GetGameObject()->Name());
        return RpcRoute::Drop;
    }
    const auto& connected = manager->ConnectedClients();
    std::vector<std::uint64_t> wanted;
    // An explicit list replaces the default of all connected clients, even when it is empty; the
    // call then reaches nobody.
    if (params.send.targetClientIds) {
        wanted = *params.send.targetClientIds;
    } else {
        wanted = manager->ConnectedClientsIds();
    }
    bool runHere = false;
    for (const std::uint64_t id : wanted) {
        // Exceptions win over an explicit target list too.
        if (std::find(params.send.exceptClientIds.begin(), params.send.exceptClientIds.end(), id) !=
            params.send.exceptClientIds.end()) {
            continue;
        }
        if (!connected.contains(id)) continue;  // unknown targets are dropped
        // The server role was checked above, so IsClient holds here only on a host. Its own id is
        // kept out of targets and the body runs directly instead.
        if (manager->IsClient() && id == manager->LocalClientId()) {
            runHere = true;
        } else if (std::find(targets.begin(), targets.end(), id) == targets.end()) {
            // The search before this keeps ids unique, so a target list of 4, 4 sends one call to
            // client 4.
            targets.push_back(id);
        }
    }
    // Also returned when no target is left; RunsHere then skips the sending.
    if (!runHere) return RpcRoute::Send;
    detail::RpcAccess::MarkReceived(params, NetworkManager::ServerClientId);
    return RpcRoute::RunHere;
}

void NetworkBehaviour::SendRpc(const RpcAddress& address, std::span<const std::uint8_t> arguments,
                               const std::vector<std::uint64_t>& targets) {
    NetworkManager* manager = GetNetworkManager();
    if (!manager) return;
    const MessageType type =
        address.entry->kind == RpcKind::Server ? MessageType::ServerRpc : MessageType::ClientRpc;
    manager->SendRpc(*this, type, address.level, address.index, address.entry->delivery, arguments, targets);
}

void NetworkBehaviour::NoteVariableDirty() {
    // Before the behaviour is attached there is nothing to queue.
    if (!attached_) return;
    if (NetworkManager* manager = GetNetworkManager()) manager->NoteDirty(*this);
}

// Network variables reach their behaviour from here.

NetworkVariableBase::NetworkVariableBase(NetworkBehaviour* behaviour, NetworkVariablePermissions permissions)
    : behaviour_(behaviour), permissions_(permissions) {
    // Needs a fully built NetworkBehaviour base. That holds for a variable that is a member of a
    // subclass, because bases are constructed before members.
    index_ = behaviour->RegisterVariable(this);
}

// Before spawning, any peer may set values. Afterwards exactly one permission applies: with owner
// permission even the server is refused unless IsOwner holds for it.
bool NetworkVariableBase::CanWrite() const {
    if (!behaviour_->IsSpawned()) return true;
    if (permissions_.write == NetworkVariableWritePermission::Server) return behaviour_->IsServer();
    return behaviour_->IsOwner();
}

bool NetworkVariableBase::CheckWrite() const {
    if (CanWrite()) return true;
    const NetworkManager* manager = behaviour_->GetNetworkManager();
    Log::Warning("Refused a write of variable #{} of '{}' on client {}: only {} may write it", index_,
                 behaviour_->GetGameObject()->Name(), manager ? manager->LocalClientId() : 0,
                 permissions_.write == NetworkVariableWritePermission::Server ? "the server" : "its owner");
    return false;
}

bool NetworkVariableBase::IsTracked() const { return behaviour_->IsSpawned(); }

void NetworkVariableBase::MarkDirty() {
    // Writes made before spawning leave no dirty mark.
    if (!IsTracked()) return;
    dirty_ = true;
    // A local write has no client it came from, so an origin left by an earlier relay is cleared.
    relayedFrom_.reset();
    behaviour_->NoteVariableDirty();
}

// Marks the variable dirty like MarkDirty, but without the spawn test, and records the client the
// value came from.
void NetworkVariableBase::MarkRelayed(std::uint64_t fromClientId) {
    PrepareRelay();
    dirty_ = true;
    relayedFrom_ = fromClientId;
    behaviour_->NoteVariableDirty();
}

bool NetworkVariableBase::CanClientRead(std::uint64_t clientId, std::uint64_t ownerClientId) const {
    // With read permission for the owner only and owner 3, client 3 may read and client 4 may not.
    return permissions_.read == NetworkVariableReadPermission::Everyone || clientId == ownerClientId;
}

// Judges a given client id, where CanWrite judges this peer. With server write permission it is
// false for every client, the owner included.
bool NetworkVariableBase::CanClientWrite(std::uint64_t clientId, std::uint64_t ownerClientId) const {
    return permissions_.write == NetworkVariableWritePermission::Owner && clientId == ownerClientId;
}

}  // namespace engine
