// A relay stand-in that separate processes on one machine share through a registry file in a
// folder they both name. It forwards no traffic: an allocation records the host's UDP endpoint
// and connection limit, and joining its code resolves to that endpoint. The registry is read
// with a size cap and validated, and replaced atomically under a lock on every change.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/services/relay_registry.h"
#include "engine/services/relay_service.h"

namespace engine {

struct FileRelayOptions {
    std::filesystem::path folder;
    // The player this process acts for; a fresh id when empty.
    std::string playerId;
    // Where a host of this process listens; each allocation gets a free port on it.
    std::string hostAddress = "127.0.0.1";
    int maxConnectionsLimit = RelayRegistry::kMaxConnections;
    // Allocations older than this are forgotten (seconds).
    std::int64_t maxAgeSeconds = 24 * 60 * 60;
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

    const std::string& PlayerId() const { return options_.playerId; }
    std::filesystem::path RegistryFile() const { return options_.folder / kRegistryName; }

private:
    // Runs `change` on the registry under the folder's lock and writes it back when it says so.
    void Update(const std::function<bool(RelayRegistry&)>& change);
    RelayRegistry Load() const;
    void Save(const RelayRegistry& registry) const;

    FileRelayOptions options_;
};

}  // namespace engine
