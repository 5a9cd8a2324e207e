/*
 * Counts down a timer the caller owns and fires an action once it has dropped below zero.
 */
#include "core/routine/repeat_timer.h"

namespace vexmold {

void RepeatTimer::Tick(float& timer, float interval, float elapsed, const std::function<void()>& action) {
    if (timer < 0.0f) {
        try {
            if (action) action();
        } catch (...) {
            timer = interval;
            throw;
        }
        // Assigned, not added, so any overshoot is dropped.
        timer = interval;
    }
    timer -= elapsed;
}

}  // namespace vexmold
