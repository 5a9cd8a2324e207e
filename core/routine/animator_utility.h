// Asking an animator whether it may be sent to a state.
#pragma once

#include <string_view>

#include "engine/anim/animator.h"

namespace vexmold {

class AnimatorUtility {
public:
    AnimatorUtility() = delete;

    // False while layer 0 is in a transition; otherwise whether its current state is another one.
    static bool CanEnterState(const engine::Animator& animator, std::string_view stateName) {
        if (animator.IsInTransition(0)) return false;
        return !animator.GetCurrentAnimatorStateInfo(0).IsName(stateName);
    }
};

}  // namespace vexmold
