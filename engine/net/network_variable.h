// Values a network behaviour shares with its peers. A variable is a member of the behaviour,
// made with `this`; its place among the behaviour's variables (base class first, then
// declaration order) names it on the wire. Who may read it (everyone, or the owner and the
// server) and who may write it (the server, or the owner) is fixed when it is made. A write by
// anyone else is refused with one log line and changes nothing, on the writer and on the server.
// Writes are sent at the end of the frame (the last value of the frame); every peer that applies a
// change raises OnValueChanged with the previous and the new value.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "engine/event/event.h"
#include "engine/net/network_value.h"

namespace engine {

class NetworkBehaviour;

enum class NetworkVariableReadPermission : std::uint8_t { Everyone, Owner };
enum class NetworkVariableWritePermission : std::uint8_t { Server, Owner };

struct NetworkVariablePermissions {
    NetworkVariableReadPermission read = NetworkVariableReadPermission::Everyone;
    NetworkVariableWritePermission write = NetworkVariableWritePermission::Server;
};

class NetworkVariableBase {
public:
    NetworkVariableBase(NetworkBehaviour* behaviour, NetworkVariablePermissions permissions);
    virtual ~NetworkVariableBase() = default;
    NetworkVariableBase(const NetworkVariableBase&) = delete;
    NetworkVariableBase& operator=(const NetworkVariableBase&) = delete;

    const NetworkVariablePermissions& Permissions() const { return permissions_; }
    NetworkBehaviour* Behaviour() const { return behaviour_; }
    std::uint16_t Index() const { return index_; }
    // Whether this peer may write now (true before the behaviour is spawned).
    bool CanWrite() const;
    bool CanClientRead(std::uint64_t clientId, std::uint64_t ownerClientId) const;
    bool CanClientWrite(std::uint64_t clientId, std::uint64_t ownerClientId) const;

    // The network layer's side.
    bool IsDirty() const { return dirty_; }
    // The client a relayed change came from (not sent back to it).
    std::optional<std::uint64_t> RelayedFrom() const { return relayedFrom_; }
    virtual void WriteFull(BufferSerializer& writer) const = 0;
    virtual void WriteDelta(BufferSerializer& writer) const = 0;
    // Applies a full state or a change, all or nothing; throws InvalidOperationError when the
    // bytes do not parse (or break the variable's rules) and then leaves the value as it was.
    virtual void Read(std::span<const std::uint8_t> bytes, const NetworkReadLimits& limits,
                      bool raiseEvents) = 0;
    virtual void ClearDirty() {
        dirty_ = false;
        relayedFrom_.reset();
    }
    // After a client's change was applied on the server: send it on to the other readers.
    void MarkRelayed(std::uint64_t fromClientId);

protected:
    // The change last read is about to be relayed.
    virtual void PrepareRelay() {}
    // False (and one warning logged) when this peer may not write.
    bool CheckWrite() const;
    // Changes are sent only once the behaviour is spawned; before, they are the initial state.
    bool IsTracked() const;
    void MarkDirty();

private:
    NetworkBehaviour* behaviour_;
    NetworkVariablePermissions permissions_;
    std::uint16_t index_ = 0;
    bool dirty_ = false;
    std::optional<std::uint64_t> relayedFrom_;
};

template <NetworkValueType T>
class NetworkVariable final : public NetworkVariableBase {
public:
    explicit NetworkVariable(NetworkBehaviour* behaviour, T value = T(),
                             NetworkVariablePermissions permissions = {})
        : NetworkVariableBase(behaviour, permissions), value_(std::move(value)) {}

    const T& Value() const { return value_; }
    // False when this peer may not write (the value stays as it was).
    bool SetValue(T value) {
        if (!CheckWrite()) return false;
        if constexpr (std::equality_comparable<T>) {
            if (value == value_) return true;
        }
        T previous = std::exchange(value_, std::move(value));
        MarkDirty();
        OnValueChanged.Invoke(previous, value_);
        return true;
    }

    Event<const T&, const T&> OnValueChanged;  // (previous, current)

    void WriteFull(BufferSerializer& writer) const override { WriteNetworkValue(writer, value_); }
    void WriteDelta(BufferSerializer& writer) const override { WriteNetworkValue(writer, value_); }
    void Read(std::span<const std::uint8_t> bytes, const NetworkReadLimits& limits,
              bool raiseEvents) override {
        auto reader = BufferSerializer::Reader(bytes);
        T received{};
        ReadNetworkValue(reader, received, limits);
        if (reader.Remaining() != 0) BufferSerializer::Fail("Bytes left after a variable's value");
        if constexpr (std::equality_comparable<T>) {
            if (received == value_) return;
        }
        T previous = std::exchange(value_, std::move(received));
        if (raiseEvents) OnValueChanged.Invoke(previous, value_);
    }

private:
    T value_;
};

}  // namespace engine
