/*
 * Checks the wire form by running batches through AppendFrame and DecodeBatch: messages of all
 * types come back unchanged, a bad body costs only its own frame, and a cut batch loses everything
 * from the cut frame on. The Decode helper collects messages and failure count for the three
 * tests. Bad input is made by building, patching or cutting bytes by hand.
 */
#include "engine/net/network_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<NetworkMessage> Decode(const std::vector<std::uint8_t>& batch, std::size_t* failures = nullptr) {
    std::vector<NetworkMessage> messages;
    // The collected calls and variable changes still point into `batch`, so the caller has to keep
    // it alive while reading them.
    const std::size_t failed =
        DecodeBatch(batch, [&](const NetworkMessage& message) { messages.push_back(message); });
    if (failures) *failures = failed;
    return messages;
}

TEST(NetworkMessageTest, EveryMessageTypeReadsBackFromOneBatch) {
    CreateObjectMessage create;
    create.objectId = 77;
    create.isSceneObject = true;
    create.sceneName = "Arena";
    create.sceneIndex = 3;
    create.ownerClientId = 4;
    create.isPlayerObject = true;
    create.parentId = 9;
    create.position = {1.0f, 2.0f, 3.0f};
    create.rotation = QuatXYZW(0.0f, 1.0f, 0.0f, 0.0f);
    create.scale = {2.0f, 2.0f, 2.0f};
    create.behaviourCount = 2;
    create.variables = {{1, 0, {5, 6}}, {0, 2, {}}};
    // Has to outlive `sent` and the encoding below: the messages hold only a span on it.
    const std::vector<std::uint8_t> arguments{1, 2, 3};
    ServerRpcMessage serverCall;
    serverCall.objectId = 5;
    serverCall.behaviour = 1;
    serverCall.level = 2;
    serverCall.index = 3;
    serverCall.arguments = arguments;
    ClientRpcMessage clientCall;
    clientCall.objectId = 6;
    VariableDeltaMessage delta;
    delta.objectId = 8;
    delta.variable = 4;
    delta.data = arguments;
    // A second create message, because the template branch puts other fields on the wire than the
    // scene branch.
    CreateObjectMessage templated;
    templated.objectId = 78;
    templated.templateHash = 0xDEADBEEF;

    const std::vector<NetworkMessage> sent{
        ConnectionRequestMessage{{'h', 'i'}},
        ConnectionApprovedMessage{12, {"Menu", "World"}},
        SynchronizationCompleteMessage{},
        DisconnectReasonMessage{"bye"},
        create,
        templated,
        DestroyObjectMessage{77, false},
        ChangeOwnershipMessage{77, 2},
        ParentSyncMessage{77, 9, {1.0f, 0.0f, 0.0f}, QuatIdentity(), {1.0f, 1.0f, 1.0f}},
        serverCall,
        clientCall,
        delta,
        SceneLoadMessage{4, "World", 1},
        SceneLoadedMessage{4, "World"},
    };
    std::vector<std::uint8_t> batch;
    for (const auto& message : sent) AppendFrame(batch, message);
    // Starts at a wrong value, so the check for 0 also shows that Decode wrote it.
    std::size_t failures = 99;
    const auto received = Decode(batch, &failures);
    EXPECT_EQ(failures, 0u);
    ASSERT_EQ(received.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(TypeOf(received[i]), TypeOf(sent[i])) << i;
        // Compares encoded bytes, as the message structs define no equality. A field left out of
        // NetworkSerialize would be absent on both sides, so some values are also read directly
        // below.
        EXPECT_EQ(EncodeFrame(received[i]), EncodeFrame(sent[i]))
            << "message " << i << " reads back the same";
    }
    const auto& readCreate = std::get<CreateObjectMessage>(received[4]);
    EXPECT_EQ(readCreate.sceneName, "Arena");
    EXPECT_EQ(readCreate.variables[0].data, (std::vector<std::uint8_t>{5, 6}));
    EXPECT_EQ(std::get<ServerRpcMessage>(received[9]).level, 2);
}

TEST(NetworkMessageTest, MalformedFramesAreRejectedOneByOne) {
    // Writes a header whose length matches the body, whatever the type or content, so the framing
    // holds and only the decoding of that frame can fail.
    const auto frame = [](std::uint8_t type, std::vector<std::uint8_t> body) {
        std::vector<std::uint8_t> bytes{type};
        const auto length = static_cast<std::uint32_t>(body.size());
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
        bytes.insert(bytes.end(), body.begin(), body.end());
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> cases{
        {"unknown type", frame(0, {})},
        {"unknown type past the last", frame(200, {1, 2})},
        {"truncated destroy", frame(6, {1, 2, 3})},
        {"destroy with a byte left over", frame(6, {1, 0, 0, 0, 0, 0, 0, 0, 1, 9})},
        {"payload count past the end", frame(1, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"negative payload count", frame(1, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"scene name over its cap",
         [&] {
             // The count is 0x0201, low byte first, and all 1026 bytes of the two-byte characters
             // follow, then a valid mode. Only the cap of 256 is left to refuse this body.
             std::vector<std::uint8_t> body{1, 0, 0, 0, 0x01, 0x02, 0, 0};  // event 1, 513 characters
             body.resize(body.size() + 513 * 2, 'a');
             body.push_back(0);
             return frame(12, body);
         }()},
        {"scene load mode out of range", frame(12, {1, 0, 0, 0, 0, 0, 0, 0, 2})},
        {"negative scene count", frame(2, {1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"variable list past the end",
         [&] {
             CreateObjectMessage create;
             auto bytes = EncodeFrame(create);
             // The variables count is the last field: make it claim a million states.
             bytes[bytes.size() - 2] = 0x0F;
             return bytes;
         }()},
    };
    for (const auto& c : cases) {
        std::size_t failures = 0;
        // A good frame after the bad one still arrives when the framing holds.
        auto batch = c.bytes;
        AppendFrame(batch, DisconnectReasonMessage{"after"});
        const auto received = Decode(batch, &failures);
        EXPECT_EQ(failures, 1u) << c.what;
        ASSERT_EQ(received.size(), 1u) << c.what;
        EXPECT_EQ(std::get<DisconnectReasonMessage>(received[0]).reason, "after") << c.what;
    }
}

TEST(NetworkMessageTest, BrokenFramingDropsTheRestOfTheBatch) {
    std::vector<std::uint8_t> batch;
    AppendFrame(batch, DisconnectReasonMessage{"first"});
    const std::size_t goodSize = batch.size();
    AppendFrame(batch, DisconnectReasonMessage{"second"});
    // The cuts leave the second frame with only its type byte, with 4 of its 5 header bytes, and
    // with a full header but a body one byte short.
    for (const std::size_t cut : {goodSize + 1, goodSize + 4, batch.size() - 1}) {
        std::vector<std::uint8_t> truncated(batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(cut));
        std::size_t failures = 0;
        const auto received = Decode(truncated, &failures);
        EXPECT_EQ(failures, 1u) << cut;
        ASSERT_EQ(received.size(), 1u) << cut;
        EXPECT_EQ(std::get<DisconnectReasonMessage>(received[0]).reason, "first");
    }
    std::size_t failures = 0;
    // FrameReader ends at once on empty input without setting broken_, so nothing is counted.
    EXPECT_TRUE(Decode({}, &failures).empty());
    EXPECT_EQ(failures, 0u) << "an empty batch is not an error";
}

}  // namespace
}  // namespace engine
