/*
 * Checks on which calls the timer fires, and what value it holds after an action that throws or is
 * missing. The timer is a plain float, so the tests need no runtime.
 */
#include "core/routine/repeat_timer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace vexmold {
namespace {

TEST(RepeatTimerTest, FiresOnTheCallsTheTimerImplies) {
    struct Case {
        const char* name;
        float timer;
        float interval;
        float elapsed;
        std::vector<int> firingCalls;  // 1-based, over 8 calls
    };
    // In the first case the timer goes from 0 to -0.5 and call 2 fires. The reload to 1 then
    // leaves 0.5, 0 and -0.5 after calls 2, 3 and 4, so call 5 is next. These steps are exact in
    // binary, so 0 is really hit.
    const Case cases[] = {
        {"a timer at 0 fires on the second call", 0.0f, 1.0f, 0.5f, {2, 5, 8}},
        {"a timer below 0 fires at once", -0.1f, 1.0f, 0.5f, {1, 4, 7}},
        {"an exact landing on 0 waits a call", 1.0f, 1.0f, 0.5f, {4, 7}},
        {"frames longer than the interval fire once per call", 0.0f, 1.0f, 3.0f, {2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float timer = c.timer;
        std::vector<int> fired;
        for (int call = 1; call <= 8; ++call)
            RepeatTimer::Tick(timer, c.interval, c.elapsed, [&] { fired.push_back(call); });
        EXPECT_EQ(fired, c.firingCalls);
    }
}

TEST(RepeatTimerTest, ReloadsBeforeTheActionsErrorPassesOn) {
    float timer = -1.0f;
    EXPECT_THROW(RepeatTimer::Tick(timer, 2.0f, 0.5f, [] { throw std::runtime_error("boom"); }),
                 std::runtime_error);
    // Still the full interval, because the error leaves before the elapsed time is taken off.
    EXPECT_EQ(timer, 2.0f);
    RepeatTimer::Tick(timer, 2.0f, 0.5f, nullptr);
    EXPECT_EQ(timer, 1.5f);
    timer = -1.0f;
    RepeatTimer::Tick(timer, 2.0f, 0.5f, nullptr);
    EXPECT_EQ(timer, 1.5f) << "no action: still reloads";
}

}  // namespace
}  // namespace vexmold
