/*
 * Checks which routines are stopped and what is left in the stored handles, for active, inactive
 * and destroyed hosts. The routines used here do not end by themselves, so one that is no longer
 * running was stopped by the call under test. Copies of handles are kept to ask about a routine
 * after the stored handle has been cleared or replaced, and log captures show that skipped stops
 * leave no messages.
 */
#include "core/routine/routine_utility.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"

namespace vexmold {
namespace {

using engine::Routine;
using engine::RoutineHandle;
using engine::Runtime;

class Host : public engine::Behaviour {};

// Suspends every frame without end, so it is still running whenever a test looks at it.
Routine Forever() {
    for (;;) co_await engine::WaitNextFrame{};
}

class RoutineUtilityTest : public ::testing::Test {
protected:
    Runtime runtime;
    Runtime::Scope scope{runtime};
    Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
};

TEST_F(RoutineUtilityTest, IsActiveAsksForALiveHostOnAnActiveObject) {
    EXPECT_TRUE(RoutineUtility::IsActive(host));
    // Disables the behaviour only. Its object stays active, and that is what IsActive reads.
    host->SetEnabled(false);
    EXPECT_TRUE(RoutineUtility::IsActive(host)) << "only the object's activity counts";
    host->GetGameObject()->SetActive(false);
    EXPECT_FALSE(RoutineUtility::IsActive(host));
    // Taken while the host still exists, so the check after the destruction goes through a
    // reference and not the raw pointer.
    engine::Ref<engine::Behaviour> gone = host;
    engine::DestroyImmediate(host->GetGameObject());
    EXPECT_FALSE(RoutineUtility::IsActive(gone));
    EXPECT_FALSE(RoutineUtility::IsActive(nullptr));
}

TEST_F(RoutineUtilityTest, StopAllInListEmptiesTheListEvenOnAnInactiveHost) {
    // The empty handle in the middle must be passed over without keeping the last routine from
    // being stopped.
    std::vector<RoutineHandle> handles{engine::StartRoutine(host, Forever()), RoutineHandle(),
                                       engine::StartRoutine(host, Forever())};
    RoutineUtility::StopAllInList(host, &handles);
    EXPECT_TRUE(handles.empty());
    EXPECT_EQ(runtime.Get<engine::RoutineScheduler>().RunningCount(), 0u);

    handles = {engine::StartRoutine(host, Forever())};
    host->GetGameObject()->SetActive(false);
    // Opened after the object is deactivated, so it holds only what StopAllInList logs.
    engine::LogCapture log;
    RoutineUtility::StopAllInList(host, &handles);
    EXPECT_TRUE(handles.empty());
    EXPECT_TRUE(log.Entries().empty());
    RoutineUtility::StopAllInList(host, nullptr);
}

TEST_F(RoutineUtilityTest, StopRoutineRefClearsTheHandleAndStopsOnlyOnAnActiveHost) {
    RoutineHandle handle = engine::StartRoutine(host, Forever());
    // The call below empties the original, so this copy is the way to see that the routine itself
    // ended.
    const RoutineHandle kept = handle;
    RoutineUtility::StopRoutineRef(host, handle);
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_FALSE(kept.IsRunning());

    // A routine on one host, asked to stop through an inactive one: nothing is stopped.
    Host* other = engine::GameObject::Create("other")->AddComponent<Host>();
    // Only the host passed to the call is inactive. The routine's own host stays active, so the
    // routine keeps running and shows that the stop was skipped.
    other->GetGameObject()->SetActive(false);
    handle = engine::StartRoutine(host, Forever());
    const RoutineHandle running = handle;
    engine::LogCapture log;
    RoutineUtility::StopRoutineRef(other, handle);
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_TRUE(running.IsRunning());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(RoutineUtilityTest, RestartRoutineReplacesTheStoredRoutine) {
    int firstSteps = 0;
    int secondSteps = 0;
    // The counter is taken by reference, so it must outlive the frames in which the routine is
    // stepped.
    auto counting = [](int& steps) -> Routine {
        for (;;) {
            ++steps;
            co_await engine::WaitNextFrame{};
        }
    };
    RoutineHandle handle;
    // The handle is still empty, so there is nothing to stop and this is a plain start.
    RoutineUtility::RestartRoutine(host, counting(firstSteps), handle);
    const RoutineHandle first = handle;
    runtime.Step(2);
    RoutineUtility::RestartRoutine(host, counting(secondSteps), handle);
    runtime.Step(2);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(handle.IsRunning());
    // One step at the start and one in each of two frames make 3. A first routine left running
    // would have reached 5 after the last two frames.
    EXPECT_EQ(firstSteps, 3);
    EXPECT_EQ(secondSteps, 3);
}

}  // namespace
}  // namespace vexmold
