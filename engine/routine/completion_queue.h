// Work handed to a runtime's main thread: service and I/O completions are posted here (from any
// thread) and run on the main thread in posting order at the start of the next frame, in the
// EarlyUpdate phase, before the timers and the start pass. Work posted while the queue runs waits
// for the next frame; work still queued when the runtime goes away is dropped unrun.
//
// Get the queue on the main thread (runtime.Get<CompletionQueue>()); Post is then safe anywhere.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/runtime/runtime.h"

namespace engine {

class CompletionQueue {
public:
    explicit CompletionQueue(Runtime& runtime);
    ~CompletionQueue();
    CompletionQueue(const CompletionQueue&) = delete;
    CompletionQueue& operator=(const CompletionQueue&) = delete;

    void Post(std::function<void()> work);
    std::size_t PendingCount() const;

private:
    // An error out of one piece of work is logged; the rest still runs.
    void RunPending();

    Runtime& runtime_;
    Runtime::HookId hook_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
