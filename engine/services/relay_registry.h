// The registry file that relay stand-ins of several processes on one machine share: every
// allocation with its host endpoint, connection limit, join code and joined clients, and when
// each was last seen. Parse takes the file's text as untrusted input and accepts only a
// complete, consistent registry; the last-seen times are optional (files of older builds).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/relay_allocation.h"

namespace engine {

struct RelayRegistryEntry {
    RelayAllocation allocation;
    std::string joinCode;                            // empty until the host asks for one
    std::map<std::string, std::string> joined;       // player id -> its allocation id
    std::int64_t created = 0;                        // seconds since the Unix epoch
    std::int64_t lastSeen = 0;                       // the host's; seconds since the Unix epoch
    std::map<std::string, std::int64_t> joinedSeen;  // player id -> when it was last seen

    // When a joined player was last seen (the host's last-seen time when it never was).
    std::int64_t SeenOf(const std::string& playerId) const;
};

class RelayRegistry {
public:
    static constexpr int kFormatVersion = 1;
    static constexpr std::size_t kMaxFileBytes = 256 * 1024;
    static constexpr std::size_t kMaxAllocations = 256;
    static constexpr int kMaxConnections = 100;

    // Nothing (with the reason) for text that is not a valid registry.
    static std::optional<RelayRegistry> Parse(std::string_view text, std::string* error = nullptr);
    std::string Serialize() const;

    std::vector<RelayRegistryEntry>& Entries() { return entries_; }
    const std::vector<RelayRegistryEntry>& Entries() const { return entries_; }
    RelayRegistryEntry* FindAllocation(std::string_view allocationId);
    // Codes are read case-insensitively: people type them.
    RelayRegistryEntry* FindJoinCode(std::string_view joinCode);
    bool RemoveAllocation(std::string_view allocationId);
    // Forgets allocations whose host, and places whose client, was last seen before `oldest`;
    // true when anything went.
    bool RemoveUnseenSince(std::int64_t oldest);

private:
    std::vector<RelayRegistryEntry> entries_;
};

}  // namespace engine
