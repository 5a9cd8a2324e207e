/*
 * Counts an unhandled message and logs one warning, naming the sender by id on a server and
 * calling the type "payload" when it is value-initialised.
 */
#include "engine/net/network_context.h"

#include "engine/log/log.h"

namespace engine {

void NetworkContext::Drop(std::uint64_t fromClientId, MessageType type, const std::string& why) {
    ++statistics.messagesDropped;
    const std::string what = type == MessageType{} ? std::string("payload") : MessageTypeName(type);
    if (IsServer()) {
        Log::Warning("Dropped a {} from client {}: {}", what, fromClientId, why);
    } else {
        Log::Warning("Dropped a {} from the server: {}", what, why);
    }
}

}  // namespace engine
