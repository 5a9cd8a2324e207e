/*
 * Drives tasks by hand through sources, cancellation tokens and stepped frames, and checks their
 * outcomes along with the frame in which things happen. Time moves only through Step, so a delay
 * of 0.5 s at 0.25 s per step ends exactly two frames later. Setting a source resumes the waiting
 * coroutine inside that call, which is why many checks follow a setter with no step between. The
 * log is captured where a test is about errors that no caller receives.
 */
#include "engine/routine/task.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/routine/async_lock.h"
#include "engine/routine/completion_queue.h"
#include "engine/routine/task_combinators.h"
#include "engine/routine/task_scheduler.h"

namespace engine {
namespace {

// Gives a test its own runtime and makes it current, which the coroutines below need both for
// Runtime::Current() and to be listed with that runtime's scheduler. The scope is declared after
// the runtime so that it is destroyed first.
class TaskTest : public ::testing::Test {
protected:
    std::int64_t Frame() { return runtime.GetTime().FrameCount(); }

    Runtime runtime;
    Runtime::Scope scope{runtime};
};

// The tasks are taken by value, so the coroutine frame keeps their handles while it is suspended.
// The sum does not depend on which operand is awaited first.
Task<int> AddLater(Task<int> a, Task<int> b) { co_return co_await a + co_await b; }

// The delay makes the error arise in a later frame, after the caller has had the chance to keep or
// drop the handle. The frame stores just the pointer, so the message must outlive the task; the
// callers pass literals.
Task<void> Fail(const char* message) {
    co_await Delay(Runtime::Current(), 0.1f);
    throw std::runtime_error(message);
}

Task<int> WaitThenReturn(float seconds, int value, CancellationToken token = {}) {
    co_await Delay(Runtime::Current(), seconds, token);
    co_return value;
}

TEST_F(TaskTest, OutcomesAndWhatAwaitingThemGives) {
    TaskSource<int> a;
    TaskSource<int> b;
    Task<int> sum = AddLater(a.GetTask(), b.GetTask());
    EXPECT_TRUE(sum.IsPending());
    EXPECT_THROW(sum.Result(), std::logic_error);
    // Setting a does not finish the sum, as b is still pending; setting b then resumes AddLater,
    // which returns 2 + 3 = 5 before SetResult returns.
    a.SetResult(2);
    b.SetResult(3);
    ASSERT_TRUE(sum.IsCompleted()) << "the awaiting code runs inside SetResult";
    EXPECT_EQ(sum.Result(), 5);
    EXPECT_FALSE(a.SetResult(9)) << "an outcome is set once";

    TaskSource<int> broken;
    Task<int> faulted = AddLater(broken.GetTask(), Task<int>::FromResult(1));
    broken.SetError(std::make_exception_ptr(std::runtime_error("no data")));
    EXPECT_TRUE(faulted.IsFaulted());
    EXPECT_THROW(faulted.Result(), std::runtime_error);

    TaskSource<int> dropped;
    Task<int> cancelled = AddLater(dropped.GetTask(), Task<int>::FromResult(1));
    dropped.SetCanceled();
    EXPECT_TRUE(cancelled.IsCancelled()) << "cancellation passes through an await as cancellation";
    EXPECT_THROW(cancelled.Result(), TaskCanceledError);
}

TEST_F(TaskTest, DelaysRunOnTheUnscaledVirtualClock) {
    // With scaled time stopped, the delays can end only if they count unscaled time.
    runtime.GetTime().SetTimeScale(0.0f);
    std::vector<std::int64_t> frames;
    // The coroutine reaches its captures through the lambda object after each suspension, so the
    // lambda is a named local that outlives the tasks, not a temporary.
    auto record = [&](float seconds) -> Task<void> {
        co_await Delay(runtime, seconds);
        frames.push_back(Frame());
    };
    Task<void> half = record(0.5f);
    Task<void> one = record(1.0f);
    Task<void> none = record(0.0f);
    EXPECT_TRUE(none.IsCompleted()) << "no delay completes at once";
    // Steps of 0.25 s reach 0.5 s in frame 2 and 1.0 s in frame 4; the zero delay was recorded in
    // frame 0, before the first step.
    runtime.Step(6, 0.25f);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 2, 4}));
}

TEST_F(TaskTest, ATaskCancelledWhileItWaitsEndsWithTheCancellationError) {
    CancellationTokenSource cancel;
    Task<int> work = WaitThenReturn(5.0f, 1, cancel.Token());
    runtime.Step(10);
    ASSERT_TRUE(work.IsPending());
    // The token cancels the delay's source, the co_await in WaitThenReturn throws
    // TaskCanceledError, and that error ends the outer task as Cancelled, all before Cancel
    // returns.
    cancel.Cancel();
    ASSERT_TRUE(work.IsCancelled());
    try {
        (void)work.Result();
        FAIL() << "a cancelled task has no result";
    } catch (const TaskCanceledError&) {
    }

    EXPECT_TRUE(WaitThenReturn(5.0f, 1, cancel.Token()).IsCancelled())
        << "an already-cancelled token stops at once";

    CancellationTokenSource timeout;
    timeout.CancelAfter(runtime, 0.5f);
    Task<int> slow = WaitThenReturn(5.0f, 1, timeout.Token());
    // Two steps reach the 0.5 s limit, long before the 5 s delay would end.
    runtime.Step(2, 0.25f);
    EXPECT_TRUE(slow.IsCancelled());
}

TEST_F(TaskTest, TimeOutsFaultWithTheirOwnError) {
    TaskSource<int> never;
    Task<int> limited = WithTimeout(runtime, never.GetTask(), 1.0f);
    // Three steps make 0.75 s, still under the limit; the fourth reaches 1.0 s and fires the
    // timer.
    runtime.Step(3, 0.25f);
    EXPECT_TRUE(limited.IsPending());
    runtime.Step(1, 0.25f);
    ASSERT_TRUE(limited.IsFaulted());
    EXPECT_THROW(limited.Result(), TimeoutError);

    // The inner task ends at 0.5 s and its value is passed on, so the timer due at 1.0 s finds its
    // task done and is dropped unrun.
    Task<int> inTime = WithTimeout(runtime, WaitThenReturn(0.5f, 4), 1.0f);
    runtime.Step(4, 0.25f);
    EXPECT_EQ(inTime.Result(), 4);
}

TEST_F(TaskTest, AnUnobservedFaultIsLoggedOnce) {
    LogCapture log;
    { Task<void> ignored = Fail("lost"); }  // fire and forget
    runtime.Step(20);
    EXPECT_EQ(log.Count(LogLevel::Error, "lost"), 1);

    log.Clear();
    Task<void> watched = Fail("seen");
    runtime.Step(20);
    EXPECT_THROW(watched.Result(), std::runtime_error);
    // Drops the last handle while the log is still captured; an unobserved error would be counted
    // at the end.
    watched = {};
    auto awaiting = [](Task<void> inner) -> Task<void> {
        try {
            co_await inner;
        } catch (const std::runtime_error&) {
        }
    };
    // Here the error is observed by the co_await that rethrows it, without a call to Result.
    Task<void> handled = awaiting(Fail("handled"));
    runtime.Step(20);
    EXPECT_TRUE(handled.IsCompleted());
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "observed faults are not logged";
}

TEST_F(TaskTest, TheAsyncLockAdmitsWaitersInOrder) {
    AsyncLock lock;
    std::vector<std::string> journal;
    auto worker = [&](std::string name, CancellationToken token) -> Task<void> {
        auto releaser = co_await lock.LockAsync(token);
        journal.push_back(name + " in " + std::to_string(Frame()));
        co_await Delay(runtime, 0.5f);
        journal.push_back(name + " out " + std::to_string(Frame()));
    };
    CancellationTokenSource giveUp;
    std::vector<Task<void>> workers;
    // The first worker gets the lock at once and suspends in its delay, so the next three queue up
    // behind it.
    workers.push_back(worker("a", {}));
    workers.push_back(worker("b", giveUp.Token()));
    workers.push_back(worker("c", {}));
    workers.push_back(worker("d", {}));
    EXPECT_EQ(lock.WaitingCount(), 3u);
    giveUp.Cancel();
    EXPECT_TRUE(workers[1].IsCancelled());
    EXPECT_EQ(lock.WaitingCount(), 2u);
    // Each holder keeps the lock for two frames and hands it over in the frame it leaves: a until
    // 2, c until 4, d until 6. The cancelled b never enters the journal.
    runtime.Step(8, 0.25f);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a in 0", "a out 2", "c in 2", "c out 4", "d in 4", "d out 6"}));
    EXPECT_FALSE(lock.IsLocked());
}

TEST_F(TaskTest, AllOfAndFirstOfSeveral) {
    TaskSource<int> a;
    TaskSource<int> b;
    Task<std::vector<int>> both = WhenAll(std::vector<Task<int>>{a.GetTask(), b.GetTask()});
    Task<std::size_t> first = WhenAny(std::vector<Task<int>>{a.GetTask(), b.GetTask()});
    // The second task ends first, so WhenAny gives index 1, while WhenAll still waits for a and
    // later returns the values in list order, not in the order they were set.
    b.SetResult(2);
    EXPECT_EQ(first.Result(), 1u);
    EXPECT_TRUE(both.IsPending());
    a.SetResult(1);
    EXPECT_EQ(both.Result(), (std::vector<int>{1, 2}));

    TaskSource<void> x;
    TaskSource<void> y;
    Task<void> failed = WhenAll(std::vector<Task<void>>{x.GetTask(), y.GetTask()});
    // The fault sits at index 1 and the cancellation at index 0. WhenAll skips cancellations when
    // it looks for an error, so neither list position nor timing lets the cancellation win.
    y.SetError(std::make_exception_ptr(std::runtime_error("second")));
    x.SetCanceled();
    EXPECT_TRUE(failed.IsFaulted()) << "a fault outweighs a cancellation";
    EXPECT_THROW(failed.Result(), std::runtime_error);
    EXPECT_TRUE(WhenAll(std::vector<Task<void>>{}).IsCompleted());
}

TEST_F(TaskTest, PostedCompletionsRunAtTheStartOfTheNextFrame) {
    auto& queue = runtime.Get<CompletionQueue>();
    TaskSource<std::string> reply;
    std::vector<std::string> journal;
    auto caller = [&]() -> Task<void> {
        std::string text = co_await reply.GetTask();
        journal.push_back(text + " " + std::to_string(Frame()));
    };
    Task<void> call = caller();
    queue.Post([reply] { reply.SetResult("reply"); });
    // A throwing entry is logged and must not keep the entries behind it from running.
    queue.Post([] { throw std::runtime_error("posted work broke"); });
    // The inner post is made while frame 1 works through the queue, so it waits for frame 2.
    queue.Post([&] { queue.Post([&] { journal.push_back("posted later " + std::to_string(Frame())); }); });
    LogCapture log;
    EXPECT_TRUE(journal.empty());
    runtime.Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"reply 1", "posted later 2"}));
    EXPECT_EQ(log.Count(LogLevel::Error, "posted work broke"), 1);
}

TEST_F(TaskTest, ATaskResumesWithItsOwnRuntimeCurrent) {
    TaskSource<void> signal;
    Runtime* seen = nullptr;
    auto observer = [&]() -> Task<void> {
        co_await signal.GetTask();
        seen = Runtime::CurrentOrNull();
    };
    Task<void> task = observer();
    Runtime other;
    {
        Runtime::Scope otherScope(other);
        // The signal is set while the other runtime is current; the resumed coroutine must still
        // see the runtime it was started in.
        signal.SetResult();
    }
    EXPECT_EQ(seen, &runtime);
}

TEST_F(TaskTest, SuspendedTasksGoAwayWithTheirRuntimeUnresumed) {
    auto alive = std::make_shared<int>(0);
    bool resumed = false;
    // The task and the source are declared outside the block so that they outlive the local
    // runtime and can be examined after it is gone.
    Task<int> task;
    TaskSource<void> never;
    {
        Runtime local;
        Runtime::Scope localScope(local);
        auto waiting = [&](std::shared_ptr<int> keep) -> Task<int> {
            co_await never.GetTask();
            resumed = true;
            co_return *keep;
        };
        task = waiting(alive);
        EXPECT_EQ(local.Get<TaskScheduler>().LiveTaskCount(), 1u);
        // One reference is the test's own, the other is the parameter kept in the suspended frame.
        EXPECT_EQ(alive.use_count(), 2);
    }
    EXPECT_EQ(alive.use_count(), 1) << "the frame and its locals are gone";
    // The destroyed frame removed its continuation from the source's task, so this resumes
    // nothing. The coroutine's own task never got an outcome and stays pending.
    never.SetResult();
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(task.IsPending());
}

}  // namespace
}  // namespace engine
