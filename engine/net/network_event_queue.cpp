/*
 * Runs calls at once while no pass is open, and otherwise keeps them in one deque until a pass
 * closes. Each entry carries the session number of its queueing, so EndSession makes Close discard
 * older entries. The depth is back at zero while raised calls run, so what they raise runs
 * immediately.
 */
#include "engine/net/network_event_queue.h"

#include <exception>
#include <utility>

#include "engine/log/log.h"

namespace engine {

void NetworkEventQueue::Raise(std::function<void()> call) {
    Entry entry{session_, false, std::move(call)};
    if (depth_ > 0) {
        queue_.push_back(std::move(entry));
        return;
    }
    Run(entry);
}

void NetworkEventQueue::Then(std::function<void()> work) {
    Entry entry{session_, true, std::move(work)};
    if (depth_ > 0) {
        queue_.push_back(std::move(entry));
        return;
    }
    Run(entry);
}

std::size_t NetworkEventQueue::Open() {
    ++depth_;
    return queue_.size();
}

void NetworkEventQueue::Close(std::size_t mark) {
    if (--depth_ > 0) return;
    // Entries before the mark belong to a pass further out, which is running them now.
    while (queue_.size() > mark) {
        // Taken out before it runs, because the call may open passes that change the queue.
        Entry entry = std::move(queue_[mark]);
        if (mark == 0) {
            queue_.pop_front();
        } else {
            queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(mark));
        }
        if (entry.session != session_) continue;
        Run(entry);
    }
}

void NetworkEventQueue::Run(const Entry& entry) {
    try {
        if (entry.work) {
            // With [b, c] still waiting the mark is 2, so what the work raises lands behind c yet
            // runs before b.
            Pass pass(*this);
            entry.call();
        } else {
            entry.call();
        }
    } catch (const std::exception& e) {
        Log::Error("A network event handler failed: {}", e.what());
    }
}

}  // namespace engine
