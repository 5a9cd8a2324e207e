/*
 * Implements the relay as a series of locked changes to one registry file. A public operation
 * wraps its body in Run, which turns exceptions into a failed task, and passes a callback to
 * Update, which locks the folder, loads the registry, drops what was unseen for too long, applies
 * the callback and saves. Nothing of the registry stays in memory between calls, so services in
 * other processes see a change at their next operation. The player id in the options decides which
 * allocations and places count as this service's own.
 */
#include "engine/services/file_relay_service.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <system_error>

#include "engine/log/log.h"
#include "engine/net/udp_transport.h"
#include "engine/services/service_error.h"
#include "engine/services/service_ids.h"
#include "engine/storage/text_file.h"

namespace engine {
namespace {

constexpr std::size_t kAllocationIdLength = 24;
constexpr std::size_t kJoinCodeLength = 6;
constexpr std::size_t kPlayerIdLength = 24;

// Holds the folder's lock file exclusively, so that two processes never interleave their
// read-change-write of the registry.
class FolderLock {
public:
    // flock waits here until the present holder lets go. The lock belongs to this open descriptor,
    // so two services within one process exclude each other as well.
    explicit FolderLock(const std::filesystem::path& file) {
        fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) {
            // The destructor does not run when a constructor throws, so the descriptor is closed
            // here.
            if (fd_ >= 0) ::close(fd_);
            throw ServiceError::Unavailable(
                ServiceId::Relay,
                fmt::format("the relay folder {} cannot be locked", file.parent_path().string()));
        }
    }
    ~FolderLock() {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

// Does the work at once on the calling thread, so the task is finished when it is returned and the
// callers' lambdas may capture their locals by reference. It also means that the caller waits for
// the lock and the disk.
template <class T, class F>
Task<T> Run(F&& work) {
    try {
        if constexpr (std::is_void_v<T>) {
            work();
            return Task<T>::Completed();
        } else {
            return Task<T>::FromResult(work());
        }
    } catch (...) {
        return Task<T>::FromError(std::current_exception());
    }
}

}  // namespace

FileRelayService::FileRelayService(FileRelayOptions options) : options_(std::move(options)) {
    if (options_.playerId.empty()) options_.playerId = SecureToken(kPlayerIdLength);
    // The id goes into the shared registry, which accepts printable ASCII ids only.
    const bool printable =
        options_.playerId.size() <= 128 && std::all_of(options_.playerId.begin(), options_.playerId.end(),
                                                       [](char c) { return c >= 0x20 && c < 0x7F; });
    if (!printable)
        throw std::invalid_argument("a relay player id must be printable ASCII of at most 128 characters");
}

std::int64_t FileRelayService::Now() const {
    if (options_.now) return options_.now();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

RelayRegistry FileRelayService::Load() const {
    const auto main = RegistryFile();
    // The backup is tried when the main file is absent, too large or does not parse. If neither
    // can be used, an empty registry comes back and the next save starts over from it.
    for (const auto& file : {main, std::filesystem::path(main.string() + ".bak")}) {
        std::error_code missing;
        if (!std::filesystem::exists(file, missing)) continue;
        std::string error;
        const auto text = ReadTextFile(file, RelayRegistry::kMaxFileBytes, &error);
        if (text) {
            if (auto registry = RelayRegistry::Parse(*text, &error)) return std::move(*registry);
        }
        Log::Warning("The relay registry {} was not used: {}", file.string(), error);
    }
    return {};
}

void FileRelayService::Save(const RelayRegistry& registry) const {
    const auto main = RegistryFile();
    // The new text is written in full under another name before it takes the main file's place, so
    // an interrupted write leaves the main file as it was.
    const std::filesystem::path temporary = main.string() + ".tmp";
    WriteTextFileDurably(temporary, registry.Serialize());
    ReplaceWithBackup(temporary, main, main.string() + ".bak");
}

// The callback returns true when it altered the registry; an alteration reported as false is lost
// unless something expired in the same call. If it throws, nothing is saved, not even the expiry,
// which the next call repeats. It must not call Update itself: the second lock would wait for the
// first for ever.
void FileRelayService::Update(const std::function<bool(RelayRegistry&)>& change) {
    std::error_code error;
    std::filesystem::create_directories(options_.folder, error);
    if (error) {
        throw ServiceError::Unavailable(
            ServiceId::Relay,
            fmt::format("the relay folder {} cannot be made: {}", options_.folder.string(), error.message()));
    }
    // Taken before Load and held past Save, so no other process can write in between and have its
    // change overwritten.
    FolderLock lock(options_.folder / "relay-registry.lock");
    RelayRegistry registry = Load();
    // With the clock at 1000 and 180 unseen seconds the cutoff is 820: something last seen at 820
    // stays, at 819 it goes. This comes before the callback, so expired holdings neither resolve
    // nor take up room.
    const bool expired = registry.RemoveUnseenSince(Now() - options_.unseenSeconds);
    const bool changed = change(registry);
    if (!changed && !expired) return;
    try {
        Save(registry);
    } catch (const std::system_error& e) {
        throw ServiceError::Unavailable(ServiceId::Relay,
                                        fmt::format("the relay registry was not written: {}", e.what()));
    }
}

Task<RelayAllocation> FileRelayService::CreateAllocationAsync(int maxConnections, const std::string& region) {
    return Run<RelayAllocation>([&] {
        if (maxConnections < 1 || maxConnections > options_.maxConnectionsLimit) {
            throw ServiceError::Of(ServiceId::Relay, ServiceReason::InvalidArgument,
                                   fmt::format("connection limit {} is outside 1..{}", maxConnections,
                                               options_.maxConnectionsLimit));
        }
        const std::uint16_t port = PickFreeUdpPort(options_.hostAddress);
        if (port == 0) {
            throw ServiceError::Unavailable(ServiceId::Relay,
                                            fmt::format("no free UDP port on {}", options_.hostAddress));
        }
        RelayAllocation allocation;
        Update([&](RelayRegistry& registry) {
            if (registry.Entries().size() >= RelayRegistry::kMaxAllocations) {
                throw ServiceError::Full(ServiceId::Relay,
                                         "the relay registry holds as many allocations as it may");
            }
            // Ids are random, and one already in the registry is drawn again because lookups go by
            // id alone.
            do {
                allocation.allocationId = SecureToken(kAllocationIdLength);
            } while (registry.FindAllocation(allocation.allocationId));
            allocation.hostPlayerId = options_.playerId;
            allocation.maxConnections = maxConnections;
            allocation.region = region.empty() ? "local" : region;
            allocation.endpoint = UdpEndpoint{options_.hostAddress, port}.ToString();
            const std::int64_t now = Now();
            // Creation counts as the first sighting, so a new host has the full unseen time before
            // its first refresh. The join code stays empty until GetJoinCodeAsync asks for it.
            registry.Entries().push_back(RelayRegistryEntry{allocation, {}, {}, now, now, {}});
            return true;
        });
        return allocation;
    });
}

Task<std::string> FileRelayService::GetJoinCodeAsync(const std::string& allocationId) {
    return Run<std::string>([&] {
        std::string code;
        Update([&](RelayRegistry& registry) {
            RelayRegistryEntry* entry = registry.FindAllocation(allocationId);
            if (!entry) {
                throw ServiceError::Of(ServiceId::Relay, ServiceReason::RelayAllocationNotFound,
                                       "relay allocation not found");
            }
            if (entry->allocation.hostPlayerId != options_.playerId) {
                throw ServiceError::Of(ServiceId::Relay, ServiceReason::InvalidArgument,
                                       "only the allocation's host may ask for its join code");
            }
            if (!entry->joinCode.empty()) {
                code = entry->joinCode;
                return false;
            }
            // JoinAllocationAsync finds the allocation by its code alone, so two allocations must
            // not share one.
            do {
                code = SecureCode(kJoinCodeLength);
            } while (registry.FindJoinCode(code));
            entry->joinCode = code;
            return true;
        });
        return code;
    });
}

Task<RelayJoinAllocation> FileRelayService::JoinAllocationAsync(const std::string& joinCode) {
    return Run<RelayJoinAllocation>([&] {
        RelayJoinAllocation join;
        Update([&](RelayRegistry& registry) {
            RelayRegistryEntry* entry = registry.FindJoinCode(joinCode);
            if (!entry) {
                throw ServiceError::Of(ServiceId::Relay, ServiceReason::RelayJoinCodeNotFound,
                                       "unknown relay join code");
            }
            join.hostAllocationId = entry->allocation.allocationId;
            join.region = entry->allocation.region;
            join.endpoint = entry->allocation.endpoint;
            // Looked up before the limit is checked, so a player with a place can come back to a
            // full allocation.
            if (auto again = entry->joined.find(options_.playerId); again != entry->joined.end()) {
                join.allocationId = again->second;  // a client that joins again keeps its place
                entry->joinedSeen[options_.playerId] = Now();
                return true;
            }
            // The host is not in this count: with a limit of 2, two clients get in and the third
            // fails.
            if (static_cast<int>(entry->joined.size()) >= entry->allocation.maxConnections) {
                throw ServiceError::Full(ServiceId::Relay, "the relay allocation has no free connection");
            }
            join.allocationId = SecureToken(kAllocationIdLength);
            entry->joined.emplace(options_.playerId, join.allocationId);
            entry->joinedSeen[options_.playerId] = Now();
            return true;
        });
        return join;
    });
}

Task<void> FileRelayService::ReleaseAllocationAsync(const std::string& allocationId) {
    return Run<void>([&] {
        Update([&](RelayRegistry& registry) {
            const RelayRegistryEntry* entry = registry.FindAllocation(allocationId);
            // Released earlier or expired; either way the wanted state is reached, so this is no
            // error.
            if (!entry) return false;
            if (entry->allocation.hostPlayerId != options_.playerId) {
                throw ServiceError::Of(ServiceId::Relay, ServiceReason::InvalidArgument,
                                       "only the allocation's host may release it");
            }
            return registry.RemoveAllocation(allocationId);
        });
    });
}

Task<void> FileRelayService::LeaveAllocationAsync(const RelayJoinAllocation& joined) {
    return Run<void>([&] {
        Update([&](RelayRegistry& registry) {
            RelayRegistryEntry* entry = registry.FindAllocation(joined.hostAllocationId);
            if (!entry) return false;
            auto place = entry->joined.find(options_.playerId);
            // Another join of the same player holds a place of its own.
            if (place == entry->joined.end() || place->second != joined.allocationId) return false;
            // Both maps lose the player together, because the parser refuses a last-seen time for
            // someone who has not joined.
            entry->joined.erase(place);
            entry->joinedSeen.erase(options_.playerId);
            return true;
        });
    });
}

// Goes by player id, not by one holding, so a single call renews whatever this player hosts or has
// joined. Update has dropped overdue holdings by then, so a late refresh cannot bring one back;
// when none is left it returns false and leaves the entries as they are.
Task<bool> FileRelayService::RefreshAsync() {
    return Run<bool>([&] {
        bool held = false;
        Update([&](RelayRegistry& registry) {
            const std::int64_t now = Now();
            for (RelayRegistryEntry& entry : registry.Entries()) {
                if (entry.allocation.hostPlayerId == options_.playerId) {
                    entry.lastSeen = now;
                    held = true;
                }
                if (entry.joined.contains(options_.playerId)) {
                    entry.joinedSeen[options_.playerId] = now;
                    held = true;
                }
            }
            return held;
        });
        return held;
    });
}

}  // namespace engine
