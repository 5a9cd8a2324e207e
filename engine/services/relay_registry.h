// The registry file that relay stand-ins of several processes on one machine share: every
// allocation with its host endpoint, connection limit, join code and joined clients. Parse
// takes the file's text as untrusted input and accepts only a complete, consistent registry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/relay_store.h"

namespace engine {

struct RelayRegistryEntry {
    RelayAllocation allocation;
    std::string joinCode;                       // empty until the host asks for one
    std::map<std::string, std::string> joined;  // player id -> its allocation id
    std::int64_t created = 0;                   // seconds since the Unix epoch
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
    RelayRegistryEntry* FindJoinCode(std::string_view joinCode);
    // Forgets allocations created before `oldest`.
    void RemoveCreatedBefore(std::int64_t oldest);

private:
    std::vector<RelayRegistryEntry> entries_;
};

}  // namespace engine
