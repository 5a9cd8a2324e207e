// What one process holds in a file relay, a host's allocation or a client's place: marked as
// seen while the runtime runs, given back when the lease ends, so that neither outlives the
// process that holds it for longer than the relay's unseen time.
#pragma once

#include <optional>
#include <string>

#include "engine/net/relay_allocation.h"
#include "engine/runtime/runtime.h"
#include "engine/services/file_relay_service.h"

namespace engine {

class FileRelayLease {
public:
    // With a runtime, the lease refreshes itself from a frame hook; without one the owner calls
    // Refresh(). A host's lease holds its allocation; a client's the place it joined.
    FileRelayLease(FileRelayService relay, std::string hostAllocationId, Runtime* runtime = nullptr);
    FileRelayLease(FileRelayService relay, RelayJoinAllocation joined, Runtime* runtime = nullptr);
    ~FileRelayLease();
    FileRelayLease(const FileRelayLease&) = delete;
    FileRelayLease& operator=(const FileRelayLease&) = delete;

    // Marks what is held as seen; a relay that cannot be reached is logged, not thrown.
    void Refresh();
    // Gives it back now (once; later calls do nothing).
    void Release();

    FileRelayService& Relay() { return relay_; }

private:
    void Watch();
    void OnFrame();

    FileRelayService relay_;
    std::string allocationId_;                   // the host's
    std::optional<RelayJoinAllocation> joined_;  // a client's
    Runtime* runtime_ = nullptr;
    Runtime::HookId hook_{};
    bool held_ = true;
    bool warned_ = false;
    double nextRefresh_ = 0.0;
};

}  // namespace engine
