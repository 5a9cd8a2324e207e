// The order in which the network manager calls into game code. While the manager works through
// its own tables (a pass), calls into game code and the manager's own follow-up work wait here;
// when the outermost pass closes they run in the order they were queued, so game code, which may
// end the session, never runs inside the manager's loops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

namespace engine {

class NetworkEventQueue {
public:
    // Queues what is raised while it is open; the outermost one runs what it queued when it
    // closes (after whatever was queued before it opened is left for its own pass).
    class Pass {
    public:
        explicit Pass(NetworkEventQueue& queue) : queue_(queue), mark_(queue.Open()) {}
        ~Pass() { queue_.Close(mark_); }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        NetworkEventQueue& queue_;
        std::size_t mark_;
    };

    // A call into game code: queued while a pass is open, run at once otherwise.
    void Raise(std::function<void()> call);
    // Manager work that must come after what was raised before it: queued while a pass is open,
    // run at once otherwise; it runs in a pass of its own, so what it raises follows it.
    void Then(std::function<void()> work);
    // What is still queued for the session that ends is dropped.
    void EndSession() { ++session_; }
    bool InPass() const { return depth_ > 0; }
    std::size_t Queued() const { return queue_.size(); }

private:
    struct Entry {
        std::uint64_t session = 0;
        bool work = false;
        std::function<void()> call;
    };

    std::size_t Open();
    void Close(std::size_t mark);
    void Run(const Entry& entry);

    std::deque<Entry> queue_;
    int depth_ = 0;
    std::uint64_t session_ = 0;
};

}  // namespace engine
