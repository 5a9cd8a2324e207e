// The relay service's rules: a host's allocation with a connection limit and a join code that
// clients join with. Refusals throw ServiceError (relay reasons).
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/net/relay_allocation.h"
#include "engine/services/service_clock.h"

namespace engine {

struct RelayLimits {
    int maxConnectionsLimit = 100;
};

class RelayStore {
public:
    explicit RelayStore(ServiceClock& clock, RelayLimits limits = {}) : clock_(clock), limits_(limits) {}

    RelayAllocation CreateAllocation(const std::string& playerId, int maxConnections, const std::string& region = {});
    // The allocation's join code (the same code on every call); only its host may ask.
    std::string GetJoinCode(const std::string& playerId, const std::string& allocationId);
    // Fails for an unknown code (read case-insensitively), and with a full error once
    // maxConnections clients have joined.
    RelayJoinAllocation JoinAllocation(const std::string& playerId, const std::string& joinCode);

    const RelayAllocation* Find(std::string_view allocationId) const;
    int JoinedCount(std::string_view allocationId) const;

private:
    struct Entry {
        RelayAllocation allocation;
        std::string joinCode;
        std::map<std::string, std::string> joined;  // player id -> its allocation id
        double created = 0.0;
    };
    ServiceClock& clock_;
    RelayLimits limits_;
    std::map<std::string, Entry, std::less<>> allocations_;
    std::map<std::string, std::string, std::less<>> byJoinCode_;
};

}  // namespace engine
