// Stand-in for a creature's abilities component until it exists: whether the creature has an
// ability by id (`Swim`, `Walk`, `Jump` ...). One per runtime: runtime.Get<AbilitiesSeam>();
// tests set the function. Default: no abilities.
#pragma once

#include <functional>
#include <string_view>

namespace engine {
class GameObject;
}

namespace vexmold {

struct AbilitiesSeam {
    static constexpr std::string_view kSwim = "Swim";
    static constexpr std::string_view kWalk = "Walk";

    std::function<bool(const engine::GameObject& creature, std::string_view abilityId)> hasAbility;

    bool Has(const engine::GameObject& creature, std::string_view abilityId) const {
        return hasAbility && hasAbility(creature, abilityId);
    }
};

}  // namespace vexmold
