/*
 * Fills the join record from its parts, moving the strings in, and passes its fields through a
 * serializer that either writes or reads them.
 */
#include "network/connection/connection_data.h"

#include <utility>

namespace vexmold {

ConnectionData::ConnectionData(std::string id, std::string name, std::string presentedPassword,
                               std::int32_t playerLevel, engine::Color nameColour, std::string playerProof)
    : playerId(std::move(id)),
      username(std::move(name)),
      password(std::move(presentedPassword)),
      level(playerLevel),
      colour(nameColour),
      proof(std::move(playerProof)) {}

void ConnectionData::NetworkSerialize(engine::BufferSerializer& serializer) {
    // Writer and reader both run these calls, so the order is the wire format; changing it on one
    // side misreads every later field.
    serializer.SerializeValue(playerId);
    serializer.SerializeValue(username);
    serializer.SerializeValue(password);
    serializer.SerializeValue(level);
    serializer.SerializeValue(colour);
}

}  // namespace vexmold
