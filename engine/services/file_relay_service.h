// A relay stand-in that separate processes on one machine share through a registry file in a
// folder they both name. It forwards no traffic: an allocation records the host's UDP endpoint
// and connection limit, and joining its code resolves to that endpoint. The registry is read
// with a size cap and validated, and replaced atomically under a lock on every change.
// Hosts and clients mark what they hold as seen while they run and give it back when they
// stop; what a crashed process held expires once it has not been seen for a while.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/services/relay_registry.h"
#include "engine/services/relay_service.h"

namespace engine {

// A running process marks what it holds as seen this often (seconds)...
inline constexpr std::int64_t kRelayRefreshSeconds = 30;
// ...and what was not seen for six of those belongs to a process that is gone: long enough
// for a frame loop held up by a slow load or a paused debugger, short enough that a crashed
// host's code stops leading players to nobody within minutes (seconds).
inline constexpr std::int64_t kRelayUnseenSeconds = 6 * kRelayRefreshSeconds;

struct FileRelayOptions {
    std::filesystem::path folder;
    // The player this process acts for; a fresh id when empty.
    std::string playerId;
    // Where a host of this process listens; each allocation gets a free port on it.
    std::string hostAddress = "127.0.0.1";
    int maxConnectionsLimit = RelayRegistry::kMaxConnections;
    // Allocations and places not seen for this long are forgotten (seconds).
    std::int64_t unseenSeconds = kRelayUnseenSeconds;
    // Seconds since the Unix epoch; the system clock when empty.
    std::function<std::int64_t()> now;
};

class FileRelayService final : public IRelayService {
public:
    static constexpr const char* kRegistryName = "relay-registry.json";

    explicit FileRelayService(FileRelayOptions options);

    // The folder a process uses when none is named: beside its other data.
    static std::filesystem::path DefaultFolder(const std::filesystem::path& dataFolder) {
        return dataFolder / "relay";
    }

    Task<RelayAllocation> CreateAllocationAsync(int maxConnections, const std::string& region = {}) override;
    Task<std::string> GetJoinCodeAsync(const std::string& allocationId) override;
    Task<RelayJoinAllocation> JoinAllocationAsync(const std::string& joinCode) override;

    // The host gives its allocation back: its code no longer resolves. Done when it is gone already.
    Task<void> ReleaseAllocationAsync(const std::string& allocationId);
    // A client gives its place back, so that another may take it. Done when it holds none.
    Task<void> LeaveAllocationAsync(const RelayJoinAllocation& joined);
    // Marks every allocation this player hosts, and every place it holds, as seen now; false
    // when it holds none any more (not seen for too long, or given back).
    Task<bool> RefreshAsync();

    const std::string& PlayerId() const { return options_.playerId; }
    std::filesystem::path RegistryFile() const { return options_.folder / kRegistryName; }

private:
    // Runs `change` on the registry under the folder's lock and writes it back when it says so.
    void Update(const std::function<bool(RelayRegistry&)>& change);
    RelayRegistry Load() const;
    std::int64_t Now() const;
    void Save(const RelayRegistry& registry) const;

    FileRelayOptions options_;
};

}  // namespace engine
