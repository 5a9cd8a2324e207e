// The order in which queued calls into game code run, and what ends them early.
#include "engine/net/network_event_queue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/log.h"

namespace engine {
namespace {

class NetworkEventQueueTest : public ::testing::Test {
protected:
    // The text is captured by value, since the call usually runs after Note's argument is gone.
    std::function<void()> Note(std::string what) {
        return [this, what] { seen.push_back(what); };
    }

    NetworkEventQueue queue;
    std::vector<std::string> seen;
};

// With no pass open, the work opens its own, which closes as soon as the work returns and runs
// what it raised.
TEST_F(NetworkEventQueueTest, WithoutAPassCallsRunAtOnce) {
    queue.Raise(Note("call"));
    queue.Then([&] {
        seen.push_back("work");
        EXPECT_TRUE(queue.InPass()) << "work runs in a pass of its own";
        queue.Raise(Note("raised by the work"));
        // The two are "call" and "work"; the raised note is still in the queue.
        EXPECT_EQ(seen.size(), 2u) << "what work raises waits until the work is done";
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"call", "work", "raised by the work"}));
    EXPECT_FALSE(queue.InPass());
    EXPECT_EQ(queue.Queued(), 0u);
}

// When the pass closes, the queue holds a, work, b and c. The work's own pass starts with b and c
// waiting, so its note is added behind them but runs first.
TEST_F(NetworkEventQueueTest, APassRunsWhatItQueuedInOrderWhenItClosesAndWorkIsFollowedByWhatItRaised) {
    {
        NetworkEventQueue::Pass pass(queue);
        queue.Raise(Note("a"));
        queue.Then([&] {
            seen.push_back("work");
            queue.Raise(Note("raised by the work"));
        });
        queue.Raise(Note("b"));
        {
            NetworkEventQueue::Pass inner(queue);
            queue.Raise(Note("c"));
        }
        // Closing the inner pass only lowers the depth from 2 to 1, so "c" stays queued.
        EXPECT_TRUE(seen.empty()) << "only the outermost pass runs the queue";
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "work", "raised by the work", "b", "c"}));
    EXPECT_EQ(queue.Queued(), 0u);
}

// "later" is still queued when the handler opens its pass, which gives that pass a mark of 1. It
// runs "nested" at index 1 and leaves "later" to the outer pass.
TEST_F(NetworkEventQueueTest, APassOpenedFromARaisedCallFinishesBeforeTheRestOfTheOuterQueue) {
    {
        NetworkEventQueue::Pass pass(queue);
        queue.Raise([&] {
            seen.push_back("handler starts");
            {
                // Game code calling into the manager, whose own calls run before it returns.
                NetworkEventQueue::Pass nested(queue);
                queue.Raise(Note("nested"));
            }
            seen.push_back("handler ends");
        });
        queue.Raise(Note("later"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"handler starts", "nested", "handler ends", "later"}));
}

// The two entries queued behind the handler carry the old session number, so they are taken off
// the queue without running.
TEST_F(NetworkEventQueueTest, EndingTheSessionDropsWhatIsStillQueuedForIt) {
    {
        NetworkEventQueue::Pass pass(queue);
        queue.Raise([&] {
            seen.push_back("handler ends the session");
            queue.EndSession();
            queue.Raise(Note("stopped"));  // raised for the new session, at once
        });
        queue.Raise(Note("left over"));
        queue.Then([&] { seen.push_back("left-over work"); });
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"handler ends the session", "stopped"}));
    {
        // A pass for the new session works as usual, which shows that the discarded entries left
        // nothing behind.
        NetworkEventQueue::Pass pass(queue);
        queue.Raise(Note("next session"));
    }
    EXPECT_EQ(seen.back(), "next session");
}

// The throwing work leaves its pass by unwinding, and the pass's destructor still runs the note
// raised before the throw. Only then is the exception caught and logged, and the outer queue goes
// on with "after".
TEST_F(NetworkEventQueueTest, AThrowingCallIsLoggedAndTheOthersStillRun) {
    LogCapture log;
    {
        NetworkEventQueue::Pass pass(queue);
        queue.Raise([] { throw std::runtime_error("handler broke"); });
        queue.Then([&] {
            queue.Raise(Note("raised before the work broke"));
            throw std::runtime_error("work broke");
        });
        queue.Raise(Note("after"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"raised before the work broke", "after"}));
    EXPECT_EQ(log.Count(LogLevel::Error, "handler broke"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "work broke"), 1);
    // The depth must return to zero after a throw too, or later calls would be queued and never
    // run.
    EXPECT_FALSE(queue.InPass());
}

}  // namespace
}  // namespace engine
