/*
 * Turns messages into frames and frames back into messages. One NetworkSerialize per message both
 * writes and reads, so the field order is stated once. AppendFrame writes the body, then puts type
 * and length in front of it; DecodeBatch goes the other way, with FrameReader cutting out frames
 * and DecodeMessage choosing the struct by type. A bad body costs one frame, but a bad length ends
 * the walk, because the start of the next frame is then unknown.
 */
#include "engine/net/network_message.h"

#include <limits>

#include "engine/net/network_value.h"

namespace engine {

namespace {

// The cap binds only on reading. A writer sends the text at whatever length it has, and the
// receiving peer refuses it when over the cap.
void SerializeText(BufferSerializer& s, std::string& text, std::size_t cap) {
    if (s.IsReader()) {
        ReadCappedText(s, text, cap);
    } else {
        s.SerializeValue(text);
    }
}

void SerializePose(BufferSerializer& s, Vec3& position, Quat& rotation, Vec3& scale) {
    s.SerializeValue(position);
    s.SerializeValue(rotation);
    s.SerializeValue(scale);
}

template <class M>
std::vector<std::uint8_t> WriteBody(const M& message) {
    // NetworkSerialize is not const, as reading fills the same fields, so the writer works on a
    // copy. In calls and variable changes the copied span still points at the caller's bytes.
    M copy = message;
    auto writer = BufferSerializer::Writer(64);
    copy.NetworkSerialize(writer);
    return writer.TakeBytes();
}

template <class M>
std::optional<NetworkMessage> ReadBody(std::span<const std::uint8_t> body, std::string& error) {
    M message;
    auto reader = BufferSerializer::Reader(body);
    message.NetworkSerialize(reader);
    // Remote calls and variable changes take whatever follows their fixed fields, even nothing.
    // For the others a remainder is an error: a destroy body of 10 bytes, 9 of them used by id and
    // flag, gives "1 bytes left over".
    if constexpr (std::is_base_of_v<RpcMessage, M>) {
        message.arguments = body.subspan(reader.Position());
    } else if constexpr (std::is_same_v<M, VariableDeltaMessage>) {
        message.data = body.subspan(reader.Position());
    } else if (reader.Remaining() != 0) {
        error = std::to_string(reader.Remaining()) + " bytes left over";
        return std::nullopt;
    }
    return NetworkMessage(std::move(message));
}

}  // namespace

void ConnectionRequestMessage::NetworkSerialize(BufferSerializer& s) { s.SerializeArray(payload, 1); }

void ConnectionApprovedMessage::NetworkSerialize(BufferSerializer& s) {
    s.SerializeValue(clientId);
    std::int32_t count = static_cast<std::int32_t>(scenes.size());
    s.SerializeValue(count);
    if (s.IsReader()) {
        if (count < 0) BufferSerializer::Fail("Negative scene count");
        // 4 is the least a name can take, since an empty one still has its four-byte length. The
        // test comes before assign, so a false count cannot ask for a huge list.
        s.CheckCount(static_cast<std::size_t>(count), 4, "scene list");
        scenes.assign(static_cast<std::size_t>(count), std::string());
    }
    for (auto& scene : scenes) SerializeText(s, scene, kMaxSceneNameLength);
}

void DisconnectReasonMessage::NetworkSerialize(BufferSerializer& s) {
    SerializeText(s, reason, kMaxReasonLength);
}

void VariableState::NetworkSerialize(BufferSerializer& s) {
    s.SerializeValue(behaviour);
    s.SerializeValue(variable);
    s.SerializeArray(data, 1);
}

void CreateObjectMessage::NetworkSerialize(BufferSerializer& s) {
    s.SerializeValue(objectId);
    s.SerializeValue(isSceneObject);
    // The flag goes first because the reader needs it to know which identity follows. The fields
    // of the other branch are not sent and keep their defaults on the receiver.
    if (isSceneObject) {
        SerializeText(s, sceneName, kMaxSceneNameLength);
        s.SerializeValue(sceneIndex);
    } else {
        s.SerializeValue(templateHash);
    }
    s.SerializeValue(ownerClientId);
    s.SerializeValue(isPlayerObject);
    s.SerializeValue(destroyWithScene);
    s.SerializeValue(parentId);
    SerializePose(s, position, rotation, scale);
    s.SerializeValue(behaviourCount);
    // 8 is the smallest state: two bytes each for behaviour and variable, four for the length of
    // empty data.
    s.SerializeArray(variables, 8);
}

void DestroyObjectMessage::NetworkSerialize(BufferSerializer& s) {
    s.SerializeValue(objectId);
    s.SerializeValue(destroy);
}

void ChangeOwnershipMessage::NetworkSerialize(BufferSerializer& s) {
    s.SerializeValue(objectId);
    s.SerializeValue(ownerClientId);
}

void ParentSyncMessage::NetworkSerialize(BufferSerializer& s) {
    s.SerializeValue(objectId);
    s.SerializeValue(parentId);
    SerializePose(s, position, rotation, scale);
}

// Covers only the 13 bytes of fixed fields (8 + 2 + 1 + 2). AppendFrame and ReadBody attach the
// arguments behind them.
void RpcMessage::NetworkSerialize(BufferSerializer& s) {
    s.SerializeValue(objectId);
    s.SerializeValue(behaviour);
    s.SerializeValue(level);
    s.SerializeValue(index);
}

void VariableDeltaMessage::NetworkSerialize(BufferSerializer& s) {
    s.SerializeValue(objectId);
    s.SerializeValue(behaviour);
    s.SerializeValue(variable);
}

void SceneLoadMessage::NetworkSerialize(BufferSerializer& s) {
    s.SerializeValue(eventId);
    SerializeText(s, sceneName, kMaxSceneNameLength);
    s.SerializeValue(mode);
    if (s.IsReader() && mode > 1) BufferSerializer::Fail("Unknown scene load mode " + std::to_string(mode));
}

void SceneLoadedMessage::NetworkSerialize(BufferSerializer& s) {
    s.SerializeValue(eventId);
    SerializeText(s, sceneName, kMaxSceneNameLength);
}

// This compares only the number of alternatives. Their order has to be kept by hand when a type is
// added, since TypeOf derives the wire number from it.
static_assert(std::variant_size_v<NetworkMessage> == static_cast<std::size_t>(MessageType::SceneLoaded),
              "one alternative per message type, in the order of the types");

// The variant index counts from 0 and the wire types from 1: a DestroyObjectMessage has index 5
// and so type 6.
MessageType TypeOf(const NetworkMessage& message) { return static_cast<MessageType>(message.index() + 1); }

const char* MessageTypeName(MessageType type) {
    switch (type) {
        case MessageType::ConnectionRequest:
            return "connection request";
        case MessageType::ConnectionApproved:
            return "connection approved";
        case MessageType::SynchronizationComplete:
            return "synchronisation complete";
        case MessageType::DisconnectReason:
            return "disconnect reason";
        case MessageType::CreateObject:
            return "create object";
        case MessageType::DestroyObject:
            return "destroy object";
        case MessageType::ChangeOwnership:
            return "change ownership";
        case MessageType::ParentSync:
            return "parent";
        case MessageType::ServerRpc:
            return "server call";
        case MessageType::ClientRpc:
            return "client call";
        case MessageType::VariableDelta:
            return "variable change";
        case MessageType::SceneLoad:
            return "scene load";
        case MessageType::SceneLoaded:
            return "scene loaded";
    }
    return "unknown";
}

void AppendFrame(std::vector<std::uint8_t>& batch, const NetworkMessage& message) {
    const MessageType type = TypeOf(message);
    std::vector<std::uint8_t> body;
    std::span<const std::uint8_t> tail;
    std::visit(
        [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            body = WriteBody(m);
            if constexpr (std::is_base_of_v<RpcMessage, M>) {
                tail = m.arguments;
            } else if constexpr (std::is_same_v<M, VariableDeltaMessage>) {
                tail = m.data;
            }
        },
        message);
    const std::size_t length = body.size() + tail.size();
    // Tested before the batch is touched, so a message too long for the four-byte length field
    // leaves the earlier frames as they were.
    if (length > std::numeric_limits<std::uint32_t>::max())
        BufferSerializer::Fail("A message is too long to write");
    const std::size_t at = batch.size();
    batch.resize(at + kFrameHeaderSize);
    batch[at] = static_cast<std::uint8_t>(type);
    // Low byte first: a length of 300 (0x12C) is written as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) batch[at + 1 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    batch.insert(batch.end(), body.begin(), body.end());
    batch.insert(batch.end(), tail.begin(), tail.end());
}

std::vector<std::uint8_t> EncodeFrame(const NetworkMessage& message) {
    std::vector<std::uint8_t> batch;
    AppendFrame(batch, message);
    return batch;
}

// Both kinds of failure end in nullopt: ReadBody sets `error` itself for leftover bytes, while the
// serialiser throws InvalidOperationError, whose text is copied. Exceptions of unrelated types
// pass through to the caller.
std::optional<NetworkMessage> DecodeMessage(MessageType type, std::span<const std::uint8_t> body,
                                            std::string& error) {
    try {
        switch (type) {
            case MessageType::ConnectionRequest:
                return ReadBody<ConnectionRequestMessage>(body, error);
            case MessageType::ConnectionApproved:
                return ReadBody<ConnectionApprovedMessage>(body, error);
            case MessageType::SynchronizationComplete:
                return ReadBody<SynchronizationCompleteMessage>(body, error);
            case MessageType::DisconnectReason:
                return ReadBody<DisconnectReasonMessage>(body, error);
            case MessageType::CreateObject:
                return ReadBody<CreateObjectMessage>(body, error);
            case MessageType::DestroyObject:
                return ReadBody<DestroyObjectMessage>(body, error);
            case MessageType::ChangeOwnership:
                return ReadBody<ChangeOwnershipMessage>(body, error);
            case MessageType::ParentSync:
                return ReadBody<ParentSyncMessage>(body, error);
            case MessageType::ServerRpc:
                return ReadBody<ServerRpcMessage>(body, error);
            case MessageType::ClientRpc:
                return ReadBody<ClientRpcMessage>(body, error);
            case MessageType::VariableDelta:
                return ReadBody<VariableDeltaMessage>(body, error);
            case MessageType::SceneLoad:
                return ReadBody<SceneLoadMessage>(body, error);
            case MessageType::SceneLoaded:
                return ReadBody<SceneLoadedMessage>(body, error);
        }
        error = "unknown message type " + std::to_string(static_cast<int>(type));
    } catch (const InvalidOperationError& e) {
        error = e.what();
    }
    return std::nullopt;
}

std::optional<FrameReader::Frame> FrameReader::Next() {
    // A break is final: once broken_ is set, further calls return here and offset_ stays at the
    // frame that failed.
    if (broken_ || offset_ >= batch_.size()) return std::nullopt;
    const std::size_t left = batch_.size() - offset_;
    if (left < kFrameHeaderSize) {
        broken_ = true;
        return std::nullopt;
    }
    auto header = BufferSerializer::Reader(batch_.subspan(offset_, kFrameHeaderSize));
    Frame frame;
    std::uint32_t length = 0;
    header.SerializeValue(frame.type);
    header.SerializeValue(length);
    // Compared with what is left after the header, which the check above keeps from going below
    // zero, so a huge length cannot wrap round. With 8 bytes left, a length of 3 fits and 4 breaks
    // the framing.
    if (length > left - kFrameHeaderSize) {
        broken_ = true;
        return std::nullopt;
    }
    frame.body = batch_.subspan(offset_ + kFrameHeaderSize, length);
    // Moves past the body before anyone decodes it, which is why a bad body does not disturb the
    // frames behind it.
    offset_ += kFrameHeaderSize + length;
    return frame;
}

std::size_t DecodeBatch(std::span<const std::uint8_t> batch,
                        const std::function<void(const NetworkMessage&)>& onMessage) {
    FrameReader reader(batch);
    std::size_t failures = 0;
    std::string error;
    while (auto frame = reader.Next()) {
        auto message = DecodeMessage(static_cast<MessageType>(frame->type), frame->body, error);
        if (!message) {
            ++failures;
            continue;
        }
        // The message may hold spans into `batch`, so a callback that keeps a copy must not use it
        // after those bytes are gone.
        if (onMessage) onMessage(*message);
    }
    // Everything from the break on counts once, as the number of frames in it cannot be known.
    if (reader.Broken()) ++failures;
    return failures;
}

}  // namespace engine
