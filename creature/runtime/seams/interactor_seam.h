// Stand-in for the interactor until it exists: whether an interaction prompt is in progress and
// whether a creature's interactor is the active one. One per runtime:
// runtime.Get<InteractorSeam>(). Defaults: no interaction, every creature's interactor active.
#pragma once

#include <functional>

namespace engine {
class GameObject;
}

namespace vexmold {

struct InteractorSeam {
    bool interactionInProgress = false;
    std::function<bool(const engine::GameObject& creature)> isActiveInteractor;

    bool IsActive(const engine::GameObject& creature) const {
        return !isActiveInteractor || isActiveInteractor(creature);
    }
};

}  // namespace vexmold
