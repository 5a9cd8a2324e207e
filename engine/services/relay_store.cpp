/*
 * Holds relay allocations in memory and hands out the codes that lead clients to them. A host
 * creates an allocation, asks for its join code, and clients turn that code into places of their
 * own. allocations_ owns the entries by id, while byJoinCode_ maps a code back to an id, so a code
 * must be entered in both the entry and the index. Refused calls throw before anything is stored.
 */
#include "engine/services/relay_store.h"

#include <fmt/format.h>

#include <cctype>

#include "engine/services/service_error.h"
#include "engine/services/service_ids.h"

namespace engine {
namespace {

constexpr std::size_t kAllocationIdLength = 24;
constexpr std::size_t kJoinCodeLength = 6;

}  // namespace

RelayAllocation RelayStore::CreateAllocation(const std::string& playerId, int maxConnections, const std::string& region) {
    // Both ends are allowed: with the default limit of 100, 1 and 100 pass while 0 and 101 throw.
    if (maxConnections < 1 || maxConnections > limits_.maxConnectionsLimit) {
        throw ServiceError::Of(ServiceId::Relay, ServiceReason::InvalidArgument,
                               fmt::format("connection limit {} is outside 1..{}", maxConnections,
                                           limits_.maxConnectionsLimit));
    }
    Entry entry;
    // The id is the map key, so a token already in use is drawn again; emplace would otherwise
    // keep the old entry and return another host's allocation.
    do {
        entry.allocation.allocationId = SecureToken(kAllocationIdLength);
    } while (allocations_.contains(entry.allocation.allocationId));
    entry.allocation.hostPlayerId = playerId;
    entry.allocation.maxConnections = maxConnections;
    entry.allocation.region = region.empty() ? "local" : region;
    entry.created = clock_.Now();
    // The key is copied out first because the entry that holds it is moved from in the next
    // statement.
    const std::string id = entry.allocation.allocationId;
    return allocations_.emplace(id, std::move(entry)).first->second.allocation;
}

std::string RelayStore::GetJoinCode(const std::string& playerId, const std::string& allocationId) {
    auto it = allocations_.find(allocationId);
    if (it == allocations_.end()) {
        throw ServiceError::Of(ServiceId::Relay, ServiceReason::RelayAllocationNotFound, "relay allocation not found");
    }
    Entry& entry = it->second;
    if (entry.allocation.hostPlayerId != playerId) {
        throw ServiceError::Of(ServiceId::Relay, ServiceReason::InvalidArgument,
                               "only the allocation's host may ask for its join code");
    }
    // The code is made on the first request and kept, so later calls return the same one and add
    // nothing to the index.
    if (entry.joinCode.empty()) {
        do {
            entry.joinCode = SecureCode(kJoinCodeLength);
        } while (byJoinCode_.contains(entry.joinCode));
        byJoinCode_.emplace(entry.joinCode, allocationId);
    }
    return entry.joinCode;
}

RelayJoinAllocation RelayStore::JoinAllocation(const std::string& playerId, const std::string& joinCode) {
    // Codes are made upper-case; people may type them in either.
    std::string typed = joinCode;
    // The cast to unsigned char is needed because std::toupper is undefined for negative char
    // values, which non-ASCII input can produce.
    for (char& c : typed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto code = byJoinCode_.find(typed);
    if (code == byJoinCode_.end()) {
        throw ServiceError::Of(ServiceId::Relay, ServiceReason::RelayJoinCodeNotFound, "unknown relay join code");
    }
    // at() relies on each indexed code naming a stored allocation, which holds because no method
    // here erases entries.
    Entry& entry = allocations_.at(code->second);
    RelayJoinAllocation join;
    join.hostAllocationId = entry.allocation.allocationId;
    join.region = entry.allocation.region;
    join.endpoint = entry.allocation.endpoint;
    // This comes before the limit check so that a client already in a full allocation gets its old
    // id back instead of an error.
    if (auto again = entry.joined.find(playerId); again != entry.joined.end()) {
        // A client that joins again keeps its place.
        join.allocationId = again->second;
        return join;
    }
    // With maxConnections 2, the second client sees size 1 and gets in; a third sees 2 and is
    // refused.
    if (static_cast<int>(entry.joined.size()) >= entry.allocation.maxConnections) {
        throw ServiceError::Full(ServiceId::Relay, "the relay allocation has no free connection");
    }
    join.allocationId = SecureToken(kAllocationIdLength);
    entry.joined.emplace(playerId, join.allocationId);
    return join;
}

// The pointer refers to the stored entry, not a copy; null means an unknown id. Later insertions
// do not move std::map elements.
const RelayAllocation* RelayStore::Find(std::string_view allocationId) const {
    auto it = allocations_.find(allocationId);
    return it == allocations_.end() ? nullptr : &it->second.allocation;
}

// Zero can mean an unknown id as well as an allocation nobody has joined.
int RelayStore::JoinedCount(std::string_view allocationId) const {
    auto it = allocations_.find(allocationId);
    return it == allocations_.end() ? 0 : static_cast<int>(it->second.joined.size());
}

}  // namespace engine
