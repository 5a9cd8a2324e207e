// The pacer on its own, on a 1 ms frame: spacing from the end of the last request, and queued
// requests that are never sent once stale or late.
#include "network/lobby/lobby_request_pacer.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/routine/task.h"
#include "engine/runtime/runtime.h"
#include "network/lobby/lobby_retry_timings.h"

namespace vexmold {
namespace {

// Drives a pacer with a real runtime and backend, stepping the clock by hand. Queued requests note
// their start in a shared list and then stay open until the test completes their task source, so
// the test decides how long each one lasts. A request missing from that list was never sent. The
// last test needs no fixture and checks the back-off, margin and rounding arithmetic by value.
constexpr float kMillisecond = 0.001f;
// One frame, plus the millisecond that binary floating point may add to a rounded-up wait.
constexpr double kSlack = 0.0025;

class LobbyRequestPacerTest : public ::testing::Test {
protected:
    // Queues request `index`, which must be below the number of sources. The start is noted inside
    // the request itself, so one cancelled in the queue leaves no entry.
    engine::Task<int> Run(
        int index, std::function<bool()> isCurrent = [] { return true; },
        double latestStart = std::numeric_limits<double>::infinity()) {
        return pacer->RunAsync<int>(
            backend, std::move(isCurrent),
            [this, index] {
                starts.push_back({index, backend->NowSeconds()});
                return sources[index].GetTask();
            },
            latestStart);
    }
    // Gives up after 5000 frames, or 5 s, so a request that is never sent cannot hang the test;
    // callers check the count afterwards.
    void RunUntilStarted(std::size_t count) {
        for (int i = 0; i < 5000 && starts.size() < count; ++i) runtime.Tick(kMillisecond);
    }

    struct Start {
        int index;
        double time;
    };
    engine::Runtime runtime;
    // Declared after the runtime and before all that uses it: members are destroyed in reverse, so
    // sources, pacer and backend go first.
    engine::Runtime::Scope scope{runtime};
    std::shared_ptr<LobbyBackend> backend = std::make_shared<LobbyBackend>(runtime);
    std::shared_ptr<LobbyRequestPacer> pacer = std::make_shared<LobbyRequestPacer>();
    std::vector<engine::TaskSource<int>> sources = std::vector<engine::TaskSource<int>>(4);
    std::vector<Start> starts;
};

TEST_F(LobbyRequestPacerTest, StartsOneAtATimeNoSoonerThanTheSpacingAfterTheLastEnd) {
    auto first = Run(0);
    auto second = Run(1);
    // The last end starts at minus infinity, which makes the computed wait negative.
    ASSERT_EQ(starts.size(), 1u) << "the first request starts at once";
    EXPECT_EQ(starts[0].time, 0.0);

    runtime.Step(300, kMillisecond);
    EXPECT_EQ(starts.size(), 1u) << "requests never overlap";
    sources[0].SetResult(10);
    EXPECT_EQ(first.Result(), 10);
    const double firstEnd = backend->NowSeconds();

    RunUntilStarted(2);
    ASSERT_EQ(starts.size(), 2u);
    // The lower bound forgives only rounding; the upper one also allows for the wait being rounded
    // up and ending on a frame.
    EXPECT_GE(starts[1].time, firstEnd + LobbyRetryTimings::READ_SPACING - 1e-4);
    EXPECT_LE(starts[1].time, firstEnd + LobbyRetryTimings::READ_SPACING + kSlack);

    // A failure counts as an end too; 0.3 s later the next request still waits the other 0.8 s.
    sources[1].SetError(std::make_exception_ptr(std::runtime_error("refused")));
    // The caller still receives the error, after the pacer has noted the end and freed the turn.
    EXPECT_NE(second.Error(), nullptr);
    const double secondEnd = backend->NowSeconds();
    runtime.Step(300, kMillisecond);
    auto third = Run(2);
    RunUntilStarted(3);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[2].time - secondEnd, 1.1, kSlack);
    sources[2].SetResult(30);
    EXPECT_TRUE(third.IsCompleted());
}

TEST_F(LobbyRequestPacerTest, AQueuedRequestThatWentStaleOrMissedItsLatestStartIsNeverSent) {
    auto running = Run(0);
    bool stillWanted = true;
    // The predicate is asked when the turn comes, not when queueing, so clearing the flag
    // afterwards is enough.
    auto stale = Run(1, [&] { return stillWanted; });
    // Request 0 ends at about 0.1 s, so the earliest turn is at about 1.2 s, well past 0.5 s.
    auto late = Run(
        2, [] { return true; }, 0.5);
    auto last = Run(3);
    stillWanted = false;
    runtime.Step(100, kMillisecond);
    sources[0].SetResult(1);
    const double end = backend->NowSeconds();

    // The stale request waits out the spacing before it is refused; the two behind it then find no
    // wait left, so all three are settled at about 1.2 s.
    RunUntilStarted(2);
    EXPECT_TRUE(stale.IsCancelled());
    EXPECT_TRUE(late.IsCancelled());
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].index, 3) << "neither cancelled request was sent";
    EXPECT_NEAR(starts[1].time - end, 1.1, kSlack) << "a cancelled request does not move the last end";
    // Still the end of request 0, as request 3 has started but not finished.
    EXPECT_EQ(pacer->LastRequestEnd(), end);
    sources[3].SetResult(4);
    EXPECT_EQ(last.Result(), 4);
}

TEST(LobbyRetryTimingsTest, BackOffCurves) {
    struct Case {
        int retry;
        int jitter;
        int recovery;
        int subscription;
    };
    // The recovery cap includes the jitter: 8000 + 250 becomes 5000. The subscription cap comes
    // before it: 32000 becomes 30000, plus 50 gives 30050. Retry 40 checks that the shift is
    // clamped.
    const Case cases[] = {
        {0, 0, 1000, 1000},    {0, 250, 1250, 1250},  {1, 0, 2000, 2000},    {2, 250, 4250, 4250},
        {3, 0, 5000, 8000},    {3, 250, 5000, 8250},  {4, 300, 5000, 16300}, {5, 50, 5000, 30050},
        {6, 300, 5000, 30300}, {40, 50, 5000, 30050},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LobbyRetryTimings::RecoveryBackoffMs(c.retry, c.jitter), c.recovery)
            << c.retry << "/" << c.jitter;
        EXPECT_EQ(LobbyRetryTimings::SubscriptionBackoffMs(c.retry, c.jitter), c.subscription) << c.retry;
    }
    // Exactly 10 s left is still enough.
    EXPECT_TRUE(LobbyRetryTimings::HasProbeTime(30.0, 40.0));
    EXPECT_FALSE(LobbyRetryTimings::HasProbeTime(30.001, 40.0));
    EXPECT_EQ(LobbyRequestPacer::CeilMilliseconds(1.1 - 1.0), 101)
        << "the millisecond binary floating point adds";
    EXPECT_EQ(LobbyRequestPacer::CeilMilliseconds(0.8), 800);
    EXPECT_EQ(LobbyRequestPacer::CeilMilliseconds(-1.0), 0);
}

}  // namespace
}  // namespace vexmold
