// Every user preference of the game in one persisted record: display, graphics quality, audio,
// online name, chat and privacy switches, age, camera and touch controls, editor aids.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "core/save/data.h"
#include "core/system/system_utility.h"
#include "creature/model/creature_data.h"
#include "engine/json/json_archive.h"
#include "engine/math/color.h"
#include "engine/system/system_info.h"

namespace vexmold {

// The numbers from VeryLow on matter to ApplyPreset: it subtracts 2 to find the table row and adds
// 2 to a device tier's number to get a preset. Custom and Auto have no row of their own.
enum class PresetType { Custom = 0, Auto = 1, VeryLow = 2, Low = 3, Medium = 4, High = 5, VeryHigh = 6 };
// The manager's setters use the numbers of the quality types as table indexes or in sums, so their
// order must not change. MendOutOfRange accepts 0 up to the last value named there, so a new last
// value has to be named there too.
enum class CreatureMeshQualityType { Low = 0, Medium = 1, High = 2 };
enum class ShadowQualityType { None = 0, Low = 1, Medium = 2, High = 3, VeryHigh = 4 };
// SetTextureQuality subtracts the number from 4 to get the mipmap limit, so VeryHigh must stay 4
// to give 0.
enum class TextureQualityType { VeryLow = 0, Low = 1, Medium = 2, High = 3, VeryHigh = 4 };
enum class AmbientOcclusionType { None = 0, SAO = 1, MSVO = 2 };
// The three SMAA levels must stay consecutive: the manager subtracts LowSMAA from them to get the
// quality 0, 1 or 2.
enum class AntialiasingType { None = 0, FXAA = 1, LowSMAA = 2, MediumSMAA = 3, HighSMAA = 4, Temporal = 5 };
enum class ScreenSpaceReflectionsType { None = 0, Low = 1, Medium = 2, High = 3, VeryHigh = 4 };
enum class FoliageType { VeryLow = 0, Low = 1, Medium = 2, High = 3, VeryHigh = 4 };
enum class InGameMusicType { None = 0, WistfulHarp = 1 };
enum class JoystickType { Fixed = 0, Floating = 1 };
enum class AgeRangeType { Undefined = 0, UnderSeven = 1, SevenToTwelve = 2, ThirteenToSeventeen = 3, OverSeventeen = 4 };

struct Vector2Int {
    int x = 0;
    int y = 0;
    bool operator==(const Vector2Int&) const = default;
};
// Gives the archive the two members by name, so that displaySize can be stored as a field of
// Settings.
ENGINE_JSON_FIELDS(Vector2Int, x, y)

struct Resolution {
    // Passes size and rate around together; the record itself keeps them apart in displaySize and
    // refreshRate.
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    bool operator==(const Resolution&) const = default;
};

// What Revert and the tier defaults read about the device; not persisted.
struct SettingsDevice {
    // These values count until SettingsManager::FillDevice writes the real ones. A Settings made
    // without a manager therefore reverts as a 1920 x 1080 desktop of medium tier.
    engine::DeviceType deviceType = engine::DeviceType::Desktop;
    DeviceTier tier = DeviceTier::Medium;
    int nativeWidth = 1920;
    int nativeHeight = 1080;
    int refreshRate = 60;
};

// The initialisers below serve as the defaults in three places: a new record, the base that Revert
// starts from and the fallbacks of MendOutOfRange. Changing one changes all three. Writing a field
// directly alters only the record; it takes a SettingsManager setter to pass the value on to the
// engine.
struct Settings : Data {
    static constexpr const char* kDefaultOnlineUsername = "Player";
    // The one placeholder takes the name from ToString(InGameMusicType).
    static constexpr const char* kInGameMusicIdPattern = "music_{}";

    // Width and height in pixels. Revert replaces them with the device's native size, and
    // SetScreenScale with the native size times the scale.
    Vector2Int displaySize{1920, 1080};
    int refreshRate = 60;
    bool fullscreen = true;
    bool vSync = false;
    int targetFrameRate = -1;
    // A share of the native size: 0.5 on a 1920 x 1080 screen gives 960 x 540. It must stay above
    // 0.
    float screenScale = 1.0f;
    CreatureMeshQualityType creatureMeshQuality = CreatureMeshQualityType::High;
    ShadowQualityType shadowQuality = ShadowQualityType::Medium;
    TextureQualityType textureQuality = TextureQualityType::VeryHigh;
    AmbientOcclusionType ambientOcclusion = AmbientOcclusionType::MSVO;
    AntialiasingType antialiasing = AntialiasingType::FXAA;
    ScreenSpaceReflectionsType screenSpaceReflections = ScreenSpaceReflectionsType::None;
    FoliageType foliage = FoliageType::Medium;
    bool ambientParticles = true;
    bool reflections = false;
    bool anisotropicFiltering = true;
    bool bloom = true;
    bool depthOfField = false;
    bool motionBlur = false;
    bool optimizeCreatures = false;
    bool optimizeLighting = true;
    bool optimizeUI = false;
    float creatureRenderDistance = 100.0f;
    // Multiplies both volumes below: with music at 0.5, a master of 0.5 leaves an effective 0.25.
    float masterVolume = 1.0f;
    float musicVolume = 0.5f;
    float soundEffectsVolume = 0.75f;
    InGameMusicType inGameMusic = InGameMusicType::WistfulHarp;
    std::string onlineUsername = kDefaultOnlineUsername;
    engine::Color onlineUsernameColour{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<CreatureData> creaturePresets;
    int exportPrecision = 3;
    // Revert starts from a fresh record and moves this list over by name; a field it doesn't name
    // goes back to its default.
    std::vector<std::string> hiddenBodyParts;
    std::vector<std::string> hiddenPatterns;
    // Player ids, changed through SetMuted, which also saves the record and raises an event.
    std::vector<std::string> mutedPlayerIds;
    std::vector<std::string> blockedPlayerIds;
    std::vector<std::string> favouriteCreatures;
    // Empty means no choice: SetLocale then leaves the localization language alone.
    std::string locale;
    float touchOffset = 100.0f;
    bool cameraShake = true;
    bool vibrations = true;
    // ApplyAll sets this to false at each start, so a saved true doesn't last.
    bool debugMode = false;
    bool previewFeatures = false;
    bool analytics = true;
    bool networkStats = true;
    bool tutorial = true;
    bool worldChat = true;
    bool censorChat = false;
    bool footsteps = true;
    bool map = true;
    bool exportAll = false;
    AgeRangeType ageRange = AgeRangeType::Undefined;
    // Ticks of a local time, as ToDateTicks makes them. 0 means not given, and HasDateOfBirth
    // tests for exactly that.
    std::int64_t dateOfBirth = 0;
    // The handheld tier defaults set both sensitivities to 1 / screenScale, so a scale of 0.5
    // gives 2.
    float sensitivityHorizontal = 1.0f;
    float sensitivityVertical = 1.0f;
    bool invertHorizontal = false;
    bool invertVertical = false;
    JoystickType joystick = JoystickType::Floating;
    float joystickPositionHorizontal = 0.2f;
    float joystickPositionVertical = 0.4f;
    float interfaceScale = 1.0f;
    bool flipButton = false;
    bool symmetryButton = false;
    bool zoomButtons = false;
    bool nudgeTool = false;

    // Same-named properties of the fields.
    const Vector2Int& DisplaySize() const { return displaySize; }
    // The getters return the stored value and apply no limits. Those for strings, lists and
    // structs return references into this record, which change with it and end with it.
    int RefreshRate() const { return refreshRate; }
    bool Fullscreen() const { return fullscreen; }
    bool VSync() const { return vSync; }
    int TargetFrameRate() const { return targetFrameRate; }
    float ScreenScale() const { return screenScale; }
    CreatureMeshQualityType CreatureMeshQuality() const { return creatureMeshQuality; }
    ShadowQualityType ShadowQuality() const { return shadowQuality; }
    TextureQualityType TextureQuality() const { return textureQuality; }
    AmbientOcclusionType AmbientOcclusion() const { return ambientOcclusion; }
    AntialiasingType Antialiasing() const { return antialiasing; }
    ScreenSpaceReflectionsType ScreenSpaceReflections() const { return screenSpaceReflections; }
    FoliageType Foliage() const { return foliage; }
    bool AmbientParticles() const { return ambientParticles; }
    bool Reflections() const { return reflections; }
    bool AnisotropicFiltering() const { return anisotropicFiltering; }
    bool Bloom() const { return bloom; }
    bool DepthOfField() const { return depthOfField; }
    bool MotionBlur() const { return motionBlur; }
    bool OptimizeCreatures() const { return optimizeCreatures; }
    bool OptimizeLighting() const { return optimizeLighting; }
    bool OptimizeUI() const { return optimizeUI; }
    float CreatureRenderDistance() const { return creatureRenderDistance; }
    float MasterVolume() const { return masterVolume; }
    float MusicVolume() const { return musicVolume; }
    float SoundEffectsVolume() const { return soundEffectsVolume; }
    InGameMusicType InGameMusic() const { return inGameMusic; }
    const std::string& OnlineUsername() const { return onlineUsername; }
    const engine::Color& OnlineUsernameColour() const { return onlineUsernameColour; }
    const std::vector<CreatureData>& CreaturePresets() const { return creaturePresets; }
    int ExportPrecision() const { return exportPrecision; }
    const std::vector<std::string>& HiddenBodyParts() const { return hiddenBodyParts; }
    const std::vector<std::string>& HiddenPatterns() const { return hiddenPatterns; }
    const std::vector<std::string>& MutedPlayerIds() const { return mutedPlayerIds; }
    const std::vector<std::string>& BlockedPlayerIds() const { return blockedPlayerIds; }
    const std::vector<std::string>& FavouriteCreatures() const { return favouriteCreatures; }
    const std::string& Locale() const { return locale; }
    float TouchOffset() const { return touchOffset; }
    bool CameraShake() const { return cameraShake; }
    bool Vibrations() const { return vibrations; }
    bool DebugMode() const { return debugMode; }
    bool PreviewFeatures() const { return previewFeatures; }
    bool Analytics() const { return analytics; }
    bool NetworkStats() const { return networkStats; }
    bool Tutorial() const { return tutorial; }
    bool WorldChat() const { return worldChat; }
    bool CensorChat() const { return censorChat; }
    bool Footsteps() const { return footsteps; }
    bool Map() const { return map; }
    bool ExportAll() const { return exportAll; }
    AgeRangeType AgeRange() const { return ageRange; }
    std::int64_t DateOfBirth() const { return dateOfBirth; }
    float SensitivityHorizontal() const { return sensitivityHorizontal; }
    float SensitivityVertical() const { return sensitivityVertical; }
    bool InvertHorizontal() const { return invertHorizontal; }
    bool InvertVertical() const { return invertVertical; }
    JoystickType Joystick() const { return joystick; }
    float JoystickPositionHorizontal() const { return joystickPositionHorizontal; }
    float JoystickPositionVertical() const { return joystickPositionVertical; }
    float InterfaceScale() const { return interfaceScale; }
    bool FlipButton() const { return flipButton; }
    bool SymmetryButton() const { return symmetryButton; }
    bool ZoomButtons() const { return zoomButtons; }
    bool NudgeTool() const { return nudgeTool; }

    // Plain stores; the manager's setters clamp and apply.
    void SetMasterVolume(float volume) { masterVolume = volume; }
    void SetMusicVolume(float volume) { musicVolume = volume; }
    void SetSoundEffectsVolume(float volume) { soundEffectsVolume = volume; }

    // Not persisted: the device Revert and the tier defaults read. The manager fills it in.
    SettingsDevice device;

    // Back to the defaults (lists of the player's own choices and the age kept), then the
    // device tier's defaults.
    void Revert() override;
    // Resets nothing itself, so call it on a fresh record. The device member must be filled in,
    // because its deviceType and nativeHeight steer the result along with the tier passed in.
    void ApplyDeviceTierDefaults(DeviceTier tier);
    static float GetDefaultCreatureRenderDistance(DeviceTier tier, engine::DeviceType deviceType);

    // Values that cannot be meant (an enumeration past its last value, a non-finite number, a
    // scale of 0 or less) go back to their defaults, each logged; returns how many.
    int MendOutOfRange();

    Resolution GetResolution() const { return {displaySize.x, displaySize.y, refreshRate}; }
    std::string InGameMusicId() const;
    // Check this before Age or DateOfBirthDT: with 0 they would count from the year 1 and give an
    // age of about two thousand.
    bool HasDateOfBirth() const { return dateOfBirth != 0; }
    // Whole years since the date of birth (today in local time).
    int Age() const;
    // The same count against a given day, for a result that doesn't move with the clock.
    int Age(std::chrono::local_days today) const;
    std::chrono::local_seconds DateOfBirthDT() const;
    // Date ticks (100 ns since 0001-01-01) of a local time.
    static std::int64_t ToDateTicks(std::chrono::local_seconds time);
};

void Describe(engine::JsonArchive& archive, Settings& settings);

// Returns string literals, so the pointer stays valid for the whole run.
const char* ToString(InGameMusicType type);

}  // namespace vexmold
