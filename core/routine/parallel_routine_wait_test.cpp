/*
 * Checks when a waiter on several routines is released, and that the wrappers respect what those
 * routines wait for. The first test runs a table of cases, each in a fresh runtime, and records
 * the frame in which the waiter gets past its wait. The second reads the wait object directly
 * between frames.
 */
#include "core/routine/parallel_routine_wait.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/runtime/runtime.h"

namespace vexmold {
namespace {

using engine::Routine;
using engine::Runtime;

class Host : public engine::Behaviour {};

// Marks a table entry that becomes an empty Routine instead of one that runs.
constexpr int kAbsent = -1;

// Ends after `frames` frames; 0 ends on its first step.
Routine Lasting(int frames) {
    for (int i = 0; i < frames; ++i) co_await engine::WaitNextFrame{};
}

TEST(ParallelRoutineWaitTest, AllAndFirstEndWhenTheirRoutinesDo) {
    enum class Kind { All, First };
    struct Case {
        const char* name;
        Kind kind;
        std::vector<int> frames;
        std::int64_t doneFrame;
    };
    const Case cases[] = {
        {"all waits for the longest", Kind::All, {1, 3}, 3},
        {"first ends with the shortest", Kind::First, {1, 3}, 1},
        {"a routine done on its first step never sets its flag", Kind::First, {0, 3}, 0},
        {"an absent routine counts as done", Kind::First, {kAbsent, 3}, 0},
        {"all over absent and instant ones", Kind::All, {kAbsent, 0, 2}, 2},
        {"all over none", Kind::All, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime runtime;
        Runtime::Scope scope(runtime);
        Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
        // Stays empty if the waiter is not released, which keeps that apart from a release in
        // frame 0.
        std::optional<std::int64_t> done;
        // The coroutine reads its captures through this lambda object, so the lambda must stay
        // alive while the routine is stepped.
        auto waiter = [&]() -> Routine {
            std::vector<Routine> routines;
            for (int frames : c.frames) routines.push_back(frames == kAbsent ? Routine() : Lasting(frames));
            if (c.kind == Kind::All) {
                co_await WaitForAll(host, std::move(routines));
            } else {
                co_await WaitForFirst(host, std::move(routines));
            }
            done = runtime.GetTime().FrameCount();
        };
        // Cases expecting frame 0 finish inside this call, before any Step.
        engine::StartRoutine(host, waiter());
        runtime.Step(6);
        EXPECT_EQ(done, c.doneFrame);
    }
}

TEST(ParallelRoutineWaitTest, WrappersPassOnWhatTheirRoutinesWaitFor) {
    Runtime runtime;
    Runtime::Scope scope(runtime);
    Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
    auto timed = []() -> Routine { co_await engine::WaitSeconds{0.5f}; };
    auto wait = WaitForAll(host, [&] {
        std::vector<Routine> routines;
        routines.push_back(timed());
        return routines;
    }());
    // Already set without a Step, since the wrapper ran to its first wait when it was started.
    EXPECT_TRUE(wait->IsRunning(0));
    runtime.Step(1, 0.25f);
    // Only 0.25 s of the 0.5 s has passed. A wrapper that waited a single frame instead of the
    // routine's own wait would be done by now.
    EXPECT_TRUE(wait->KeepWaiting());
    runtime.Step(1, 0.25f);
    EXPECT_FALSE(wait->KeepWaiting());
}

}  // namespace
}  // namespace vexmold
