// Owns the settings record: loads it at start, applies every value to the engine records and
// scene objects it concerns (cameras and their post-processing, lights' shadows, terrain and sky
// profiles, the mixer, creature mesh quality) and raises the change events chat, world and
// editor code listen to. Setters store without saving; the settings screen saves on close.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/records/min_max.h"
#include "core/save/data_manager.h"
#include "creature/model/creature_quality.h"
#include "engine/audio/audio_mixer.h"
#include "engine/event/event.h"
#include "engine/render/environment_profiles.h"
#include "engine/render/material.h"
#include "engine/render/post_process.h"
#include "engine/scene/game_object.h"
#include "profile/settings/settings.h"

namespace vexmold {

class SettingsManager : public DataManager<SettingsManager, Settings> {
public:
    static constexpr const char* kFileName = "settings.json";
    // Preference-store keys of the values kept outside the record.
    static constexpr const char* kSettingsVersionKey = "settings.version";
    static constexpr const char* kCensorDefaultAppliedKey = "settings.censorDefaultApplied";
    static constexpr const char* kAnalyticsKey = "settings.analytics";
    static constexpr int kSettingsVersion = 2;
    // Mixer groups the two volume setters drive.
    static constexpr const char* kMusicGroup = "Music";
    static constexpr const char* kSoundEffectsGroup = "SoundEffects";
    // Global shader values of the optimised interface.
    static constexpr const char* kOptimizeUIShaderValue = "_OptimizeUI";
    static constexpr const char* kOptimizeUIShaderColour = "_OptimizeUIColour";
    // The wind shaders of the sparse and the dense foliage.
    static constexpr const char* kWindShaders[2] = {"WindSparse", "WindDense"};
    static constexpr float kSilentDecibels = -80.0f;
    static constexpr float kPhysicsTimeStep = 0.025f;

    // Scene configuration, set before the manager starts.
    CreatureQuality* creatureQualitySettings = nullptr;
    std::vector<engine::Ref<engine::GameObject>> cameras;
    std::vector<engine::PostProcessProfilePtr> profiles;
    std::vector<engine::TerrainRenderingProfilePtr> renderingProfiles;
    std::vector<engine::TerrainRenderingProfilePtr> noGrassRenderingProfiles;
    std::vector<engine::SkyProfilePtr> skyProfiles;
    std::vector<std::shared_ptr<engine::Material>> windMaterials;
    engine::AudioMixerPtr masterAudioMixer;
    MinMax minMaxVolumeDB{-20.0f, 1.0f};
    // The objects whose audio sources play music and ambience.
    engine::Ref<engine::GameObject> musicPlayer;
    engine::Ref<engine::GameObject> ambiencePlayer;
    // The in-game log console and the network statistics overlay, shown or hidden.
    engine::Ref<engine::GameObject> logConsole;
    engine::Ref<engine::GameObject> networkStatsOverlay;

    engine::Event<bool> CensorChatChanged;
    engine::Event<bool> WorldChatChanged;
    engine::Event<const std::string&, bool> MutedChanged;
    engine::Event<const std::string&, bool> BlockedChanged;
    engine::Event<std::chrono::local_seconds> DateOfBirthChanged;
    engine::Event<float> CreatureRenderDistanceChanged;

    SettingsManager() { fileName = kFileName; }

    void Load() override;

    void SetResolution(const Resolution& resolution);
    void SetFullscreen(bool on);
    void SetVSync(bool on);
    void SetScreenScale(float scale);
    void SetTargetFrameRate(int fps);
    void SetCreatureMeshQuality(CreatureMeshQualityType quality);
    void SetShadowQuality(ShadowQualityType quality);
    void SetTextureQuality(TextureQualityType quality);
    void SetAmbientOcclusion(AmbientOcclusionType type);
    void SetAntialiasing(AntialiasingType type, bool includeMainCamera);
    void SetScreenSpaceReflections(ScreenSpaceReflectionsType type);
    void SetFoliage(FoliageType foliage);
    void SetAmbientParticles(bool on);
    void SetReflections(bool on) { data.reflections = on; }
    void SetAnisotropicFiltering(bool on);
    void SetBloom(bool on);
    void SetDepthOfField(bool on);
    void SetMotionBlur(bool on);
    void SetOptimizeCreatures(bool on) { data.optimizeCreatures = on; }
    void SetOptimizeLighting(bool on) { data.optimizeLighting = on; }
    void SetOptimizeUI(bool on);
    void SetCreatureRenderDistance(float distance);
    void SetMasterVolume(float volume);
    void SetMusicVolume(float volume);
    void SetSoundEffectsVolume(float volume);
    void SetInGameMusic(InGameMusicType type) { data.inGameMusic = type; }
    void SetOnlineUsername(std::string name) { data.onlineUsername = std::move(name); }
    void SetOnlineUsernameColour(const engine::Color& colour) { data.onlineUsernameColour = colour; }
    void SetExportPrecision(int digits) { data.exportPrecision = digits; }
    void SetExportAll(bool on) { data.exportAll = on; }
    void SetPreviewFeatures(bool on) { data.previewFeatures = on; }
    void SetTutorial(bool on) { data.tutorial = on; }
    void SetMap(bool on) { data.map = on; }
    void SetFootsteps(bool on) { data.footsteps = on; }
    void SetAgeRange(AgeRangeType range) { data.ageRange = range; }
    void SetJoystick(JoystickType type) { data.joystick = type; }
    void SetJoystickPositionHorizontal(float f) { data.joystickPositionHorizontal = f; }
    void SetJoystickPositionVertical(float f) { data.joystickPositionVertical = f; }
    void SetInterfaceScale(float f) { data.interfaceScale = f; }
    void SetFlipButton(bool on) { data.flipButton = on; }
    void SetSymmetryButton(bool on) { data.symmetryButton = on; }
    void SetZoomButtons(bool on) { data.zoomButtons = on; }
    void SetNudgeTool(bool on) { data.nudgeTool = on; }
    void SetTouchOffset(float offset);
    void SetCameraShake(bool on, bool includeMainCamera);
    void SetVibrations(bool on);
    void SetDebugMode(bool on);
    void SetAnalytics(bool on);
    void SetNetworkStats(bool on);
    void SetWorldChat(bool on);
    void SetCensorChat(bool on);
    // An empty code keeps the language in use.
    void SetLocale(std::string code);
    void SetDateOfBirth(std::chrono::local_seconds date);
    void SetMuted(const std::string& playerId, bool muted);
    void SetBlocked(const std::string& playerId, bool blocked);
    void SetSensitivityHorizontal(float f, bool includeMainCamera);
    void SetSensitivityVertical(float f, bool includeMainCamera);
    void SetInvertHorizontal(bool on, bool includeMainCamera);
    void SetInvertVertical(bool on, bool includeMainCamera);

    // Applies a quality preset through the setters; Custom changes nothing, Auto picks the
    // device tier's preset.
    void ApplyPreset(PresetType preset);

    // Every value of the record through its setter, as at start.
    void ApplyAll();
    void ApplyHandheldOptimisations();

    bool IsChild() const { return data.HasDateOfBirth() && data.Age() < 13; }
    bool IsUnderSixteen() const { return data.HasDateOfBirth() && data.Age() < 16; }
    bool IsOverFifteen() const { return data.HasDateOfBirth() && data.Age() > 15; }
    bool IsAdult() const { return data.HasDateOfBirth() && data.Age() > 17; }
    // 0..1 from the group's level in the range of minMaxVolumeDB.
    float GetMixerVolume(const std::string& group) const;
    float ToDecibels(float volume) const;
    // The physics step that fits the network tick rate.
    float PhysicsTimeStep() const;

protected:
    void Awake() override;
    void Start() override;

private:
    void FillDevice();
    void MigrateSettings();
    void ApplyVolume(const char* group, float volume, engine::GameObject* player);
    // Every component T on the configured cameras (and the main camera's object when asked).
    template <class T, class Visit>
    void ForEachOnCameras(bool includeMainCamera, Visit&& visit);
    void ApplyAdvertisingAge();
};

}  // namespace vexmold
