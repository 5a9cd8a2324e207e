/*
 * Runs routines on real runtimes, stepping frames by hand and comparing journals, counters and
 * flags with exact frame numbers. The fixture supplies a runtime and its scope; tests that need
 * their own clock or the runtime's end build a local one. The routines are mostly lambdas that
 * write to locals of the test, so what they record can be checked between steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/routine/task.h"
#include "engine/scene/behaviour.h"

namespace engine {
namespace {

// Writes the frame phases it sees into a journal, so routine resumptions can be placed among them.
class PhaseMarker : public Behaviour {
public:
    // Must be set before the first frame callback, as Note uses it unchecked.
    std::vector<std::string>* journal = nullptr;

protected:
    void FixedUpdate() override { Note("fixed"); }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }

private:
    void Note(const char* phase) {
        journal->push_back(std::string(phase) + " " + std::to_string(GetRuntime().GetTime().FrameCount()));
    }
};

class Host : public Behaviour {};

// Tells whether a routine's frame (and so its locals) still exists.
struct Alive {
    // Keeps a reference, so the flag must outlive the coroutine frame that holds the guard.
    explicit Alive(bool& flag) : flag(flag) { flag = true; }
    ~Alive() { flag = false; }
    bool& flag;
};

class RoutineTest : public ::testing::Test {
protected:
    Host* MakeHost(const char* name = "host") { return GameObject::Create(name)->AddComponent<Host>(); }
    std::int64_t Frame() { return runtime.GetTime().FrameCount(); }

    Runtime runtime;
    // Declared after the runtime it refers to, so it is destroyed before it.
    Runtime::Scope scope{runtime};
};

TEST_F(RoutineTest, FrameWaitsResumeInTheirPhases) {
    std::vector<std::string> journal;
    auto* marker = GameObject::Create("marker")->AddComponent<PhaseMarker>();
    marker->journal = &journal;
    // Twice the frame length used below, so frame 1 has no fixed step and frame 2 has one.
    runtime.GetTime().SetFixedDeltaTime(0.5f);
    // The closure is a named local because a coroutine reaches its captures through the closure
    // object at each resumption; a temporary would be gone after the first suspension.
    auto routine = [&]() -> Routine {
        journal.push_back("start " + std::to_string(Frame()));
        co_await WaitNextFrame{};
        journal.push_back("next " + std::to_string(Frame()));
        co_await WaitEndOfFrame{};
        journal.push_back("end " + std::to_string(Frame()));
        co_await WaitFixedUpdate{};
        journal.push_back("after fixed " + std::to_string(Frame()));
        co_await WaitNextFrame{};
        journal.push_back("next " + std::to_string(Frame()));
    };
    StartRoutine(MakeHost(), routine());
    runtime.Step(3, 0.25f);
    // "end 1" follows "late 1" in the same frame, since the end-of-frame pass was still to come.
    // "after fixed 2" yields its wait before the update of frame 2, but "next" comes only in frame
    // 3.
    EXPECT_EQ(journal, (std::vector<std::string>{"start 0", "update 1", "next 1", "late 1", "end 1",
                                                 "fixed 2", "after fixed 2", "update 2", "late 2", "update 3",
                                                 "next 3", "late 3"}));
}

TEST_F(RoutineTest, TimedWaitsEndOnTheFrameTheirClockGetsThere) {
    struct Case {
        const char* name;
        WaitInstruction wait;
        float timeScale;
        float frameSeconds;
        std::optional<std::int64_t> resumeFrame;
    };
    // At scale 0.5 a frame of 0.25 s adds 0.125 s of scaled time, so 1 s takes 8 frames, while the
    // unscaled clock needs 4. Zero seconds still cost one frame, even with the scaled clock
    // paused. Three frames of 0.1 s rely on the scheduler's tolerance to reach 0.3 s.
    Case cases[] = {
        {"scaled", WaitSeconds{1.0f}, 1.0f, 0.25f, 4},
        {"scaled at half speed", WaitSeconds{1.0f}, 0.5f, 0.25f, 8},
        {"scaled while paused", WaitSeconds{1.0f}, 0.0f, 0.25f, std::nullopt},
        {"zero seconds", WaitSeconds{0.0f}, 0.0f, 0.25f, 1},
        {"rounding of frame sums", WaitSeconds{0.3f}, 1.0f, 0.1f, 3},
        {"real at half speed", WaitRealSeconds{1.0f}, 0.5f, 0.25f, 4},
        {"real while paused", WaitRealSeconds{1.0f}, 0.0f, 0.25f, 4},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh runtime for each case starts the frame count and both clocks anew.
        Runtime local;
        Runtime::Scope localScope(local);
        local.GetTime().SetTimeScale(c.timeScale);
        std::optional<std::int64_t> resumed;
        auto routine = [&](WaitInstruction wait) -> Routine {
            co_await std::move(wait);
            resumed = local.GetTime().FrameCount();
        };
        StartRoutine(GameObject::Create("host")->AddComponent<Host>(), routine(std::move(c.wait)));
        // Well past the slowest case, 8 frames, so an unset result means the wait did not end.
        local.Step(20, c.frameSeconds);
        EXPECT_EQ(resumed, c.resumeFrame);
    }
}

TEST_F(RoutineTest, ConditionsAreCheckedAtOnceThenOncePerFrame) {
    int checks = 0;
    bool open = false;
    std::vector<std::string> journal;
    auto routine = [&]() -> Routine {
        co_await WaitUntil{[] { return true; }};
        journal.push_back("until-true " + std::to_string(Frame()));
        co_await WaitWhile{[] { return false; }};
        journal.push_back("while-false " + std::to_string(Frame()));
        co_await WaitUntil{[&] {
            ++checks;
            return open;
        }};
        journal.push_back("opened " + std::to_string(Frame()));
    };
    StartRoutine(MakeHost(), routine());
    // Both conditions held at once, so the routine passed them inside StartRoutine, with no frame
    // run.
    EXPECT_EQ(journal, (std::vector<std::string>{"until-true 0", "while-false 0"}));
    EXPECT_EQ(checks, 1);
    runtime.Step(3);
    // One check when the wait was yielded and one in each of the three frames.
    EXPECT_EQ(checks, 4);
    open = true;
    runtime.Step(2);
    EXPECT_EQ(journal.back(), "opened 4");
    // Frame 4 makes the fifth check and resumes the routine; frame 5 has nothing left to check.
    EXPECT_EQ(checks, 5);
}

TEST_F(RoutineTest, CustomWaitsOtherRoutinesAndTasks) {
    struct Gate : CustomWait {
        bool open = false;
        bool KeepWaiting() override { return !open; }
    };
    auto gate = std::make_shared<Gate>();
    Host* host = MakeHost();
    auto twoFrames = []() -> Routine {
        co_await WaitNextFrame{};
        co_await WaitNextFrame{};
    };
    // Started before the routine that awaits it, so it is stepped first in each update. It ends in
    // frame 2, in time for the other to see that in the same pass.
    RoutineHandle other = StartRoutine(host, twoFrames());
    TaskSource<int> source;
    std::vector<std::string> journal;
    auto routine = [&]() -> Routine {
        co_await std::shared_ptr<CustomWait>(gate);
        journal.push_back("gate " + std::to_string(Frame()));
        co_await other;
        journal.push_back("other " + std::to_string(Frame()));
        const int value = co_await source.GetTask();
        journal.push_back("task " + std::to_string(value) + " " + std::to_string(Frame()));
    };
    StartRoutine(host, routine());
    runtime.Step(1);
    gate->open = true;
    runtime.Step(1);
    // The gate opens for frame 2, and the finished routine is then no wait at all, so both entries
    // carry the same frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"gate 2", "other 2"}));
    source.SetResult(7);
    EXPECT_EQ(journal.size(), 2u) << "a routine polls its task in the next update";
    runtime.Step(1);
    EXPECT_EQ(journal.back(), "task 7 3");
}

TEST_F(RoutineTest, NestedRoutinesRunInlineAndPassTheirErrorsUp) {
    std::vector<std::string> journal;
    auto failing = [&]() -> Routine {
        co_await WaitNextFrame{};
        throw std::runtime_error("inner broke");
    };
    auto inner = [&]() -> Routine {
        co_await WaitNextFrame{};
        journal.push_back("inner done " + std::to_string(Frame()));
    };
    auto outer = [&]() -> Routine {
        co_await inner();
        journal.push_back("outer after inner " + std::to_string(Frame()));
        try {
            co_await failing();
        } catch (const std::runtime_error& e) {
            journal.push_back(std::string("caught ") + e.what() + " " + std::to_string(Frame()));
        }
        // The same error with no try around it: it leaves outer as well, which is the bottom of
        // the stack, and so gets logged.
        co_await failing();
        journal.push_back("not reached");
    };
    LogCapture log;
    RoutineHandle handle = StartRoutine(MakeHost(), outer());
    runtime.Step(4);
    // Frame 1 ends inner, and outer goes on in the same step. The first failing routine throws in
    // frame 2, the second in frame 3, so four frames are enough.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"inner done 1", "outer after inner 1", "caught inner broke 2"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(log.Count(LogLevel::Error, "inner broke"), 1);
}

TEST_F(RoutineTest, ARoutineStopsForGoodWhenItsOwnerCannotRunIt) {
    struct Case {
        const char* name;
        std::function<void(Host*, const RoutineHandle&)> stop;
    };
    // The first two cases leave the host just as it was, able to run routines; only its changed
    // disable count tells that the old routine must not go on.
    const Case cases[] = {
        {"disabled and enabled again at once",
         [](Host* h, const RoutineHandle&) {
             h->SetEnabled(false);
             h->SetEnabled(true);
         }},
        {"object made inactive and active again",
         [](Host* h, const RoutineHandle&) {
             h->GetGameObject()->SetActive(false);
             h->GetGameObject()->SetActive(true);
         }},
        {"destroyed", [](Host* h, const RoutineHandle&) { Destroy(h->GetGameObject()); }},
        {"destroyed at once", [](Host* h, const RoutineHandle&) { DestroyImmediate(h); }},
        {"stopped by handle", [](Host* h, const RoutineHandle& r) { StopRoutine(h, r); }},
        {"all stopped", [](Host* h, const RoutineHandle&) { StopAllRoutines(h); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host* host = MakeHost();
        bool alive = false;
        int steps = 0;
        auto routine = [&]() -> Routine {
            const Alive guard(alive);
            // Has no end of its own, so only a stop can destroy the guard.
            for (;;) {
                ++steps;
                co_await WaitNextFrame{};
            }
        };
        const RoutineHandle handle = StartRoutine(host, routine());
        runtime.Step(1);
        ASSERT_TRUE(alive);
        c.stop(host, handle);
        // Holds before any further frame: IsRunning looks at the owner and the stop flags itself
        // and does not wait for the scheduler to clean up.
        EXPECT_FALSE(handle.IsRunning()) << "stopped from that moment";
        const int stepsBefore = steps;
        // With a disabled owner the coroutine frame lives until the next update pass finds it, so
        // alive is checked only after stepping.
        runtime.Step(3);
        EXPECT_EQ(steps, stepsBefore);
        EXPECT_FALSE(alive) << "its frame and locals are gone";
    }
}

TEST_F(RoutineTest, AHostThatCannotRunRoutinesRefusesThem) {
    Host* host = MakeHost();
    host->GetGameObject()->SetActive(false);
    bool ran = false;
    auto routine = [&]() -> Routine {
        ran = true;
        co_return;
    };
    LogCapture log;
    const RoutineHandle handle = StartRoutine(host, routine());
    EXPECT_TRUE(handle.IsEmpty());
    // A Routine is suspended at its very start, so refusing it destroys the frame without running
    // any of the body.
    EXPECT_FALSE(ran);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(RoutineTest, ARoutineStoppedFromItsOwnStepEndsAtItsNextWait) {
    Host* host = MakeHost();
    std::vector<std::string> journal;
    RoutineHandle self;
    auto routine = [&]() -> Routine {
        // This wait lets StartRoutine return and fill self before the next line reads it.
        co_await WaitNextFrame{};
        StopRoutine(host, self);
        journal.push_back("still in its step");
        // This condition already holds and would let the routine go straight on; the pending stop
        // has to win over it.
        co_await WaitUntil{[] { return true; }};
        journal.push_back("not reached");
    };
    self = StartRoutine(host, routine());
    runtime.Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"still in its step"}));
    EXPECT_FALSE(self.IsRunning());
}

TEST_F(RoutineTest, RoutinesGoAwayWithTheirRuntime) {
    // Outside the block, because the guard's destructor writes to it while the local runtime is
    // being destroyed.
    bool alive = false;
    RoutineHandle handle;
    {
        Runtime local;
        Runtime::Scope localScope(local);
        auto routine = [&]() -> Routine {
            const Alive guard(alive);
            co_await WaitUntil{[] { return false; }};
        };
        handle = StartRoutine(GameObject::Create("host")->AddComponent<Host>(), routine());
        local.Step(2);
        EXPECT_TRUE(alive);
    }
    EXPECT_FALSE(alive);
    // The handle still shares the state, whose finished flag is read before the owner is looked
    // at.
    EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
}  // namespace engine
