// Delivering an event: to every enabled handler of a given kind on one object, or on the first
// object, from a start object upwards, that has such a handler.
#pragma once

#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/game_object.h"

namespace engine {

class ExecuteEvents {
public:
    template <class Handler>
    static std::vector<Handler*> Handlers(GameObject* target) {
        std::vector<Handler*> found;
        if (!target || !target->ActiveInHierarchy()) return found;
        for (Handler* handler : target->GetComponents<Handler>()) {
            const auto* behaviour = dynamic_cast<const Behaviour*>(handler);
            if (behaviour && !behaviour->IsActiveAndEnabled()) continue;
            found.push_back(handler);
        }
        return found;
    }

    template <class Handler>
    static bool CanHandle(GameObject* target) {
        return !Handlers<Handler>(target).empty();
    }

    // Calls `call(handler)` on each handler of `target`; whether there was one. A handler that an
    // earlier one destroyed is skipped.
    template <class Handler, class Call>
    static bool Execute(GameObject* target, Call&& call) {
        const std::vector<Handler*> handlers = Handlers<Handler>(target);
        std::vector<Ref<Object>> alive;
        alive.reserve(handlers.size());
        for (Handler* handler : handlers) alive.emplace_back(dynamic_cast<Object*>(handler));
        for (std::size_t i = 0; i < handlers.size(); ++i) {
            if (alive[i]) call(*handlers[i]);
        }
        return !handlers.empty();
    }

    // The first object at or above `root` with a handler of the kind, or null.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* root) {
        for (GameObject* go = root; go;) {
            if (CanHandle<Handler>(go)) return go;
            Transform* parent = go->GetTransform()->Parent();
            go = parent ? parent->GetGameObject() : nullptr;
        }
        return nullptr;
    }

    // Executes on the first object at or above `root` that handles the kind; returns it or null.
    template <class Handler, class Call>
    static GameObject* ExecuteHierarchy(GameObject* root, Call&& call) {
        GameObject* target = GetEventHandler<Handler>(root);
        if (target) Execute<Handler>(target, call);
        return target;
    }
};

}  // namespace engine
