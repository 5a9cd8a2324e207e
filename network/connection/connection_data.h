// What a joining player sends with its connection request: its signed-in id, user name, the
// password it presents, level, name colour and a fresh proof whose digest it published in its
// lobby entry. The payload is the UTF-8 JSON of this record.
#pragma once

#include <cstdint>
#include <string>

#include "engine/json/json_archive.h"
#include "engine/math/color.h"
#include "engine/net/buffer_serializer.h"

namespace vexmold {

struct ConnectionData {
    std::string playerId;
    std::string username;
    std::string password;
    std::int32_t level = 0;
    engine::Color colour{};
    std::string proof;  // 64 hexadecimal digits

    ConnectionData() = default;
    ConnectionData(std::string playerId, std::string username, std::string password, std::int32_t level,
                   engine::Color colour, std::string proof);

    // Every field but the proof.
    void NetworkSerialize(engine::BufferSerializer& serializer);
};

ENGINE_JSON_FIELDS(ConnectionData, playerId, username, password, level, colour, proof)

}  // namespace vexmold
