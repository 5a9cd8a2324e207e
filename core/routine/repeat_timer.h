// Runs an action every `interval` seconds from a frame or physics update that feeds it the time passed.
#pragma once

#include <functional>

namespace vexmold {

class RepeatTimer {
public:
    // When `timer` is below 0: runs `action` (if any) and reloads `timer` with `interval`, also
    // when the action throws (the error then passes on). Then takes `elapsed` off `timer`. So a
    // timer at 0 fires on the next call, not this one, and a call fires at most once.
    static void Tick(float& timer, float interval, float elapsed, const std::function<void()>& action);
};

}  // namespace vexmold
