/*
 * Drives the tier logic by calling Step directly with computed frame times, so no engine frame
 * runs and the outcome does not depend on the real clock.
 */
#include "profile/settings/tiered_framerate.h"

#include <gtest/gtest.h>

#include "engine/runtime/frame_pacing.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/testing/temporary_folder.h"

namespace vexmold {
namespace {

class TieredFramerateTest : public ::testing::Test {
protected:
    // The body runs after every member is initialised, so the runtime and its scope exist before
    // the object is created.
    TieredFramerateTest() {
        tiers = engine::GameObject::Create("tiers")->AddComponent<TieredFramerate>();
        tiers->framerateTiers = {60, 30};
        tiers->buffer = 5.0f;
        tiers->maxWarnings = 8;
    }
    // One frame whose engine frame time brings the smoothed rate to exactly `fps`.
    void Frame(double fps) {
        // Solves the smoothing formula for its input. From 0 to 50 fps the target is 0.02 s, so
        // Step gets 0.02 / 0.03 = 0.667 s and the average lands on 0.02.
        const double target = 1.0 / fps;
        const double smoothed = tiers->SmoothedFrameTime();
        tiers->Step(static_cast<float>(smoothed + (target - smoothed) / TieredFramerate::kSmoothing));
    }

    engine::TemporaryFolder data;
    engine::Runtime runtime{{.name = "game", .dataDir = data.Path()}};
    engine::Runtime::Scope scope{runtime};
    TieredFramerate* tiers = nullptr;
};

TEST_F(TieredFramerateTest, AFastFrameKeepsTheWarningsAndTheEighthSlowOneLowersTheTier) {
    for (int i = 0; i < 7; ++i) Frame(50.0);
    EXPECT_EQ(tiers->Warnings(), 7);
    Frame(70.0);
    EXPECT_EQ(tiers->Warnings(), 7);
    EXPECT_EQ(tiers->TierIndex(), 0);
    Frame(50.0);
    EXPECT_EQ(tiers->TierIndex(), 1);
    EXPECT_EQ(tiers->Warnings(), 0);
    EXPECT_EQ(runtime.Get<engine::FramePacing>().targetFrameRate, 30);
}

TEST_F(TieredFramerateTest, PastTheLastTierNothingChangesUntilReset) {
    // At 20 fps, 20 + 5 is below both 60 and 30, so eight frames use up each tier. The index then
    // equals the tier count, and the seventeenth frame returns before counting.
    for (int i = 0; i < 16; ++i) Frame(20.0);
    EXPECT_EQ(tiers->TierIndex(), 2);
    EXPECT_EQ(runtime.Get<engine::FramePacing>().targetFrameRate, 30);
    Frame(20.0);
    EXPECT_EQ(tiers->Warnings(), 0);
    tiers->Reset();
    EXPECT_EQ(tiers->TierIndex(), 0);
    EXPECT_EQ(tiers->SmoothedFrameTime(), 0.0);
}

}  // namespace
}  // namespace vexmold
