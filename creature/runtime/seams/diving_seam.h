// Stand-in for diving, the underwater check and buoyancy until they exist: whether a creature
// is diving or counts as underwater, and switching its buoyant object. One per runtime:
// runtime.Get<DivingSeam>(); tests set the functions. Defaults: on land, no buoyancy.
#pragma once

#include <functional>

namespace engine {
class GameObject;
}

namespace vexmold {

struct DivingSeam {
    std::function<bool(const engine::GameObject& creature)> isDiving;
    std::function<bool(const engine::GameObject& creature)> isUnderwater;
    std::function<void(engine::GameObject& creature, bool enabled)> setBuoyancyEnabled;

    bool IsDiving(const engine::GameObject& creature) const { return isDiving && isDiving(creature); }
    bool IsUnderwater(const engine::GameObject& creature) const {
        return isUnderwater && isUnderwater(creature);
    }
    void SetBuoyancyEnabled(engine::GameObject& creature, bool enabled) const {
        if (setBuoyancyEnabled) setBuoyancyEnabled(creature, enabled);
    }
};

}  // namespace vexmold
