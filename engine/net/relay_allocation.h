// What a relay hands out: a host's allocation, and the allocation a client joined by code. The
// relay transport runs on them; the relay services make them.
#pragma once

#include <string>

namespace engine {

struct RelayAllocation {
    std::string allocationId;
    std::string hostPlayerId;
    int maxConnections = 0;
    std::string region;
    // Where the host's transport listens, "address:port"; empty when the relay names none.
    std::string endpoint;
};

// What a joining client gets: its own allocation id, and the host's that its transport connects to.
struct RelayJoinAllocation {
    std::string allocationId;
    std::string hostAllocationId;
    std::string region;
    // Where the client's transport connects, "address:port"; empty when the relay names none.
    std::string endpoint;
};

}  // namespace engine
