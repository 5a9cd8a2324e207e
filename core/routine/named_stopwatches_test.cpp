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
    runtime.Get<engine::RealClock>().Use(clock);
    engine::LogCapture log;

    NamedStopwatches::StartTimer("build");
    clock->Advance(1500ms);
    NamedStopwatches::StartTimer("build");
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("build")) << "a second start only logs";
    clock->Advance(250900us);
    log.Clear();
    NamedStopwatches::StopTimer("build");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("build"));
    EXPECT_TRUE(log.Contains("1750")) << log.Entries()[0].message;
    EXPECT_FALSE(log.Contains("1751"));

    log.Clear();
    NamedStopwatches::StopTimer("build");
    ASSERT_EQ(log.Entries().size(), 1u) << "stopped stopwatches are removed";
    EXPECT_TRUE(log.Contains("build"));
}

TEST(NamedStopwatchesTest, EachRuntimeKeepsItsOwn) {
    engine::Runtime first;
    engine::Runtime second;
    engine::LogCapture log;
    {
        engine::Runtime::Scope scope(first);
        NamedStopwatches::StartTimer("load");
    }
    {
        engine::Runtime::Scope scope(second);
        NamedStopwatches::StartTimer("load");
    }
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace vexmold
