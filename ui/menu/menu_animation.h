// The animator controller every menu can use: "Start" (where an animator begins, and returns to
// when disabled), "Open" (fades the object's canvas group in and makes it take input; raises
// OnOpened at its end) and "Closed" (fades it out, input off at once; raises OnClosed at its
// end). From Start an open menu opens, at once when it was enabled open (the open-at-once
// parameter); afterwards the open parameter switches between Open and Closed.
#pragma once

#include <memory>

#include "engine/anim/animator_controller.h"

namespace vexmold {

class MenuAnimation {
public:
    MenuAnimation() = delete;

    static constexpr const char* kStartState = "Start";
    static constexpr float kDefaultSeconds = 0.2f;

    static std::shared_ptr<engine::AnimatorController> CreateController(float openSeconds = kDefaultSeconds,
                                                                        float closeSeconds = kDefaultSeconds);
};

}  // namespace vexmold
