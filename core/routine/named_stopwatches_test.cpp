/*
 * Checks the stopwatches through the log lines they leave, since they return nothing. One test
 * replaces the runtime's clock with a hand-driven one to get exact times, and the other runs the
 * same name in two runtimes at once.
 */
#include "core/routine/named_stopwatches.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"

namespace vexmold {
namespace {

using namespace std::chrono_literals;
using engine::LogLevel;

TEST(NamedStopwatchesTest, TimesSectionsOnTheRuntimesClock) {
    engine::Runtime runtime;
    engine::Runtime::Scope scope(runtime);
    auto clock = std::make_shared<engine::ManualClock>();
    // Installed before the first start so that the start and the stop read the same clock.
    runtime.Get<engine::RealClock>().Use(clock);
    engine::LogCapture log;

    NamedStopwatches::StartTimer(runtime, "build");
    clock->Advance(1500ms);
    NamedStopwatches::StartTimer(runtime, "build");
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("build")) << "a second start only logs";
    // Brings the total to 1500 + 250.9 = 1750.9 ms. Rounding would log 1751, and a restart by the
    // second call would log 250.
    clock->Advance(250900us);
    log.Clear();
    NamedStopwatches::StopTimer(runtime, "build");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("build"));
    EXPECT_TRUE(log.Contains("1750")) << log.Entries()[0].message;
    EXPECT_FALSE(log.Contains("1751"));

    log.Clear();
    NamedStopwatches::StopTimer(runtime, "build");
    ASSERT_EQ(log.Entries().size(), 1u) << "stopped stopwatches are removed";
    EXPECT_TRUE(log.Contains("build"));
}

TEST(NamedStopwatchesTest, EachRuntimeKeepsItsOwn) {
    engine::Runtime first;
    engine::Runtime second;
    engine::Runtime::Scope scope(second);  // neither call depends on which runtime is current
    engine::LogCapture log;
    NamedStopwatches::StartTimer(first, "load");
    // A store shared between runtimes would warn here that the name is already running.
    NamedStopwatches::StartTimer(second, "load");
    EXPECT_TRUE(log.Entries().empty());
    NamedStopwatches::StopTimer(first, "load");
    NamedStopwatches::StopTimer(second, "load");
    EXPECT_EQ(log.Count(LogLevel::Info, "load"), 2) << "each stops its own";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace vexmold
