/*
 * Runs the settings manager inside an engine runtime with temporary folders and checks that its
 * values reach the mixer, screen, camera, light, terrain and quality records, and in one case the
 * saved file. SettingsScene prepares the runtime and the assets; its Start method attaches the
 * manager, wires the scene to it and ticks once, so loading and applying are done when it returns.
 * Tests then call setters and mostly read the result back from the engine objects. Whatever should
 * influence startup, such as a settings file or a log capture, has to be in place before Start is
 * called.
 */
#include "profile/settings/settings_manager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/save/save_utility.h"
#include "core/utility/date_time_utility.h"
#include "creature/runtime/seams/camera_orbit_seam.h"
#include "creature/runtime/seams/editor_seam.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/net/network_manager.h"
#include "engine/input/haptics.h"
#include "engine/render/camera.h"
#include "engine/render/camera_shake.h"
#include "engine/render/light.h"
#include "engine/render/quality_settings.h"
#include "engine/view/screen.h"
#include "engine/runtime/frame_pacing.h"
#include "engine/runtime/runtime.h"
#include "engine/services/advertising_request_configuration.h"
#include "engine/system/system_info.h"
#include "engine/text/localization.h"
#include "engine/testing/temporary_folder.h"

namespace vexmold {
namespace {

using engine::DeviceType;

// Plain JSON records (an empty default passphrase), a 3 GB eight-core Vulkan device (tier Medium)
// and a scene with one camera, light, terrain, sky, wind material and music player.
struct SettingsScene {
    // The body runs after all members are built, so the runtime already exists here while the
    // manager does not. Device facts set now are therefore the ones it sees at startup.
    SettingsScene() {
        std::ofstream(content / "secret_keys.json") << R"({"defaultPassphrase":"","keys":[]})";
        auto& info = runtime.Get<engine::SystemInfo>();
        info.SetSystemMemorySize(3072);
        info.SetProcessorCount(8);
        info.SetGraphicsDeviceType(engine::GraphicsDeviceType::Vulkan);
        // The native size is the base for the screen scale: at 0.5, 2560 x 1440 becomes 1280 x
        // 720, which the handheld tests expect.
        engine::Screen::Of(runtime).SetNative(2560, 1440, 60);
    }

    // Call it once per scene: a second call would create another manager, camera and light and
    // redirect the pointers to them. The returned reference is to a component of the settings
    // object, so it is valid only while that object lives.
    SettingsManager& Start(DeviceType deviceType = DeviceType::Handheld) {
        // Set before the manager component exists, because startup depends on the device type: a
        // handheld starts at half screen scale, a desktop at full.
        runtime.Get<engine::SystemInfo>().SetDeviceType(deviceType);
        auto* object = engine::GameObject::Create("settings");
        manager = object->AddComponent<SettingsManager>();
        manager->creatureQualitySettings = &quality;
        cameraObject = engine::GameObject::Create("camera");
        cameraObject->AddComponent<engine::Camera>();
        layer = cameraObject->AddComponent<engine::PostProcessLayer>();
        layer->profile = profile;
        manager->cameras.emplace_back(cameraObject);
        // The same profile object sits on the camera's layer and in the manager's list, so a
        // change made through either is seen by tests reading the profile.
        manager->profiles = {profile};
        // The manager has no field for lights, so unlike the camera and the profiles this one is
        // not handed over; shadow settings must reach it through the engine.
        light = engine::GameObject::Create("sun")->AddComponent<engine::Light>();
        manager->renderingProfiles = {terrain};
        manager->skyProfiles = {sky};
        manager->windMaterials = {wind};
        // Both groups must exist before FindGroup is called below and before MusicLevel reads a
        // level.
        mixer->Group(SettingsManager::kMusicGroup);
        mixer->Group(SettingsManager::kSoundEffectsGroup);
        manager->masterAudioMixer = mixer;
        auto* music = engine::GameObject::Create("music");
        musicSource = music->AddComponent<engine::AudioSource>();
        musicSource->SetClip(std::make_shared<engine::AudioClip>("song", 60.0f));
        musicSource->SetLoop(true);
        musicSource->SetOutputAudioMixerGroup(mixer->FindGroup(SettingsManager::kMusicGroup));
        manager->musicPlayer = engine::Ref<engine::GameObject>(music);
        // This tick starts the manager, so it comes after every configuration field is filled. The
        // zero time step keeps the clock and music playback from moving.
        runtime.Tick(0.0f);
        return *manager;
    }
    // Dereferences the level unchecked, so it may be called only once Start has set up the music
    // group.
    float MusicLevel() const { return *mixer->GetLevel(SettingsManager::kMusicGroup); }

    engine::TemporaryFolder data;
    engine::TemporaryFolder content;
    // Declared after the two folders because it takes their paths. Members are destroyed in
    // reverse order, so the scope ends first, then the runtime goes, and the folders last.
    engine::Runtime runtime{{.name = "game", .dataDir = data.Path(), .contentDir = content.Path()}};
    engine::Runtime::Scope scope{runtime};
    std::filesystem::path file = data / SettingsManager::kFileName;

    SettingsManager* manager = nullptr;
    CreatureQuality quality;
    engine::GameObject* cameraObject = nullptr;
    engine::PostProcessLayer* layer = nullptr;
    engine::Light* light = nullptr;
    // Every effect is filled in, because the tests read through the profile's members without
    // checking that they are present.
    engine::PostProcessProfilePtr profile = std::make_shared<engine::PostProcessProfile>(engine::PostProcessProfile{
        "main", engine::AmbientOcclusionEffect{}, engine::ScreenSpaceReflectionsEffect{}, engine::BloomEffect{},
        engine::ToggleEffect{}, engine::ToggleEffect{}, engine::ToggleEffect{}});
    engine::TerrainRenderingProfilePtr terrain = std::make_shared<engine::TerrainRenderingProfile>();
    engine::SkyProfilePtr sky = std::make_shared<engine::SkyProfile>();
    std::shared_ptr<engine::Material> wind = std::make_shared<engine::Material>("leaves");
    engine::AudioMixerPtr mixer = std::make_shared<engine::AudioMixer>();
    engine::AudioSource* musicSource = nullptr;
};

// The fixture inherits the scene, so each test gets its own runtime and folders and no settings
// file carries over to the next.
class SettingsManagerTest : public ::testing::Test, public SettingsScene {};

TEST_F(SettingsManagerTest, VolumesAreClampedAndLandOnTheMixerInDecibels) {
    SettingsManager& settings = Start(DeviceType::Desktop);
    settings.SetMasterVolume(1.5f);
    EXPECT_EQ(settings.data.masterVolume, 1.0f);

    settings.SetMasterVolume(0.5f);
    settings.SetMusicVolume(0.5f);
    // Master and music multiply to 0.25, and that share of the -20 to 1 dB range is -20 + 0.25 *
    // 21 = -14.75.
    EXPECT_FLOAT_EQ(MusicLevel(), -14.75f);
    EXPECT_NEAR(musicSource->EffectiveVolume(), std::pow(10.0f, -14.75f / 20.0f), 1e-6f);
    // The inverse mapping, (-14.75 + 20) / 21 = 0.25. It returns the combined volume on the group,
    // not the 0.5 stored for music alone.
    EXPECT_FLOAT_EQ(settings.GetMixerVolume(SettingsManager::kMusicGroup), 0.25f);
    // The input is clamped to 1 before mapping, so 2.0 gives the top of the range, 1 dB, and not
    // 22 dB.
    EXPECT_FLOAT_EQ(settings.ToDecibels(2.0f), 1.0f);
}

TEST_F(SettingsManagerTest, SilentMusicPausesItsSourcesAndRaisingItResumesThem) {
    SettingsManager& settings = Start(DeviceType::Desktop);
    musicSource->Play();
    // Three seconds of playback give a position other than zero, so a resume can be told from a
    // restart.
    runtime.Step(30, 0.1f);
    const float before = musicSource->PlaybackTime();

    settings.SetMusicVolume(0.0f);
    // Zero volume uses kSilentDecibels rather than the range's minimum of -20 dB, which would
    // still be audible.
    EXPECT_EQ(MusicLevel(), -80.0f);
    EXPECT_EQ(musicSource->EffectiveVolume(), 0.0f);
    EXPECT_TRUE(musicSource->IsPaused());
    EXPECT_FALSE(musicSource->IsPlaying());
    runtime.Step(20, 0.1f);
    EXPECT_FLOAT_EQ(musicSource->PlaybackTime(), before);

    settings.SetMusicVolume(0.8f);
    EXPECT_TRUE(musicSource->IsPlaying());
    runtime.Step(10, 0.1f);
    // Ten steps of 0.1 s add one second to the paused position; the two silent seconds are not
    // counted.
    EXPECT_NEAR(musicSource->PlaybackTime(), before + 1.0f, 1e-3f);
}

TEST_F(SettingsManagerTest, HandheldMediumDefaultsAfterRevertReachTheEngine) {
    SettingsManager& settings = Start();
    settings.Revert();
    settings.ApplyAll();
    settings.SetScreenScale(settings.data.screenScale);
    const Settings& s = settings.data;
    EXPECT_FLOAT_EQ(s.screenScale, 0.5f);
    EXPECT_FLOAT_EQ(s.touchOffset, 50.0f);
    EXPECT_FLOAT_EQ(s.sensitivityHorizontal, 2.0f);
    EXPECT_FLOAT_EQ(s.sensitivityVertical, 2.0f);
    EXPECT_EQ(s.targetFrameRate, 60);
    EXPECT_EQ(s.creatureMeshQuality, CreatureMeshQualityType::Medium);
    EXPECT_EQ(s.textureQuality, TextureQualityType::High);
    EXPECT_EQ(s.antialiasing, AntialiasingType::FXAA);
    EXPECT_EQ(s.creatureRenderDistance, 70.0f);

    const engine::Screen& screen = engine::Screen::Of(runtime);
    EXPECT_EQ(screen.Width(), 1280);
    EXPECT_EQ(screen.Height(), 720);
    EXPECT_EQ(runtime.Get<engine::FramePacing>().targetFrameRate, 60);
    EXPECT_EQ(runtime.Get<engine::FramePacing>().vSyncCount, 1);
    EXPECT_EQ(quality.segments, 16);
    EXPECT_EQ(quality.rings, 4);
    EXPECT_EQ(engine::QualitySettings::Of(runtime).globalTextureMipmapLimit, 1);
    EXPECT_EQ(layer->antialiasingMode, engine::AntialiasingMode::FastApproximate);
    EXPECT_EQ(light->EffectiveShadows(), engine::LightShadows::None);
    // The editor and the camera orbit code get their values through these seam records, so the
    // test reads them there and not from the settings record.
    EXPECT_FLOAT_EQ(runtime.Get<EditorSeam>().touchOffset, 50.0f);
    EXPECT_FLOAT_EQ(runtime.Get<CameraOrbitSeam>().templateControls.sensitivityHorizontal, 2.0f);
}

TEST_F(SettingsManagerTest, StartOnAHandheldAppliesTheOptimisations) {
    Start();
    EXPECT_FALSE(profile->blur->enabled);
    EXPECT_TRUE(profile->bloom->fastMode);
    EXPECT_FALSE(profile->ambientOcclusion->enabled);
    // Half of the native 1440, reached by Start alone without Revert or a further setter call.
    EXPECT_EQ(engine::Screen::Of(runtime).Height(), 720);
    EXPECT_FLOAT_EQ(runtime.GetTime().FixedDeltaTime(), 0.025f);
}

TEST_F(SettingsManagerTest, ThePhysicsStepFollowsTheNetworkTickRate) {
    SettingsManager& settings = Start(DeviceType::Desktop);
    EXPECT_FLOAT_EQ(settings.PhysicsTimeStep(), 0.025f);
    auto& network = runtime.Get<engine::NetworkManager>();
    const struct {
        int tickRate;
        float step;
    } cases[] = {{30, 1.0f / 30.0f}, {20, 1.0f / 40.0f}, {10, 1.0f / 40.0f}, {60, 1.0f / 60.0f}, {0, 0.025f}};
    for (const auto& c : cases) {
        network.Config().tickRate = c.tickRate;
        EXPECT_FLOAT_EQ(settings.PhysicsTimeStep(), c.step) << c.tickRate;
    }
}

TEST_F(SettingsManagerTest, ADateOfBirthSetsChatAndAdvertisingByAge) {
    SettingsManager& settings = Start(DeviceType::Desktop);
    int worldChatEvents = 0;
    // Added after Start, so events raised while the stored values are applied are not counted.
    settings.WorldChatChanged.AddListener([&](bool) { ++worldChatEvents; });
    // Half years keep the date about six months from a birthday, so the expected age does not
    // depend on the day the test runs. 12.5 years become 4565 whole days, which is age 12.
    const auto yearsAgo = [](double years) {
        return std::chrono::local_seconds(DateTimeUtility::Today() - std::chrono::days(static_cast<int>(years * 365.2425)));
    };
    // Held by reference, so each check below sees the record as the latest date of birth left it.
    const auto& ads = runtime.Get<engine::AdvertisingRequestConfiguration>();

    settings.SetDateOfBirth(yearsAgo(12.5));
    EXPECT_EQ(settings.data.Age(), 12);
    EXPECT_TRUE(settings.data.censorChat);
    EXPECT_TRUE(settings.data.worldChat);
    EXPECT_EQ(worldChatEvents, 0);
    EXPECT_TRUE(ads.tagForChildDirectedTreatment);
    EXPECT_TRUE(ads.tagForUnderAgeOfConsent);
    EXPECT_EQ(ads.maxAdContentRating, engine::MaxAdContentRating::General);

    // At 6 world chat is switched off and its event raised once, whereas at 12 it stayed on
    // without an event.
    settings.SetDateOfBirth(yearsAgo(6.5));
    EXPECT_FALSE(settings.data.worldChat);
    EXPECT_EQ(worldChatEvents, 1);

    // The censor is on from the earlier dates. Turning it off first shows that a date giving age
    // 14 does not switch it back on.
    settings.SetCensorChat(false);
    settings.SetDateOfBirth(yearsAgo(14.5));
    EXPECT_FALSE(settings.data.censorChat);
    EXPECT_FALSE(ads.tagForChildDirectedTreatment);
    EXPECT_TRUE(ads.tagForUnderAgeOfConsent);
    // 14 lies between the two limits: no longer child-directed, which ends at 13, but still under
    // the age of consent, with a Teen rating.
    EXPECT_EQ(ads.maxAdContentRating, engine::MaxAdContentRating::Teen);

    settings.SetDateOfBirth(yearsAgo(30.5));
    EXPECT_FALSE(ads.tagForUnderAgeOfConsent);
    EXPECT_EQ(ads.maxAdContentRating, engine::MaxAdContentRating::MatureAudience);
}

TEST_F(SettingsManagerTest, EveryPresetReadsBackFromTheEngineRecords) {
    using AO = engine::AmbientOcclusionMode;
    using AA = engine::AntialiasingMode;
    using SMAA = engine::SubpixelMorphologicalQuality;
    using SSR = engine::ScreenSpaceReflectionPreset;
    using Res = engine::ShadowResolution;
    // One row per preset with the engine values it must produce. Mode columns are checked even
    // when their effect is off: VeryLow expects reflections disabled with the preset still at
    // Medium. Billboards start at half the tree distance in every row, for example 75 of 150 for
    // Low.
    const struct {
        PresetType preset;
        int segments;
        Res shadowResolution;
        float shadowDistance;
        int mipmapLimit;
        bool ambientOcclusion;
        AO mode;
        AA antialiasing;
        SMAA smaa;
        bool reflectionsOn;
        SSR reflections;
        bool grass;
        float grassDistance, treeDistance, billboardStart;
        const char* windShader;
        bool anisotropic;
        bool bloom;
    } cases[] = {
        {PresetType::VeryLow, 8, Res::Low, 50, 3, false, AO::MultiScaleVolumetricObscurance, AA::None, SMAA::High, false,
         SSR::Medium, false, 35, 100, 50, "WindSparse", false, false},
        {PresetType::Low, 8, Res::Low, 50, 3, false, AO::MultiScaleVolumetricObscurance, AA::FastApproximate, SMAA::High,
         true, SSR::Low, true, 35, 150, 75, "WindSparse", false, false},
        {PresetType::Medium, 16, Res::Medium, 50, 2, true, AO::ScalableAmbientObscurance, AA::SubpixelMorphological,
         SMAA::Medium, true, SSR::Medium, true, 70, 200, 100, "WindDense", true, true},
        {PresetType::High, 20, Res::High, 100, 1, true, AO::MultiScaleVolumetricObscurance, AA::SubpixelMorphological,
         SMAA::High, true, SSR::High, true, 105, 250, 125, "WindDense", true, true},
        {PresetType::VeryHigh, 20, Res::High, 100, 1, true, AO::MultiScaleVolumetricObscurance, AA::Temporal, SMAA::High,
         true, SSR::Higher, true, 105, 250, 125, "WindDense", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.preset));
        // Each preset starts from the same scene.
        SettingsScene fresh;
        SettingsManager& settings = fresh.Start(DeviceType::Desktop);
        settings.ApplyPreset(c.preset);
        EXPECT_EQ(fresh.quality.segments, c.segments);
        EXPECT_EQ(fresh.light->EffectiveShadows(), engine::LightShadows::Soft);
        EXPECT_EQ(fresh.light->GetShadowResolution(), c.shadowResolution);
        EXPECT_EQ(fresh.light->ShadowDistance(), c.shadowDistance);
        const auto& q = engine::QualitySettings::Of(fresh.runtime);
        EXPECT_EQ(q.globalTextureMipmapLimit, c.mipmapLimit);
        EXPECT_EQ(q.anisotropicFiltering == engine::AnisotropicFiltering::Enable, c.anisotropic);
        EXPECT_EQ(fresh.profile->ambientOcclusion->enabled, c.ambientOcclusion);
        EXPECT_EQ(fresh.profile->ambientOcclusion->mode, c.mode);
        EXPECT_EQ(fresh.layer->antialiasingMode, c.antialiasing);
        EXPECT_EQ(fresh.layer->smaaQuality, c.smaa);
        EXPECT_EQ(fresh.profile->screenSpaceReflections->enabled, c.reflectionsOn);
        EXPECT_EQ(fresh.profile->screenSpaceReflections->preset, c.reflections);
        EXPECT_EQ(fresh.profile->bloom->enabled, c.bloom);
        EXPECT_EQ(fresh.terrain->drawGrass, c.grass);
        EXPECT_EQ(fresh.terrain->GrassDistance(), c.grassDistance);
        EXPECT_EQ(fresh.terrain->TreeDistance(), c.treeDistance);
        EXPECT_EQ(fresh.terrain->BillboardStart(), c.billboardStart);
        EXPECT_EQ(fresh.wind->Shader(), c.windShader);
        // SetReflections only stores its flag, so this is read from the record. It is separate
        // from screen space reflections, which are on from Low upwards.
        EXPECT_EQ(settings.data.reflections, c.preset == PresetType::VeryHigh);
    }
}

TEST_F(SettingsManagerTest, ShakeHapticsConsoleAndOverlayFollowTheirSwitches) {
    auto* console = engine::GameObject::Create("console");
    auto* overlay = engine::GameObject::Create("network stats");
    overlay->SetActive(false);
    auto* mainCamera = engine::GameObject::Create("main camera");
    // The tag is what marks this as the main camera. It is not in the manager's camera list, so
    // only calls with includeMainCamera set to true should reach it.
    mainCamera->SetTag(std::string(engine::Camera::kMainCameraTag));
    mainCamera->AddComponent<engine::Camera>();
    auto* mainShake = mainCamera->AddComponent<engine::CameraShake>();
    SettingsManager& settings = Start(DeviceType::Desktop);
    auto* shake = cameraObject->AddComponent<engine::CameraShake>();
    settings.logConsole = engine::Ref<engine::GameObject>(console);
    settings.networkStatsOverlay = engine::Ref<engine::GameObject>(overlay);
    // The shake component, console and overlay were attached after Start had applied the settings,
    // so everything is applied again to reach them.
    settings.ApplyAll();
    EXPECT_FALSE(console->ActiveSelf());  // the console always starts hidden
    EXPECT_TRUE(overlay->ActiveSelf());

    shake->AddTrauma(0.5f);
    mainShake->AddTrauma(0.5f);
    settings.SetCameraShake(false, false);
    EXPECT_FALSE(shake->Enabled());
    // Switching shake off also clears the trauma built up so far, so none of it is left to play
    // when shake is enabled again.
    EXPECT_EQ(shake->Trauma(), 0.0f);
    EXPECT_TRUE(mainShake->Enabled());
    settings.SetCameraShake(false, true);
    EXPECT_FALSE(mainShake->Enabled());
    EXPECT_EQ(mainShake->Trauma(), 0.0f);

    settings.SetDebugMode(true);
    EXPECT_TRUE(console->ActiveSelf());
    settings.SetNetworkStats(false);
    EXPECT_FALSE(overlay->ActiveSelf());
    auto& haptics = runtime.Get<engine::Haptics>();
    settings.SetVibrations(false);
    haptics.Vibrate(1.0f, 0.2f);
    EXPECT_TRUE(haptics.Pulses().empty());
    settings.SetVibrations(true);
    haptics.Vibrate(2.0f, 0.2f);
    // Exactly one pulse shows that the call made while vibrations were off was dropped and not
    // queued. The requested strength of 2 is limited to 1.
    ASSERT_EQ(haptics.Pulses().size(), 1u);
    EXPECT_EQ(haptics.Pulses()[0].strength, 1.0f);
}

TEST_F(SettingsManagerTest, AutoPicksThePresetOfTheDeviceTier) {
    SettingsManager& settings = Start(DeviceType::Desktop);
    settings.ApplyPreset(PresetType::Auto);  // tier Medium: the Medium preset
    EXPECT_EQ(settings.data.antialiasing, AntialiasingType::MediumSMAA);
    settings.ApplyPreset(PresetType::Custom);
    // Custom follows a preset that moved antialiasing away from its FXAA default, so an accidental
    // reset to defaults would fail here.
    EXPECT_EQ(settings.data.antialiasing, AntialiasingType::MediumSMAA);
}

TEST_F(SettingsManagerTest, OutOfRangeValuesInTheFileReadAsTheirDefaultsLogged) {
    // Four values are invalid: 9, -1, a screen scale of 0 and an interface scale of -2. Foliage 3
    // and volume 0.3 are valid and must survive, so one bad value does not discard the whole file.
    std::ofstream(file) << R"({"shadowQuality":9,"antialiasing":-1,"screenScale":0,"interfaceScale":-2,)"
                           R"("foliage":3,"musicVolume":0.3})";
    // Created before Start, because the warnings are logged while the file is being loaded.
    engine::LogCapture log;
    SettingsManager& settings = Start(DeviceType::Desktop);
    EXPECT_EQ(settings.data.shadowQuality, ShadowQualityType::Medium);
    EXPECT_EQ(settings.data.antialiasing, AntialiasingType::FXAA);
    EXPECT_EQ(settings.data.screenScale, 1.0f);
    EXPECT_EQ(settings.data.interfaceScale, 1.0f);
    EXPECT_EQ(settings.data.foliage, FoliageType::High);
    EXPECT_FLOAT_EQ(settings.data.musicVolume, 0.3f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "out of range"), 4);
    EXPECT_EQ(engine::QualitySettings::Of(runtime).shadowResolution, engine::ShadowResolution::Medium);
}

TEST_F(SettingsManagerTest, StartMigratesOnceAndAppliesTheStoredRecord) {
    Settings stored;
    stored.creatureRenderDistance = 40.0f;
    stored.targetFrameRate = 45;
    stored.mutedPlayerIds = {"a"};
    // Written before Start and into a fresh data folder, so the manager meets an existing record
    // with no settings version noted beside it, which triggers the migration.
    SaveUtility::SaveRecord(file, stored, "");
    SettingsManager& settings = Start(DeviceType::Desktop);
    // The first start of this version resets the render distance to the tier's.
    EXPECT_EQ(settings.data.creatureRenderDistance, 100.0f);
    // The migration touches the render distance but leaves other stored values: the frame rate of
    // 45 is kept and applied.
    EXPECT_EQ(runtime.Get<engine::FramePacing>().targetFrameRate, 45);
    // The reset distance is already in the file, so the migration result is saved during startup
    // and does not wait for the settings screen.
    EXPECT_EQ(SaveUtility::LoadRecord<Settings>(file, "")->creatureRenderDistance, 100.0f);

    settings.SetLocale("de");
    EXPECT_EQ(runtime.Get<engine::Localization>().Language(), "de");
    // This setter does not save. The 55 gets into the file because the mute that follows writes
    // the whole record.
    settings.SetCreatureRenderDistance(55.0f);
    settings.SetMuted("b", true);  // saves at once
    settings.SetMuted("b", true);
    settings.SetMuted("b", false);
    const auto reloaded = SaveUtility::LoadRecord<Settings>(file, "");
    EXPECT_EQ(reloaded->creatureRenderDistance, 55.0f);
    // Muting the same player twice adds the id once. The file still lists it after the unmute, so
    // this check describes the saved record and not the list in memory.
    EXPECT_EQ(reloaded->mutedPlayerIds, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace vexmold
