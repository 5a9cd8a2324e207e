// The messages peers exchange and their wire form. One transport payload is a batch of frames;
// a frame is a one-byte message type, a uint32 body length and the body. Every body is read with
// the bounded buffer serialiser and must be used up exactly; a frame that does not parse is
// dropped on its own, a batch whose framing breaks is dropped from that point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/math.h"
#include "engine/net/buffer_serializer.h"

namespace engine {

enum class MessageType : std::uint8_t {
    ConnectionRequest = 1,
    ConnectionApproved = 2,
    SynchronizationComplete = 3,
    DisconnectReason = 4,
    CreateObject = 5,
    DestroyObject = 6,
    ChangeOwnership = 7,
    ParentSync = 8,
    ServerRpc = 9,
    ClientRpc = 10,
    VariableDelta = 11,
    SceneLoad = 12,
    SceneLoaded = 13,
};

inline constexpr std::size_t kFrameHeaderSize = 5;
// Caps of the texts inside the engine's own messages.
inline constexpr std::size_t kMaxSceneNameLength = 256;
inline constexpr std::size_t kMaxReasonLength = 1024;

// Client → server, first thing after the link is up: the connection payload.
struct ConnectionRequestMessage {
    std::vector<std::uint8_t> payload;
    void NetworkSerialize(BufferSerializer& s);
};

// Server → client: the client's id and the scenes it has to be in, then the existing objects.
struct ConnectionApprovedMessage {
    std::uint64_t clientId = 0;
    std::vector<std::string> scenes;  // in load order; the first one is loaded as the single scene
    void NetworkSerialize(BufferSerializer& s);
};

struct SynchronizationCompleteMessage {
    void NetworkSerialize(BufferSerializer&) {}
};

struct DisconnectReasonMessage {
    std::string reason;
    void NetworkSerialize(BufferSerializer& s);
};

// One network variable's state inside a spawn.
struct VariableState {
    std::uint16_t behaviour = 0;
    std::uint16_t variable = 0;
    std::vector<std::uint8_t> data;
    void NetworkSerialize(BufferSerializer& s);
};

struct CreateObjectMessage {
    std::uint64_t objectId = 0;
    bool isSceneObject = false;
    std::uint32_t templateHash = 0;  // template objects
    std::string sceneName;           // scene objects: the scene and the object's place in it
    std::uint32_t sceneIndex = 0;
    std::uint64_t ownerClientId = 0;
    bool isPlayerObject = false;
    bool destroyWithScene = false;
    std::uint64_t parentId = 0;  // 0: no network parent; the pose is then in world space
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    std::uint16_t behaviourCount = 0;
    std::vector<VariableState> variables;
    void NetworkSerialize(BufferSerializer& s);
};

struct DestroyObjectMessage {
    std::uint64_t objectId = 0;
    bool destroy = true;
    void NetworkSerialize(BufferSerializer& s);
};

struct ChangeOwnershipMessage {
    std::uint64_t objectId = 0;
    std::uint64_t ownerClientId = 0;
    void NetworkSerialize(BufferSerializer& s);
};

// The object's new network parent (0: none) and its local pose under it.
struct ParentSyncMessage {
    std::uint64_t objectId = 0;
    std::uint64_t parentId = 0;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    void NetworkSerialize(BufferSerializer& s);
};

// A remote call; the rest of the body is the arguments.
struct RpcMessage {
    std::uint64_t objectId = 0;
    std::uint16_t behaviour = 0;
    std::uint8_t level = 0;   // which class of the behaviour's hierarchy declared it
    std::uint16_t index = 0;  // its place among that class's declarations
    std::span<const std::uint8_t> arguments;
    void NetworkSerialize(BufferSerializer& s);
};
struct ServerRpcMessage : RpcMessage {};  // client → server
struct ClientRpcMessage : RpcMessage {};  // server → client

// A change of one network variable; the rest of the body is the change.
struct VariableDeltaMessage {
    std::uint64_t objectId = 0;
    std::uint16_t behaviour = 0;
    std::uint16_t variable = 0;
    std::span<const std::uint8_t> data;
    void NetworkSerialize(BufferSerializer& s);
};

struct SceneLoadMessage {
    std::uint32_t eventId = 0;
    std::string sceneName;
    std::uint8_t mode = 0;  // LoadSceneMode
    void NetworkSerialize(BufferSerializer& s);
};

struct SceneLoadedMessage {
    std::uint32_t eventId = 0;
    std::string sceneName;
    void NetworkSerialize(BufferSerializer& s);
};

using NetworkMessage =
    std::variant<ConnectionRequestMessage, ConnectionApprovedMessage, SynchronizationCompleteMessage,
                 DisconnectReasonMessage, CreateObjectMessage, DestroyObjectMessage, ChangeOwnershipMessage,
                 ParentSyncMessage, ServerRpcMessage, ClientRpcMessage, VariableDeltaMessage,
                 SceneLoadMessage, SceneLoadedMessage>;

MessageType TypeOf(const NetworkMessage& message);
const char* MessageTypeName(MessageType type);

// Appends one frame for the message to `batch`. Remote calls and variable changes carry their
// trailing bytes from their span.
void AppendFrame(std::vector<std::uint8_t>& batch, const NetworkMessage& message);
std::vector<std::uint8_t> EncodeFrame(const NetworkMessage& message);

// Decodes one body; nullopt (and `error` set) when it does not parse or leaves bytes unread.
// Remote calls and variable changes point into `body`.
std::optional<NetworkMessage> DecodeMessage(MessageType type, std::span<const std::uint8_t> body,
                                            std::string& error);

// Walks the frames of a batch.
class FrameReader {
public:
    explicit FrameReader(std::span<const std::uint8_t> batch) : batch_(batch) {}
    struct Frame {
        std::uint8_t type = 0;
        std::span<const std::uint8_t> body;
    };
    // The next frame; nullopt at the end or when the framing breaks (Broken() then says so).
    std::optional<Frame> Next();
    bool Broken() const { return broken_; }
    // What follows the last frame returned.
    std::span<const std::uint8_t> Rest() const { return batch_.subspan(offset_); }

private:
    std::span<const std::uint8_t> batch_;
    std::size_t offset_ = 0;
    bool broken_ = false;
};

// Decodes every frame of a batch, handing each message on; returns the number of frames that did
// not decode (a broken framing counts as one). Used by the fuzz target and by tests.
std::size_t DecodeBatch(std::span<const std::uint8_t> batch,
                        const std::function<void(const NetworkMessage&)>& onMessage);

}  // namespace engine
