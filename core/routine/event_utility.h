// Registering a listener on an engine event exactly once, however often the registration runs.
#pragma once

#include <utility>

#include "engine/event/event.h"

namespace vexmold {

class EventUtility {
public:
    // Removes the listener `registration` names (if any), then adds `listener` and keeps its id
    // in `registration`: the caller keeps one registration per listener and event.
    template <class... Args>
    static void AddListenerOnce(engine::Event<Args...>& event, engine::ListenerId& registration,
                                typename engine::Event<Args...>::Listener listener) {
        if (registration != 0) event.RemoveListener(registration);
        registration = event.AddListener(std::move(listener));
    }
};

}  // namespace vexmold
