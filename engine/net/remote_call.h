// Remote procedure calls, declared once per class without generated code. A class lists its
// calls in one RemoteCalls member; a call is known on the wire by the class that declared it (its
// place in the behaviour's class hierarchy) and its place in that list, so every peer running the
// same classes agrees. A call's method starts by asking RunsHere: on the calling side that sends
// the call (and says whether the body also runs here, as on a host); on the receiving side it
// lets the body run.
//
//   class Door : public NetworkBehaviour {
//   public:
//       void OpenServerRpc(float speed, ServerRpcParams params = {}) {
//           if (!RunsHere<&Door::OpenServerRpc>(params, speed)) return;
//           ... runs on the server; params.receive.senderClientId is the caller ...
//       }
//       void OpenedClientRpc(ClientRpcParams params = {}) {
//           if (!RunsHere<&Door::OpenedClientRpc>(params)) return;
//           ... runs on the targeted clients ...
//       }
//   private:
//       RemoteCalls<Door> remoteCalls{this, ServerRpc<&Door::OpenServerRpc>{.requireOwnership = false},
//                                     ClientRpc<&Door::OpenedClientRpc>{}};
//   };
//
// Server calls go from any client to the server and carry the real sender; unless the
// declaration waives it, only the owner of the object may call (a refused call is dropped with
// one log line). Client calls go from the server to all clients, to a list, or to all but a list;
// a client accepts them only from the server. Arguments are the method's parameters before the
// trailing params; they pass through the buffer serialiser (network_value.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/net/network_transport.h"
#include "engine/net/network_value.h"

namespace engine {

class NetworkBehaviour;
class NetworkManager;

namespace detail {
struct RpcAccess;
}

struct ServerRpcSendParams {};
struct ServerRpcReceiveParams {
    std::uint64_t senderClientId = 0;
};
struct ServerRpcParams {
    ServerRpcSendParams send;
    ServerRpcReceiveParams receive;
    // True while the body runs because the call arrived (or runs where it was called).
    bool IsReceived() const { return received_; }

private:
    friend struct detail::RpcAccess;
    bool received_ = false;
};

struct ClientRpcSendParams {
    std::optional<std::vector<std::uint64_t>> targetClientIds;  // only these; every client when unset
    std::vector<std::uint64_t> exceptClientIds;                 // none of these
};
struct ClientRpcReceiveParams {
    std::uint64_t senderClientId = 0;
};
struct ClientRpcParams {
    ClientRpcSendParams send;
    ClientRpcReceiveParams receive;
    bool IsReceived() const { return received_; }

    static ClientRpcParams To(std::vector<std::uint64_t> clientIds) {
        ClientRpcParams params;
        params.send.targetClientIds = std::move(clientIds);
        return params;
    }
    static ClientRpcParams AllExcept(std::vector<std::uint64_t> clientIds) {
        ClientRpcParams params;
        params.send.exceptClientIds = std::move(clientIds);
        return params;
    }

private:
    friend struct detail::RpcAccess;
    bool received_ = false;
};

enum class RpcKind : std::uint8_t { Server, Client };

// One declared call: how it travels and how a received one is decoded and run.
struct RpcEntry {
    using Invoke = void (*)(NetworkBehaviour& behaviour, BufferSerializer& arguments,
                            const NetworkReadLimits& limits, std::uint64_t senderClientId, bool& decoded);
    const void* key = nullptr;
    RpcKind kind = RpcKind::Server;
    bool requireOwnership = true;
    NetworkDelivery delivery = NetworkDelivery::Reliable;
    Invoke invoke = nullptr;
};

// The calls one class declared, in declaration order.
struct RpcTable {
    std::string className;
    std::vector<RpcEntry> entries;
};

template <auto Method>
struct ServerRpc {
    bool requireOwnership = true;
    NetworkDelivery delivery = NetworkDelivery::Reliable;
};

template <auto Method>
struct ClientRpc {
    NetworkDelivery delivery = NetworkDelivery::Reliable;
};

namespace detail {

std::string DemangledName(const char* mangled);

// A distinct address per method: the call's identity inside this process.
template <auto Method>
inline char rpcKeyTag = 0;
template <auto Method>
const void* RpcKey() {
    return &rpcKeyTag<Method>;
}

template <class M>
struct MethodTraits;
template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...)> {
    using Class = C;
    using Parameters = std::tuple<A...>;
};
template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...) noexcept> : MethodTraits<R (C::*)(A...)> {};

template <class Tuple>
struct SplitParams;
template <>
struct SplitParams<std::tuple<>> {
    using Values = std::tuple<>;
    using Params = void;
};
template <class... A>
struct SplitParams<std::tuple<A...>> {
    using Last = std::decay_t<std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>>;
    static constexpr bool hasParams =
        std::is_same_v<Last, ServerRpcParams> || std::is_same_v<Last, ClientRpcParams>;
    template <std::size_t... I>
    static auto Take(std::index_sequence<I...>)
        -> std::tuple<std::decay_t<std::tuple_element_t<I, std::tuple<A...>>>...>;
    using Values = decltype(Take(std::make_index_sequence<sizeof...(A) - (hasParams ? 1 : 0)>()));
    using Params = std::conditional_t<hasParams, Last, void>;
};

template <auto Method>
struct RpcTraits {
    using Traits = MethodTraits<decltype(Method)>;
    using Class = typename Traits::Class;
    using Split = SplitParams<typename Traits::Parameters>;
    using Values = typename Split::Values;
    using Params = typename Split::Params;
    static constexpr std::size_t arity = std::tuple_size_v<Values>;
};

struct RpcAccess {
    template <class P>
    static P Received(std::uint64_t sender) {
        P params;
        params.received_ = true;
        params.receive.senderClientId = sender;
        return params;
    }
    template <class P>
    static void MarkReceived(P& params, std::uint64_t sender) {
        params.received_ = true;
        params.receive.senderClientId = sender;
    }
};

template <auto Method>
void InvokeReceived(NetworkBehaviour& behaviour, BufferSerializer& arguments, const NetworkReadLimits& limits,
                    std::uint64_t senderClientId, bool& decoded) {
    using Traits = RpcTraits<Method>;
    typename Traits::Values values;
    std::apply([&](auto&... value) { (ReadNetworkValue(arguments, value, limits), ...); }, values);
    if (arguments.Remaining() != 0) {
        BufferSerializer::Fail(std::to_string(arguments.Remaining()) + " bytes after the last argument");
    }
    decoded = true;
    auto& self = static_cast<typename Traits::Class&>(behaviour);
    auto params = RpcAccess::Received<typename Traits::Params>(senderClientId);
    std::apply([&](auto&... value) { (self.*Method)(std::move(value)..., params); }, values);
}

template <class Values, std::size_t... I, class... A>
void WriteArguments(BufferSerializer& writer, std::index_sequence<I...>, A&&... arguments) {
    (WriteNetworkValue<std::tuple_element_t<I, Values>>(
         writer, static_cast<const std::tuple_element_t<I, Values>&>(std::forward<A>(arguments))),
     ...);
}

template <auto Method>
RpcEntry MakeEntry(const ServerRpc<Method>& declaration) {
    static_assert(std::is_same_v<typename RpcTraits<Method>::Params, ServerRpcParams>,
                  "a server call takes ServerRpcParams last");
    return RpcEntry{RpcKey<Method>(), RpcKind::Server, declaration.requireOwnership, declaration.delivery,
                    &InvokeReceived<Method>};
}

template <auto Method>
RpcEntry MakeEntry(const ClientRpc<Method>& declaration) {
    static_assert(std::is_same_v<typename RpcTraits<Method>::Params, ClientRpcParams>,
                  "a client call takes ClientRpcParams last");
    return RpcEntry{RpcKey<Method>(), RpcKind::Client, false, declaration.delivery, &InvokeReceived<Method>};
}

template <class T, class... D>
const RpcTable& TableFor(const D&... declarations) {
    static const RpcTable table{DemangledName(typeid(T).name()), {MakeEntry(declarations)...}};
    return table;
}

}  // namespace detail

// The list of a class's remote calls: a member of the class, made with `this` and the
// declarations in order. Members are made base class first, so a derived class's list comes
// after its base's on every peer.
template <class T>
class RemoteCalls {
public:
    template <class... D>
    RemoteCalls(T* self, const D&... declarations) {
        static_assert(sizeof...(D) > 0, "declare at least one call");
        static_assert(sizeof...(D) <= 0xFFFF, "too many calls in one class");
        self->NetworkBehaviour::RegisterRemoteCalls(detail::TableFor<T>(declarations...));
    }
};

}  // namespace engine
