/*
 * Keeps one relay holding marked as seen while a runtime ticks, and gives it back once. Both
 * constructors end in Watch, which hooks OnFrame to the end of the frame; OnFrame lets a Refresh
 * through when the interval is over. held_ gates refreshing and releasing. Relay errors end up in
 * the log, because Refresh also runs inside a frame and Release inside the destructor.
 */
#include "engine/services/file_relay_lease.h"

#include <exception>
#include <utility>

#include "engine/log/log.h"

namespace engine {

FileRelayLease::FileRelayLease(FileRelayService relay, std::string hostAllocationId, Runtime* runtime)
    : relay_(std::move(relay)), allocationId_(std::move(hostAllocationId)), runtime_(runtime) {
    Watch();
}

FileRelayLease::FileRelayLease(FileRelayService relay, RelayJoinAllocation joined, Runtime* runtime)
    : relay_(std::move(relay)), joined_(std::move(joined)), runtime_(runtime) {
    Watch();
}

FileRelayLease::~FileRelayLease() {
    // The hook captures this, so it goes before the object does.
    if (runtime_) runtime_->RemoveFrameHook(hook_);
    Release();
}

void FileRelayLease::Watch() {
    if (!runtime_) return;
    nextRefresh_ = runtime_->GetTime().UnscaledTime() + static_cast<double>(kRelayRefreshSeconds);
    hook_ = runtime_->AddFrameHook(FramePhase::EndOfFrame, [this] { OnFrame(); });
}

void FileRelayLease::OnFrame() {
    const double now = runtime_->GetTime().UnscaledTime();
    if (!held_ || now < nextRefresh_) return;
    // The next time counts from now, so a long frame brings one refresh, not a burst.
    nextRefresh_ = now + static_cast<double>(kRelayRefreshSeconds);
    Refresh();
}

void FileRelayLease::Refresh() {
    if (!held_) return;
    try {
        const bool stillHeld = relay_.RefreshAsync().Result();
        if (!stillHeld && !warned_) {
            warned_ = true;
            Log::Warning("The relay forgot {}: it was not seen for too long",
                         joined_ ? "this client's place" : "this host's allocation");
        }
    } catch (const std::exception& error) {
        Log::Warning("The relay could not be told this process still runs: {}", error.what());
    }
}

void FileRelayLease::Release() {
    if (!held_) return;
    // Cleared before the call, so a failed release is not tried again.
    held_ = false;
    try {
        if (joined_) {
            relay_.LeaveAllocationAsync(*joined_).Result();
        } else {
            relay_.ReleaseAllocationAsync(allocationId_).Result();
        }
    } catch (const std::exception& error) {
        Log::Warning("The relay place was not given back: {}", error.what());
    }
}

}  // namespace engine
