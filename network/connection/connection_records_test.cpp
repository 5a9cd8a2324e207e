// The connection payload and the admitted-player record: JSON by field name, and the network
// forms in their fixed field order.
#include <gtest/gtest.h>

#include "engine/json/json_archive.h"
#include "engine/net/buffer_serializer.h"
#include "network/connection/connection_data.h"
#include "network/connection/player_data.h"

namespace vexmold {
namespace {

TEST(ConnectionRecordsTest, ThePayloadIsFieldKeyedJsonAndItsNetworkFormLeavesOutTheProof) {
    // The colour components are exact in binary, so they print as short decimals and compare equal
    // after reading.
    ConnectionData data("player-1", "Wren", "pw", 12, engine::Color(0.5f, 0.25f, 1.0f, 1.0f),
                        std::string(64, 'a'));
    const std::string json = engine::ToJson(data);
    // Comparing the whole text also pins the order of the keys, which follows the
    // ENGINE_JSON_FIELDS list.
    EXPECT_EQ(json,
              "{\"playerId\":\"player-1\",\"username\":\"Wren\",\"password\":\"pw\",\"level\":12,"
              "\"colour\":{\"r\":0.5,\"g\":0.25,\"b\":1,\"a\":1},\"proof\":\"" +
                  std::string(64, 'a') + "\"}");
    const auto read = engine::FromJson<ConnectionData>(json);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->proof, data.proof);
    EXPECT_EQ(read->colour, data.colour);
    EXPECT_FALSE(engine::FromJson<ConnectionData>("{\"level\":\"high\"}")) << "a type mismatch is no record";

    auto writer = engine::BufferSerializer::Writer();
    data.NetworkSerialize(writer);
    const auto bytes = writer.TakeBytes();
    auto reader = engine::BufferSerializer::Reader(bytes);
    ConnectionData copy;
    copy.NetworkSerialize(reader);
    // Nothing left over means the reader took exactly what the writer produced; a field handled in
    // only one direction would show here.
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(copy.playerId, "player-1");
    EXPECT_EQ(copy.level, 12);
    // The source held 64 digits, but NetworkSerialize never touches proof, so the copy keeps its
    // default empty string.
    EXPECT_TRUE(copy.proof.empty());
}

TEST(ConnectionRecordsTest, PlayerRecordsRoundTripAndAreEqualByClientAndPlayerId) {
    PlayerData player{7, "player-1", "Wren", 3, engine::Color(1.0f, 0.0f, 0.0f, 1.0f), true};
    auto writer = engine::BufferSerializer::Writer();
    player.NetworkSerialize(writer);
    const auto bytes = writer.TakeBytes();
    auto reader = engine::BufferSerializer::Reader(bytes);
    PlayerData copy;
    copy.NetworkSerialize(reader);
    EXPECT_EQ(copy.clientId, 7u);
    EXPECT_EQ(copy.username, "Wren");
    EXPECT_TRUE(copy.isVerified);
    EXPECT_TRUE(player.Equals(&copy));

    // The copy is changed one step at a time: a new username leaves the records equal, then client
    // id 8 against 7 makes them differ.
    copy.username = "Other";
    EXPECT_TRUE(player.Equals(&copy)) << "only the client and player ids count";
    copy.clientId = 8;
    EXPECT_FALSE(player.Equals(&copy));
    // Equals tests the pointer before reading through it, so a null record is simply unequal.
    EXPECT_FALSE(player.Equals(nullptr));

    // A truncated record fails instead of reading past its bytes.
    auto truncated = engine::BufferSerializer::Reader(std::span(bytes).first(bytes.size() - 1));
    // The cut falls at the end of the record, where isVerified is written last, so the fields
    // before it still have all their bytes when the read fails.
    PlayerData broken;
    EXPECT_THROW(broken.NetworkSerialize(truncated), engine::InvalidOperationError);
}

}  // namespace
}  // namespace vexmold
