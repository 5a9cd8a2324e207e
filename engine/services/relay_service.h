// The relay service as the game sees it: a host's allocation, its join code, and joining by code.
#pragma once

#include <string>

#include "engine/net/relay_allocation.h"
#include "engine/routine/task.h"

namespace engine {

class IRelayService {
public:
    virtual ~IRelayService() = default;
    virtual Task<RelayAllocation> CreateAllocationAsync(int maxConnections,
                                                        const std::string& region = {}) = 0;
    virtual Task<std::string> GetJoinCodeAsync(const std::string& allocationId) = 0;
    // An unknown code fails (ServiceReason::RelayJoinCodeNotFound); a full allocation gives a full error.
    virtual Task<RelayJoinAllocation> JoinAllocationAsync(const std::string& joinCode) = 0;
};

}  // namespace engine
