/*
 * Checks that terrain draw distances stay in range for extreme and non-finite input, and that the
 * quality settings limit the shadows a light asks for.
 */
#include "engine/render/environment_profiles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/light.h"
#include "engine/render/quality_settings.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

TEST(TerrainRenderingProfileTest, DistancesAreClampedToTheDrawableRange) {
    TerrainRenderingProfile profile;
    // NaN fails the "above 0" comparison and so becomes 0, while infinity passes it and is cut to
    // 500.
    const struct {
        float asked;
        float kept;
    } cases[] = {{140.0f, 140.0f}, {-5.0f, 0.0f}, {900.0f, 500.0f}, {std::nanf(""), 0.0f}, {INFINITY, 500.0f}};
    for (const auto& c : cases) {
        profile.SetGrassDistance(c.asked);
        profile.SetTreeDistance(c.asked);
        profile.SetBillboardStart(c.asked);
        EXPECT_EQ(profile.GrassDistance(), c.kept) << c.asked;
        EXPECT_EQ(profile.TreeDistance(), c.kept) << c.asked;
        EXPECT_EQ(profile.BillboardStart(), c.kept) << c.asked;
    }
}

TEST(LightShadowsTest, TheQualitySettingDecidesWhatALightCasts) {
    Runtime runtime;
    Runtime::Scope scope{runtime};
    auto* light = GameObject::Create("sun")->AddComponent<Light>();
    // Held by reference, so each assignment below reaches the light without any call on it.
    auto& quality = QualitySettings::Of(runtime);
    EXPECT_EQ(light->EffectiveShadows(), LightShadows::Soft);
    quality.shadows = ShadowQuality::HardOnly;
    EXPECT_EQ(light->EffectiveShadows(), LightShadows::Hard);
    quality.shadows = ShadowQuality::Disable;
    EXPECT_EQ(light->EffectiveShadows(), LightShadows::None);
    quality.shadows = ShadowQuality::All;
    // The setting can lower what a light asks for but not raise it: None stays None under All.
    light->SetShadows(LightShadows::None);
    EXPECT_EQ(light->EffectiveShadows(), LightShadows::None);
    quality.shadowResolution = ShadowResolution::VeryHigh;
    quality.shadowDistance = 100.0f;
    // The light was given neither value itself, so both follow the quality settings.
    EXPECT_EQ(QualitySettings::ShadowMapSize(light->GetShadowResolution()), 4096);
    EXPECT_EQ(light->ShadowDistance(), 100.0f);
}

}  // namespace
}  // namespace engine
