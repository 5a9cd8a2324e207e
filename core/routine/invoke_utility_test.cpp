/*
 * Drives the four delayed-call helpers frame by frame and checks the exact frame each callback
 * lands on. The fixture owns a runtime, makes it current and creates one host. The tests start
 * routines on that host and advance time with Step, so the results depend on the given frame
 * lengths and not on real time. Callbacks record frame numbers or journal lines, which are then
 * compared whole, so extra or misplaced calls fail as well.
 */
#include "core/routine/invoke_utility.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/runtime.h"

namespace vexmold {
namespace {

using engine::Runtime;

// Host behaviour whose late update can write to a journal, giving a mark within the frame to order
// other callbacks against.
class Host : public engine::Behaviour {
public:
    std::vector<std::string>* journal = nullptr;

protected:
    void LateUpdate() override {
        if (journal) journal->push_back("late");
    }
};

class InvokeUtilityTest : public ::testing::Test {
protected:
    std::int64_t Frame() { return runtime.GetTime().FrameCount(); }

    Runtime runtime;
    // Declared between the runtime and the host because the object is created in the current
    // runtime, and members are initialised in this order.
    Runtime::Scope scope{runtime};
    Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
};

TEST_F(InvokeUtilityTest, InvokeWaitsScaledTimeAndNeverFiresWhileTimeStands) {
    std::vector<std::int64_t> fired;
    // Each 0.1 s frame now counts as 0.05 s, so a delay of 0.3 s takes six frames.
    runtime.GetTime().SetTimeScale(0.5f);
    InvokeUtility::Invoke(
        host, [&] { fired.push_back(Frame()); }, 0.3f);
    runtime.Step(10, 0.1f);
    EXPECT_EQ(fired, (std::vector<std::int64_t>{6})) << "0.3 s at half speed with 0.1 s frames";

    fired.clear();
    InvokeUtility::Invoke(
        host, [&] { fired.push_back(Frame()); }, 0.1f);
    // Set after the call, so a wait already under way is frozen too. The 10 earlier frames and 100
    // frozen ones make 110, and one full 0.1 s frame then completes the delay at 111.
    runtime.GetTime().SetTimeScale(0.0f);
    runtime.Step(100, 0.1f);
    EXPECT_TRUE(fired.empty());
    runtime.GetTime().SetTimeScale(1.0f);
    runtime.Step(5, 0.1f);
    EXPECT_EQ(fired, (std::vector<std::int64_t>{111}));
}

TEST_F(InvokeUtilityTest, InvokeStopsWithItsHost) {
    int fired = 0;
    InvokeUtility::Invoke(
        host, [&] { ++fired; }, 0.1f);
    // Switching the host off drops the routine, and switching it on again does not bring it back.
    host->SetEnabled(false);
    host->SetEnabled(true);
    runtime.Step(20, 0.1f);
    EXPECT_EQ(fired, 0);
}

TEST_F(InvokeUtilityTest, InvokeOverTimeDeliversTheFinalValueTwice) {
    runtime.Step(1, 0.25f);  // the first value uses the frame time of the frame it starts in
    std::vector<std::pair<std::int64_t, float>> progress;
    // Each frame adds 0.25 * 2 = 0.5 s of the 2 s, a quarter of the way. The first value arrives
    // during this call, still in frame 1.
    InvokeUtility::InvokeOverTime(
        host, [&](float p) { progress.emplace_back(Frame(), p); }, 2.0f, 2.0f);
    runtime.Step(10, 0.25f);
    EXPECT_EQ(progress, (std::vector<std::pair<std::int64_t, float>>{
                            {1, 0.25f}, {2, 0.5f}, {3, 0.75f}, {4, 1.0f}, {5, 1.0f}}));

    progress.clear();
    InvokeUtility::InvokeOverTime(
        host, [&](float p) { progress.emplace_back(Frame(), p); }, 0.0f);
    runtime.Step(3, 0.25f);
    EXPECT_EQ(progress, (std::vector<std::pair<std::int64_t, float>>{{11, 1.0f}}))
        << "no duration: a single 1 at once";
}

TEST_F(InvokeUtilityTest, InvokeWhenAndAtFrameEnd) {
    std::vector<std::string> journal;
    host->journal = &journal;
    bool ready = false;
    int checks = 0;
    InvokeUtility::InvokeWhen(
        host,
        [&] {
            ++checks;
            return ready;
        },
        [&] { journal.push_back("when " + std::to_string(Frame())); });
    // The check made at the start and those in frames 1 and 2 fail, the one in frame 3 succeeds,
    // and frame 4 adds none.
    runtime.Step(2);
    ready = true;
    runtime.Step(2);
    EXPECT_EQ(checks, 4) << "once at the start, then once per frame until true";

    journal.clear();
    InvokeUtility::InvokeAtFrameEnd(host, [&] { journal.push_back("frame end " + std::to_string(Frame())); });
    runtime.Step(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"late", "frame end 5"}));

    journal.clear();
    // No Step follows: a predicate that is already true lets the action run inside the call
    // itself.
    InvokeUtility::InvokeWhen(
        host, [] { return true; }, [&] { journal.push_back("at once"); });
    EXPECT_EQ(journal, (std::vector<std::string>{"at once"}));
}

}  // namespace
}  // namespace vexmold
