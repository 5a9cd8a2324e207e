// The on-screen stick of handheld devices, as the movement reads it: whether it is pressed and
// its two axes (-1..1). Stand-in until the stick widget exists; the widget writes here. One per
// runtime: runtime.Get<OnScreenStick>().
#pragma once

#include "engine/math/math.h"

namespace vexmold {

struct OnScreenStick {
    bool pressed = false;
    float horizontal = 0.0f;
    float vertical = 0.0f;
};

}  // namespace vexmold
