// Stand-in for the rider component until it exists: whether a creature rides another one, and
// the dismount request. One per runtime: runtime.Get<RidingSeam>(). Default: nobody rides.
#pragma once

#include <functional>

namespace engine {
class GameObject;
}

namespace vexmold {

struct RidingSeam {
    std::function<bool(const engine::GameObject& creature)> isRiding;
    std::function<void(engine::GameObject& creature)> dismount;
    int dismountCount = 0;

    bool IsRiding(const engine::GameObject& creature) const { return isRiding && isRiding(creature); }
    void Dismount(engine::GameObject& creature) {
        ++dismountCount;
        if (dismount) dismount(creature);
    }
};

}  // namespace vexmold
