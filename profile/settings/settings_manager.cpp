/*
 * Keeps the running game in step with the settings record. A setter stores its value in data and
 * then passes it to what it governs: the screen, quality settings, rendering profiles, cameras,
 * the mixer, or an event for listeners. Awake records the device, Load repairs what was read, and
 * Start migrates the record and sends stored values through the same setters, with extra steps for
 * handhelds. The setters here leave saving to others, apart from the two for muting and blocking
 * players.
 */
#include "profile/settings/settings_manager.h"

#include <algorithm>
#include <cmath>

#include "creature/runtime/seams/camera_orbit_seam.h"
#include "creature/runtime/seams/editor_seam.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/net/network_manager.h"
#include "engine/input/haptics.h"
#include "engine/render/camera.h"
#include "engine/render/camera_shake.h"
#include "engine/render/quality_settings.h"
#include "engine/view/screen.h"
#include "engine/runtime/frame_pacing.h"
#include "engine/runtime/runtime.h"
#include "engine/services/advertising_request_configuration.h"
#include "engine/storage/preference_store.h"
#include "engine/text/localization.h"

namespace vexmold {

namespace {

bool IsHandheld(const Settings& settings) { return settings.device.deviceType == engine::DeviceType::Handheld; }

struct ShadowRow {
    engine::ShadowResolution resolution;
    float distance;
};
// Indexed by ShadowQualityType from Low.
constexpr ShadowRow kShadows[] = {
    {engine::ShadowResolution::Low, 50.0f},
    {engine::ShadowResolution::Medium, 50.0f},
    {engine::ShadowResolution::High, 100.0f},
    {engine::ShadowResolution::VeryHigh, 100.0f},
};

struct FoliageRow {
    bool drawGrass;
    float grassDistance;
    float treeDistance;
    float billboardStart;
    int windShader;
};
// Indexed by FoliageType, whose numbers run from 0 to 4 in the same order, so a new level needs a
// row in the matching place. The last column is an index into kWindShaders.
constexpr FoliageRow kFoliage[] = {
    {false, 35, 100, 50, 0}, {true, 35, 150, 75, 0}, {true, 70, 200, 100, 1}, {true, 105, 250, 125, 1}, {true, 140, 300, 150, 1},
};

// One preset's value for each setting that ApplyPreset touches. Everything else, such as volumes,
// resolution or depth of field, stays as the player has it.
struct PresetRow {
    CreatureMeshQualityType mesh;
    ShadowQualityType shadow;
    TextureQualityType texture;
    AmbientOcclusionType ambientOcclusion;
    AntialiasingType antialiasing;
    ScreenSpaceReflectionsType screenSpaceReflections;
    FoliageType foliage;
    bool reflections;
    bool anisotropic;
    bool bloom;
};
// Indexed by PresetType from VeryLow.
constexpr PresetRow kPresets[] = {
    {CreatureMeshQualityType::Low, ShadowQualityType::Low, TextureQualityType::Low, AmbientOcclusionType::None,
     AntialiasingType::None, ScreenSpaceReflectionsType::None, FoliageType::VeryLow, false, false, false},
    {CreatureMeshQualityType::Low, ShadowQualityType::Low, TextureQualityType::Low, AmbientOcclusionType::None,
     AntialiasingType::FXAA, ScreenSpaceReflectionsType::Low, FoliageType::Low, false, false, false},
    {CreatureMeshQualityType::Medium, ShadowQualityType::Medium, TextureQualityType::Medium, AmbientOcclusionType::SAO,
     AntialiasingType::MediumSMAA, ScreenSpaceReflectionsType::Medium, FoliageType::Medium, false, true, true},
    {CreatureMeshQualityType::High, ShadowQualityType::High, TextureQualityType::High, AmbientOcclusionType::MSVO,
     AntialiasingType::HighSMAA, ScreenSpaceReflectionsType::High, FoliageType::High, false, true, true},
    {CreatureMeshQualityType::High, ShadowQualityType::High, TextureQualityType::High, AmbientOcclusionType::MSVO,
     AntialiasingType::Temporal, ScreenSpaceReflectionsType::VeryHigh, FoliageType::High, true, true, true},
};

}  // namespace

// The device has to be known before Start, which needs its type and tier for the migration and the
// handheld steps.
void SettingsManager::Awake() {
    DataManager::Awake();
    FillDevice();
}

void SettingsManager::FillDevice() {
    engine::Runtime& runtime = GetRuntime();
    const engine::Screen& screen = engine::Screen::Of(runtime);
    data.device = {SystemUtility::CurrentDeviceType(runtime), SystemUtility::CachedDeviceTier(runtime),
                   screen.NativeWidth(), screen.NativeHeight(), screen.NativeRefreshRate()};
}

// The device isn't part of the stored record, so it is held aside while the base class loads and
// then put back; Revert and the tier defaults would otherwise depend on what the load left in it.
void SettingsManager::Load() {
    const SettingsDevice device = data.device;
    DataManager::Load();
    data.device = device;
    // Repairs the values before Start hands them to the setters, since a non-finite or zero scale
    // would go straight into the resolution arithmetic.
    data.MendOutOfRange();
}

// The order matters. Migration comes before ApplyAll, so the new render distance is the one
// applied, and the handheld steps come after it, as they override what ApplyAll has just set.
void SettingsManager::Start() {
    DataManager::Start();
    MigrateSettings();
    ApplyAll();
    if (IsHandheld(data)) {
        SetAmbientOcclusion(AmbientOcclusionType::None);
        // Recomputes the resolution from the native size, replacing the stored displaySize that
        // ApplyAll used.
        SetScreenScale(data.screenScale);
        ApplyHandheldOptimisations();
    }
    auto& store = GetRuntime().Get<engine::PreferenceStore>();
    // Runs once per preference store, as the mark is set with or without a date of birth. Given a
    // date, age 12 turns the filter on and age 13 turns it off; later starts leave the player's
    // choice alone.
    if (store.GetInt(kCensorDefaultAppliedKey) != 1) {
        if (data.HasDateOfBirth()) SetCensorChat(data.Age() < 13);
        store.SetInt(kCensorDefaultAppliedKey, 1);
    }
}

// Replaces the stored creature render distance with the default for this device. A stored version
// of 2 or more means there is nothing to do.
void SettingsManager::MigrateSettings() {
    auto& store = GetRuntime().Get<engine::PreferenceStore>();
    if (store.GetInt(kSettingsVersionKey) > 1) return;
    data.creatureRenderDistance = Settings::GetDefaultCreatureRenderDistance(data.device.tier, data.device.deviceType);
    store.SetInt(kSettingsVersionKey, kSettingsVersion);
    // A save that throws is logged and startup goes on; the new distance is already in the record
    // in memory.
    try {
        Save();
    } catch (const std::exception& failure) {
        engine::Log::Error("Saving the migrated settings to {} failed: {}", Path().string(), failure.what());
    }
}

// Hands stored values to the setters, which store them again and pass them on. Change events fire
// here as well, so listeners attached before Start hear the initial values.
void SettingsManager::ApplyAll() {
    Settings& s = data;
    SetResolution(s.GetResolution());
    SetFullscreen(s.fullscreen);
    SetVSync(s.vSync);
    SetTargetFrameRate(s.targetFrameRate);
    SetCreatureMeshQuality(s.creatureMeshQuality);
    SetShadowQuality(s.shadowQuality);
    SetTextureQuality(s.textureQuality);
    SetAmbientOcclusion(s.ambientOcclusion);
    // With false, the main camera isn't added, so the cameras in the list and, for the controls
    // further down, the template alone take the value.
    SetAntialiasing(s.antialiasing, false);
    SetScreenSpaceReflections(s.screenSpaceReflections);
    SetFoliage(s.foliage);
    SetAmbientParticles(s.ambientParticles);
    SetReflections(s.reflections);
    SetAnisotropicFiltering(s.anisotropicFiltering);
    SetBloom(s.bloom);
    SetDepthOfField(s.depthOfField);
    SetMotionBlur(s.motionBlur);
    SetOptimizeCreatures(s.optimizeCreatures);
    SetOptimizeLighting(s.optimizeLighting);
    SetOptimizeUI(s.optimizeUI);
    SetCreatureRenderDistance(s.creatureRenderDistance);
    SetMasterVolume(s.masterVolume);
    SetMusicVolume(s.musicVolume);
    SetSoundEffectsVolume(s.soundEffectsVolume);
    SetInGameMusic(s.inGameMusic);
    SetOnlineUsername(s.onlineUsername);
    SetExportPrecision(s.exportPrecision);
    SetTouchOffset(s.touchOffset);
    SetExportAll(s.exportAll);
    SetCameraShake(s.cameraShake, false);
    // The log console always starts hidden.
    SetDebugMode(false);
    SetPreviewFeatures(s.previewFeatures);
    SetAnalytics(s.analytics);
    SetNetworkStats(s.networkStats);
    SetTutorial(s.tutorial);
    SetWorldChat(s.worldChat);
    SetCensorChat(s.censorChat);
    SetFootsteps(s.footsteps);
    SetMap(s.map);
    SetSensitivityHorizontal(s.sensitivityHorizontal, false);
    SetSensitivityVertical(s.sensitivityVertical, false);
    SetInvertHorizontal(s.invertHorizontal, false);
    SetInvertVertical(s.invertVertical, false);
    SetFlipButton(s.flipButton);
    SetSymmetryButton(s.symmetryButton);
    SetZoomButtons(s.zoomButtons);
    SetNudgeTool(s.nudgeTool);
}

void SettingsManager::ApplyHandheldOptimisations() {
    GetRuntime().GetTime().SetFixedDeltaTime(PhysicsTimeStep());
    for (const auto& profile : profiles) {
        if (!profile) continue;
        if (profile->blur) profile->blur->enabled = false;
        if (profile->bloom) profile->bloom->fastMode = true;
    }
    for (const auto& profile : renderingProfiles) {
        if (!profile) continue;
        for (auto& grass : profile->grassPrototypes) grass.castShadows = false;
    }
    SetTargetFrameRate(60);
}

// Picks a step that divides the network tick evenly while aiming at 40 steps a second. A rate of
// 10 gives 4 steps per tick and 1/40 s; 20 gives 2 and 1/40 s; 30 gives one step and 1/30 s; 60
// gives 40 / 60 = 0, raised to 1, and 1/60 s.
float SettingsManager::PhysicsTimeStep() const {
    auto* network = GetRuntime().Find<engine::NetworkManager>();
    const int tickRate = network ? network->Config().tickRate : 0;
    // No network manager, or a rate of 0 or less, takes the fixed step and avoids dividing by
    // zero.
    if (tickRate <= 0) return kPhysicsTimeStep;
    int steps = 40 / tickRate;
    if (steps < 2) steps = 1;
    return 1.0f / static_cast<float>(steps * tickRate);
}

void SettingsManager::SetResolution(const Resolution& resolution) {
    data.displaySize = {resolution.width, resolution.height};
    data.refreshRate = resolution.refreshRate;
    engine::Screen& screen = engine::Screen::Of(GetRuntime());
    // Passes the screen's present full-screen mode back in, so a change of size doesn't switch it.
    screen.SetResolution(resolution.width, resolution.height, screen.FullScreen(), resolution.refreshRate);
}

void SettingsManager::SetFullscreen(bool on) {
    data.fullscreen = on;
    engine::Screen::Of(GetRuntime()).SetFullScreen(on);
}

void SettingsManager::SetVSync(bool on) {
    data.vSync = on;
    GetRuntime().Get<engine::FramePacing>().vSyncCount = on ? 1 : 0;
}

// Goes through SetResolution, so displaySize changes too. It starts from the native size, so
// repeated calls don't compound: 0.5 on 2400 x 1080 gives 1200 x 540 every time. Fractions of a
// pixel are cut off.
void SettingsManager::SetScreenScale(float scale) {
    data.screenScale = scale;
    const engine::Screen& screen = engine::Screen::Of(GetRuntime());
    SetResolution({static_cast<int>(static_cast<float>(screen.NativeWidth()) * scale),
                   static_cast<int>(static_cast<float>(screen.NativeHeight()) * scale), data.refreshRate});
}

void SettingsManager::SetTargetFrameRate(int fps) {
    data.targetFrameRate = fps;
    GetRuntime().Get<engine::FramePacing>().targetFrameRate = fps;
}

// The value is stored even when there is no quality object to apply it to. Medium, for example,
// means 16 segments and 4 rings.
void SettingsManager::SetCreatureMeshQuality(CreatureMeshQualityType quality) {
    data.creatureMeshQuality = quality;
    if (!creatureQualitySettings) return;
    static constexpr int kSegments[] = {8, 16, 20};
    static constexpr int kRings[] = {2, 4, 8};
    const int index = std::clamp(static_cast<int>(quality), 0, 2);
    creatureQualitySettings->segments = kSegments[index];
    creatureQualitySettings->rings = kRings[index];
}

void SettingsManager::SetShadowQuality(ShadowQualityType quality) {
    data.shadowQuality = quality;
    auto& settings = engine::QualitySettings::Of(GetRuntime());
    // None only switches shadows off; resolution and distance keep their earlier values until a
    // level from Low upwards writes them again.
    if (quality == ShadowQualityType::None) {
        settings.shadows = engine::ShadowQuality::Disable;
        return;
    }
    // The table has no row for None, so Low (1) reads row 0 and VeryHigh (4) row 3.
    const ShadowRow& row = kShadows[std::clamp(static_cast<int>(quality), 1, 4) - 1];
    settings.shadows = engine::ShadowQuality::All;
    settings.shadowResolution = row.resolution;
    settings.shadowDistance = row.distance;
}

void SettingsManager::SetTextureQuality(TextureQualityType quality) {
    data.textureQuality = quality;
    // The scale runs the other way: VeryHigh (4) gives a limit of 0 and Low (1) a limit of 3.
    engine::QualitySettings::Of(GetRuntime()).globalTextureMipmapLimit = 4 - static_cast<int>(quality);
}

void SettingsManager::SetAmbientOcclusion(AmbientOcclusionType type) {
    data.ambientOcclusion = type;
    for (const auto& profile : profiles) {
        if (!profile || !profile->ambientOcclusion) continue;
        profile->ambientOcclusion->enabled = type != AmbientOcclusionType::None;
        if (type != AmbientOcclusionType::None) {
            profile->ambientOcclusion->mode = type == AmbientOcclusionType::SAO
                                                  ? engine::AmbientOcclusionMode::ScalableAmbientObscurance
                                                  : engine::AmbientOcclusionMode::MultiScaleVolumetricObscurance;
        }
    }
}

// Gathers the camera objects first and then calls visit for the components of type T found on them
// and their children. Null entries in cameras are skipped.
template <class T, class Visit>
void SettingsManager::ForEachOnCameras(bool includeMainCamera, Visit&& visit) {
    std::vector<engine::GameObject*> objects;
    for (const auto& camera : cameras) {
        if (camera) objects.push_back(camera.Get());
    }
    if (includeMainCamera) {
        if (engine::Camera* main = engine::Camera::Main(GetRuntime())) {
            engine::GameObject* object = main->GetGameObject();
            // The main camera may be in the list already; without this check its components would
            // be visited twice.
            if (std::find(objects.begin(), objects.end(), object) == objects.end()) objects.push_back(object);
        }
    }
    for (engine::GameObject* object : objects) {
        for (auto* component : object->GetComponentsInChildren<T>(true)) visit(*component);
    }
}

void SettingsManager::SetAntialiasing(AntialiasingType type, bool includeMainCamera) {
    data.antialiasing = type;
    using Mode = engine::AntialiasingMode;
    using Quality = engine::SubpixelMorphologicalQuality;
    // The SMAA quality is written only for the three SMAA types: HighSMAA (4) minus LowSMAA (2)
    // gives 2. The other modes leave it as it was.
    ForEachOnCameras<engine::PostProcessLayer>(includeMainCamera, [type](engine::PostProcessLayer& layer) {
        switch (type) {
            case AntialiasingType::None: layer.antialiasingMode = Mode::None; break;
            case AntialiasingType::FXAA: layer.antialiasingMode = Mode::FastApproximate; break;
            case AntialiasingType::LowSMAA:
            case AntialiasingType::MediumSMAA:
            case AntialiasingType::HighSMAA:
                layer.antialiasingMode = Mode::SubpixelMorphological;
                layer.smaaQuality = static_cast<Quality>(static_cast<int>(type) - static_cast<int>(AntialiasingType::LowSMAA));
                break;
            case AntialiasingType::Temporal: layer.antialiasingMode = Mode::Temporal; break;
        }
    });
}

void SettingsManager::SetScreenSpaceReflections(ScreenSpaceReflectionsType type) {
    data.screenSpaceReflections = type;
    using Preset = engine::ScreenSpaceReflectionPreset;
    // Has an entry for None so that the type's number can be the index, although None itself is
    // handled by disabling the effect and doesn't look up a preset.
    static constexpr Preset kPresetsByType[] = {Preset::Low, Preset::Low, Preset::Medium, Preset::High, Preset::Higher};
    for (const auto& profile : profiles) {
        if (!profile || !profile->screenSpaceReflections) continue;
        profile->screenSpaceReflections->enabled = type != ScreenSpaceReflectionsType::None;
        if (type != ScreenSpaceReflectionsType::None) {
            profile->screenSpaceReflections->preset = kPresetsByType[std::clamp(static_cast<int>(type), 0, 4)];
        }
    }
}

void SettingsManager::SetFoliage(FoliageType foliage) {
    data.foliage = foliage;
    const FoliageRow& row = kFoliage[std::clamp(static_cast<int>(foliage), 0, 4)];
    for (const auto& profile : renderingProfiles) {
        if (!profile) continue;
        profile->drawGrass = row.drawGrass;
        profile->SetGrassDistance(row.grassDistance);
        profile->SetTreeDistance(row.treeDistance);
        profile->SetBillboardStart(row.billboardStart);
    }
    // Has to follow the loop above: a profile in both lists would otherwise get its grass back.
    for (const auto& profile : noGrassRenderingProfiles) {
        if (profile) profile->drawGrass = false;
    }
    for (const auto& material : windMaterials) {
        if (material) material->SetShader(kWindShaders[row.windShader]);
    }
}

void SettingsManager::SetAmbientParticles(bool on) {
    data.ambientParticles = on;
    for (const auto& sky : skyProfiles) {
        if (sky) sky->overheadClouds = on;
    }
}

void SettingsManager::SetAnisotropicFiltering(bool on) {
    data.anisotropicFiltering = on;
    engine::QualitySettings::Of(GetRuntime()).anisotropicFiltering =
        on ? engine::AnisotropicFiltering::Enable : engine::AnisotropicFiltering::Disable;
}

void SettingsManager::SetBloom(bool on) {
    data.bloom = on;
    for (const auto& profile : profiles) {
        if (profile && profile->bloom) profile->bloom->enabled = on;
    }
}

void SettingsManager::SetDepthOfField(bool on) {
    data.depthOfField = on;
    for (const auto& profile : profiles) {
        if (profile && profile->depthOfField) profile->depthOfField->enabled = on;
    }
}

void SettingsManager::SetMotionBlur(bool on) {
    data.motionBlur = on;
    for (const auto& profile : profiles) {
        if (profile && profile->motionBlur) profile->motionBlur->enabled = on;
    }
}

void SettingsManager::SetOptimizeUI(bool on) {
    data.optimizeUI = on;
    auto& settings = engine::QualitySettings::Of(GetRuntime());
    settings.globalFloats[kOptimizeUIShaderValue] = on ? 1.0f : 0.0f;
    settings.globalColours[kOptimizeUIShaderColour] = engine::Color{1.0f, 1.0f, 1.0f, 0.6f};
}

void SettingsManager::SetCreatureRenderDistance(float distance) {
    data.creatureRenderDistance = distance;
    CreatureRenderDistanceChanged.Invoke(distance);
}

void SettingsManager::SetMasterVolume(float volume) {
    // std::clamp lets NaN through, since its comparisons with NaN are false, so NaN is turned into
    // silence beforehand.
    data.masterVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    // Both groups' mixer levels contain the master volume, so each has to be worked out again.
    SetMusicVolume(data.musicVolume);
    SetSoundEffectsVolume(data.soundEffectsVolume);
}

void SettingsManager::SetMusicVolume(float volume) {
    data.musicVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume(kMusicGroup, data.musicVolume, musicPlayer.Get());
}

void SettingsManager::SetSoundEffectsVolume(float volume) {
    data.soundEffectsVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume(kSoundEffectsGroup, data.soundEffectsVolume, ambiencePlayer.Get());
}

// Sets the group's mixer level and pauses or resumes the audio sources under the player. Pausing
// looks at the group's own volume, while the level also includes the master volume.
void SettingsManager::ApplyVolume(const char* group, float volume, engine::GameObject* player) {
    if (masterAudioMixer) masterAudioMixer->SetLevel(group, ToDecibels(volume));
    if (!player) return;
    for (auto* source : player->GetComponentsInChildren<engine::AudioSource>(true)) {
        if (volume <= 0.0f) {
            source->Pause();
        } else {
            source->UnPause();
        }
    }
}

float SettingsManager::ToDecibels(float volume) const {
    const float m = data.masterVolume * volume;
    // Silence gets a level of its own instead of the lower end of the range, which the formula
    // below would give for 0.
    if (m == 0.0f) return kSilentDecibels;
    // A straight line from min to max: master 0.5 times volume 0.5 gives 0.25, a quarter of the
    // way up. For a range of -40 to 0 dB that would be -30 dB.
    return minMaxVolumeDB.min + std::clamp(m, 0.0f, 1.0f) * (minMaxVolumeDB.max - minMaxVolumeDB.min);
}

// Turns a level back into a share of the range, so the result reflects master volume times group
// volume rather than the group's own setting.
float SettingsManager::GetMixerVolume(const std::string& group) const {
    const auto level = masterAudioMixer ? masterAudioMixer->GetLevel(group) : std::nullopt;
    // No mixer, no level for the group or an empty range all give 0; the last would divide by
    // zero.
    if (!level || minMaxVolumeDB.max == minMaxVolumeDB.min) return 0.0f;
    return std::min((*level - minMaxVolumeDB.min) / (minMaxVolumeDB.max - minMaxVolumeDB.min), 1.0f);
}

void SettingsManager::SetTouchOffset(float offset) {
    data.touchOffset = offset;
    GetRuntime().Get<EditorSeam>().touchOffset = offset;
}

void SettingsManager::SetCameraShake(bool on, bool includeMainCamera) {
    data.cameraShake = on;
    ForEachOnCameras<engine::CameraShake>(includeMainCamera, [on](engine::CameraShake& shake) {
        shake.SetEnabled(on);
        shake.Reset();
    });
}

void SettingsManager::SetVibrations(bool on) {
    data.vibrations = on;
    GetRuntime().Get<engine::Haptics>().SetEnabled(on);
}

void SettingsManager::SetDebugMode(bool on) {
    data.debugMode = on;
    if (engine::GameObject* console = logConsole.Get()) console->SetActive(on);
}

void SettingsManager::SetNetworkStats(bool on) {
    data.networkStats = on;
    if (engine::GameObject* overlay = networkStatsOverlay.Get()) overlay->SetActive(on);
}

// Kept in the preference store as well, under its own key, outside the settings record.
void SettingsManager::SetAnalytics(bool on) {
    data.analytics = on;
    GetRuntime().Get<engine::PreferenceStore>().SetInt(kAnalyticsKey, on ? 1 : 0);
}

void SettingsManager::SetWorldChat(bool on) {
    data.worldChat = on;
    WorldChatChanged.Invoke(on);
}

void SettingsManager::SetCensorChat(bool on) {
    data.censorChat = on;
    CensorChatChanged.Invoke(on);
}

void SettingsManager::SetLocale(std::string code) {
    data.locale = std::move(code);
    // An empty code is stored but leaves the current language in place.
    if (!data.locale.empty()) GetRuntime().Get<engine::Localization>().SetLanguage(data.locale);
}

// Stores the date, tells the listeners and then applies the age limits, which only tighten: age 6
// turns world chat off and the filter on, age 10 turns the filter on, age 20 changes neither
// switch.
void SettingsManager::SetDateOfBirth(std::chrono::local_seconds date) {
    data.dateOfBirth = Settings::ToDateTicks(date);
    DateOfBirthChanged.Invoke(date);
    const int age = data.Age();
    if (age < 7) SetWorldChat(false);
    if (age < 13) SetCensorChat(true);
    ApplyAdvertisingAge();
}

// Has to run again whenever the age changes, since the configuration holds the results and not the
// date. A player who is neither child nor adult gets the Teen rating.
void SettingsManager::ApplyAdvertisingAge() {
    auto& config = GetRuntime().Get<engine::AdvertisingRequestConfiguration>();
    config.tagForChildDirectedTreatment = IsChild();
    config.tagForUnderAgeOfConsent = IsUnderSixteen();
    config.maxAdContentRating = IsChild()   ? engine::MaxAdContentRating::General
                                : IsAdult() ? engine::MaxAdContentRating::MatureAudience
                                            : engine::MaxAdContentRating::Teen;
}

namespace {

void AddOrRemove(std::vector<std::string>& list, const std::string& id, bool add) {
    if (add) {
        list.push_back(id);
        return;
    }
    if (auto it = std::find(list.begin(), list.end(), id); it != list.end()) list.erase(it);
}

}  // namespace

void SettingsManager::SetMuted(const std::string& playerId, bool muted) {
    AddOrRemove(data.mutedPlayerIds, playerId, muted);
    // Saved before the event goes out, so listeners run with the change already stored.
    Save();
    MutedChanged.Invoke(playerId, muted);
}

void SettingsManager::SetBlocked(const std::string& playerId, bool blocked) {
    AddOrRemove(data.blockedPlayerIds, playerId, blocked);
    Save();
    BlockedChanged.Invoke(playerId, blocked);
}

void SettingsManager::SetSensitivityHorizontal(float f, bool includeMainCamera) {
    data.sensitivityHorizontal = f;
    // The template's controls always get the value, the main camera's only on request, which
    // ApplyAll doesn't make at startup.
    auto& orbit = GetRuntime().Get<CameraOrbitSeam>();
    orbit.templateControls.sensitivityHorizontal = f;
    if (includeMainCamera) orbit.mainControls.sensitivityHorizontal = f;
}

void SettingsManager::SetSensitivityVertical(float f, bool includeMainCamera) {
    data.sensitivityVertical = f;
    auto& orbit = GetRuntime().Get<CameraOrbitSeam>();
    orbit.templateControls.sensitivityVertical = f;
    if (includeMainCamera) orbit.mainControls.sensitivityVertical = f;
}

void SettingsManager::SetInvertHorizontal(bool on, bool includeMainCamera) {
    data.invertHorizontal = on;
    auto& orbit = GetRuntime().Get<CameraOrbitSeam>();
    orbit.templateControls.invertHorizontal = on;
    if (includeMainCamera) orbit.mainControls.invertHorizontal = on;
}

void SettingsManager::SetInvertVertical(bool on, bool includeMainCamera) {
    data.invertVertical = on;
    auto& orbit = GetRuntime().Get<CameraOrbitSeam>();
    orbit.templateControls.invertVertical = on;
    if (includeMainCamera) orbit.mainControls.invertVertical = on;
}

void SettingsManager::ApplyPreset(PresetType preset) {
    if (preset == PresetType::Custom) return;
    // Auto turns the tier's number into a preset: 1 becomes 3, which is Low, while High or above
    // becomes VeryHigh without the sum.
    if (preset == PresetType::Auto) {
        const int tier = static_cast<int>(data.device.tier);
        preset = tier >= static_cast<int>(DeviceTier::High) ? PresetType::VeryHigh : static_cast<PresetType>(tier + 2);
    }
    // Row 0 belongs to VeryLow (2); a number outside 2 to 6 takes the nearest row.
    const PresetRow& row = kPresets[std::clamp(static_cast<int>(preset), 2, 6) - 2];
    SetCreatureMeshQuality(row.mesh);
    SetShadowQuality(row.shadow);
    SetTextureQuality(row.texture);
    SetAmbientOcclusion(row.ambientOcclusion);
    // Unlike at startup, the main camera is included, so the change reaches it at once.
    SetAntialiasing(row.antialiasing, true);
    SetScreenSpaceReflections(row.screenSpaceReflections);
    SetFoliage(row.foliage);
    SetReflections(row.reflections);
    SetAnisotropicFiltering(row.anisotropic);
    SetBloom(row.bloom);
}

}  // namespace vexmold
