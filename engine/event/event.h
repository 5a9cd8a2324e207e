// A multicast event: listeners are called in the order they were added; adding or removing
// listeners while the event is being invoked is safe (removed ones are not called).
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener listener) {
        const ListenerId id = ++nextId_;
        slots_.push_back(std::make_shared<Slot>(Slot{id, std::move(listener), true}));
        return id;
    }

    // Returns whether a listener was removed.
    bool RemoveListener(ListenerId id) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->live = false;
                slots_.erase(it);
                return true;
            }
        }
        return false;
    }

    void RemoveAllListeners() {
        for (auto& slot : slots_) slot->live = false;
        slots_.clear();
    }

    std::size_t ListenerCount() const { return slots_.size(); }

    void Invoke(Args... args) {
        const auto snapshot = slots_;
        for (const auto& slot : snapshot) {
            if (slot->live) slot->listener(args...);
        }
    }

    // Like Invoke, but an error out of one listener goes to `onError` and the later ones still run.
    template <class OnError>
    void InvokeEach(OnError&& onError, Args... args) {
        const auto snapshot = slots_;
        for (const auto& slot : snapshot) {
            if (!slot->live) continue;
            try {
                slot->listener(args...);
            } catch (...) {
                onError(std::current_exception());
            }
        }
    }

private:
    struct Slot {
        ListenerId id;
        Listener listener;
        bool live;
    };
    std::vector<std::shared_ptr<Slot>> slots_;
    ListenerId nextId_ = 0;
};

}  // namespace engine
