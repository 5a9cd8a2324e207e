/*
 * Holds the logic behind the settings record: which fields are stored and under which keys, what a
 * revert keeps, how defaults follow from the device, and how bad loaded values are put right.
 * Revert builds a fresh record, carries some of the player's values over and then lets
 * ApplyDeviceTierDefaults adjust it, which reads the device member and so needs it filled in
 * beforehand. The birth date is kept as ticks and converted to clock seconds when an age or a date
 * is asked for.
 */
#include "profile/settings/settings.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "core/utility/date_time_utility.h"
#include "engine/log/log.h"

namespace vexmold {

// The strings are the stored keys, so renaming one cuts the link to values already saved under it.
// A new field needs its own line here to be stored. The device member has no line and therefore
// isn't.
void Describe(engine::JsonArchive& archive, Settings& s) {
    archive("displaySize", s.displaySize);
    archive("refreshRate", s.refreshRate);
    archive("fullscreen", s.fullscreen);
    archive("vSync", s.vSync);
    archive("targetFrameRate", s.targetFrameRate);
    archive("screenScale", s.screenScale);
    archive("creatureMeshQuality", s.creatureMeshQuality);
    archive("shadowQuality", s.shadowQuality);
    archive("textureQuality", s.textureQuality);
    archive("ambientOcclusion", s.ambientOcclusion);
    archive("antialiasing", s.antialiasing);
    archive("screenSpaceReflections", s.screenSpaceReflections);
    archive("foliage", s.foliage);
    archive("ambientParticles", s.ambientParticles);
    archive("reflections", s.reflections);
    archive("anisotropicFiltering", s.anisotropicFiltering);
    archive("bloom", s.bloom);
    archive("depthOfField", s.depthOfField);
    archive("motionBlur", s.motionBlur);
    archive("optimizeCreatures", s.optimizeCreatures);
    archive("optimizeLighting", s.optimizeLighting);
    archive("optimizeUI", s.optimizeUI);
    archive("creatureRenderDistance", s.creatureRenderDistance);
    archive("masterVolume", s.masterVolume);
    archive("musicVolume", s.musicVolume);
    archive("soundEffectsVolume", s.soundEffectsVolume);
    archive("inGameMusic", s.inGameMusic);
    archive("onlineUsername", s.onlineUsername);
    archive("onlineUsernameColour", s.onlineUsernameColour);
    archive("creaturePresets", s.creaturePresets);
    archive("exportPrecision", s.exportPrecision);
    archive("hiddenBodyParts", s.hiddenBodyParts);
    archive("hiddenPatterns", s.hiddenPatterns);
    archive("mutedPlayerIds", s.mutedPlayerIds);
    archive("blockedPlayerIds", s.blockedPlayerIds);
    archive("favouriteCreatures", s.favouriteCreatures);
    archive("locale", s.locale);
    archive("touchOffset", s.touchOffset);
    archive("cameraShake", s.cameraShake);
    archive("vibrations", s.vibrations);
    archive("debugMode", s.debugMode);
    archive("previewFeatures", s.previewFeatures);
    archive("analytics", s.analytics);
    archive("networkStats", s.networkStats);
    archive("tutorial", s.tutorial);
    archive("worldChat", s.worldChat);
    archive("censorChat", s.censorChat);
    archive("footsteps", s.footsteps);
    archive("map", s.map);
    archive("exportAll", s.exportAll);
    archive("ageRange", s.ageRange);
    archive("dateOfBirth", s.dateOfBirth);
    archive("sensitivityHorizontal", s.sensitivityHorizontal);
    archive("sensitivityVertical", s.sensitivityVertical);
    archive("invertHorizontal", s.invertHorizontal);
    archive("invertVertical", s.invertVertical);
    archive("joystick", s.joystick);
    archive("joystickPositionHorizontal", s.joystickPositionHorizontal);
    archive("joystickPositionVertical", s.joystickPositionVertical);
    archive("interfaceScale", s.interfaceScale);
    archive("flipButton", s.flipButton);
    archive("symmetryButton", s.symmetryButton);
    archive("zoomButtons", s.zoomButtons);
    archive("nudgeTool", s.nudgeTool);
}

// The names feed InGameMusicId, so they form part of the music ids. The return after the switch
// covers a value outside the enumeration.
const char* ToString(InGameMusicType type) {
    switch (type) {
        case InGameMusicType::None: return "None";
        case InGameMusicType::WistfulHarp: return "WistfulHarp";
    }
    return "None";
}

void Settings::Revert() {
    Settings fresh;
    // The player's own hidden items, language and age survive a revert.
    fresh.hiddenBodyParts = std::move(hiddenBodyParts);
    fresh.hiddenPatterns = std::move(hiddenPatterns);
    fresh.locale = std::move(locale);
    fresh.ageRange = ageRange;
    fresh.dateOfBirth = dateOfBirth;
    // The assignment below replaces every member, the device included, so it is copied over first;
    // the tier defaults read it right after.
    fresh.device = device;
    fresh.displaySize = {device.nativeWidth, device.nativeHeight};
    fresh.refreshRate = device.refreshRate;
    *this = std::move(fresh);
    // Runs last because it adjusts the fresh values, and on handhelds scales the touch offset from
    // its default of 100.
    ApplyDeviceTierDefaults(device.tier);
}

namespace {

struct HandheldTierRow {
    int targetFrameRate;
    CreatureMeshQualityType mesh;
    TextureQualityType texture;
    FoliageType foliage;
    AntialiasingType antialiasing;
    bool anisotropic;
    float scaleHeight;
    float scaleCap;
};

// One row per tier, lowest first, indexed by the tier's number. The last two columns are the
// target picture height in pixels and the largest share of the native height allowed.
constexpr HandheldTierRow kHandheldTiers[] = {
    {30, CreatureMeshQualityType::Low, TextureQualityType::Low, FoliageType::VeryLow, AntialiasingType::None, false, 600, 0.5f},
    {30, CreatureMeshQualityType::Low, TextureQualityType::Medium, FoliageType::VeryLow, AntialiasingType::None, false, 720, 0.6f},
    {60, CreatureMeshQualityType::Medium, TextureQualityType::High, FoliageType::VeryLow, AntialiasingType::FXAA, false, 720, 0.7f},
    {60, CreatureMeshQualityType::High, TextureQualityType::High, FoliageType::VeryLow, AntialiasingType::FXAA, false, 1080, 0.8f},
    {60, CreatureMeshQualityType::High, TextureQualityType::VeryHigh, FoliageType::Low, AntialiasingType::FXAA, true, 1080, 0.9f},
};

}  // namespace

// Expects a record that has just been reset: it sets only some fields, and on handhelds it
// multiplies touchOffset instead of assigning it.
void Settings::ApplyDeviceTierDefaults(DeviceTier tier) {
    creatureRenderDistance = GetDefaultCreatureRenderDistance(tier, device.deviceType);
    if (device.deviceType != engine::DeviceType::Handheld) {
        if (tier == DeviceTier::VeryLow) {
            bloom = false;
            foliage = FoliageType::Low;
            creatureMeshQuality = CreatureMeshQualityType::Medium;
            shadowQuality = ShadowQualityType::Low;
            textureQuality = TextureQualityType::High;
            ambientOcclusion = AmbientOcclusionType::None;
        }
        return;
    }
    vSync = true;
    flipButton = true;
    symmetryButton = false;
    zoomButtons = true;
    ambientOcclusion = AmbientOcclusionType::None;
    optimizeCreatures = true;
    optimizeUI = tier == DeviceTier::VeryLow || tier == DeviceTier::Low;
    ambientParticles = false;
    bloom = false;

    // The clamp keeps an unexpected tier number inside the five rows.
    const int index = std::clamp(static_cast<int>(tier), 0, 4);
    const HandheldTierRow& row = kHandheldTiers[index];
    targetFrameRate = row.targetFrameRate;
    creatureMeshQuality = row.mesh;
    shadowQuality = ShadowQualityType::None;
    textureQuality = row.texture;
    foliage = row.foliage;
    antialiasing = row.antialiasing;
    anisotropicFiltering = row.anisotropic;
    // A native height of 0 or less counts as 1, which avoids a division by zero and keeps the
    // scale positive for the reciprocals below.
    const float height = static_cast<float>(std::max(device.nativeHeight, 1));
    // The smaller limit wins. Row 2 on a 1440-pixel screen gives min(720 / 1440, 0.7) = 0.5, hence
    // a touchOffset of 100 becomes 50 and both sensitivities become 2. Row 4 on 1080 pixels gives
    // min(1.0, 0.9) = 0.9.
    const float scale = std::min(row.scaleHeight / height, row.scaleCap);
    screenScale = scale;
    touchOffset *= scale;
    sensitivityHorizontal = 1.0f / scale;
    sensitivityVertical = 1.0f / scale;
}

float Settings::GetDefaultCreatureRenderDistance(DeviceTier tier, engine::DeviceType deviceType) {
    if (deviceType == engine::DeviceType::Handheld) {
        switch (tier) {
            case DeviceTier::VeryLow: return 50.0f;
            case DeviceTier::Low: return 60.0f;
            case DeviceTier::Medium: return 70.0f;
            case DeviceTier::High: return 85.0f;
            default: return 100.0f;
        }
    }
    return tier == DeviceTier::VeryLow ? 75.0f : 100.0f;
}

// Works in place on the record. The fallbacks come from a default-constructed Settings, so they
// are the field initialisers and not the device tier's values.
int Settings::MendOutOfRange() {
    const Settings defaults;
    int mended = 0;
    // Compares as a wide integer, so that negative numbers and numbers past the last enumerator
    // are both caught. A shadowQuality of 9, for instance, exceeds VeryHigh (4) and becomes
    // Medium.
    auto enumeration = [&](auto& value, auto last, auto fallback, const char* name) {
        const auto raw = static_cast<long long>(value);
        if (raw >= 0 && raw <= static_cast<long long>(last)) return;
        engine::Log::Warning("Settings: {} {} is out of range; using its default", name, raw);
        value = fallback;
        ++mended;
    };
    // NaN and infinities are always replaced, zero and negative numbers only where positive is
    // set. A screenScale of 0 becomes 1, while a musicVolume of -1 passes here and is clamped when
    // the manager applies it.
    auto number = [&](float& value, float fallback, bool positive, const char* name) {
        if (std::isfinite(value) && (!positive || value > 0.0f)) return;
        engine::Log::Warning("Settings: {} {} is out of range; using its default", name, value);
        value = fallback;
        ++mended;
    };
// The macro passes the field's own name for the log and takes the fallback from the same field of
// the defaults, so the two can't drift apart. The second argument must be the enumeration's
// highest value.
#define VEX_MEND_ENUM(field, last) enumeration(field, last, defaults.field, #field)
    VEX_MEND_ENUM(creatureMeshQuality, CreatureMeshQualityType::High);
    VEX_MEND_ENUM(shadowQuality, ShadowQualityType::VeryHigh);
    VEX_MEND_ENUM(textureQuality, TextureQualityType::VeryHigh);
    VEX_MEND_ENUM(ambientOcclusion, AmbientOcclusionType::MSVO);
    VEX_MEND_ENUM(antialiasing, AntialiasingType::Temporal);
    VEX_MEND_ENUM(screenSpaceReflections, ScreenSpaceReflectionsType::VeryHigh);
    VEX_MEND_ENUM(foliage, FoliageType::VeryHigh);
    VEX_MEND_ENUM(inGameMusic, InGameMusicType::WistfulHarp);
    VEX_MEND_ENUM(ageRange, AgeRangeType::OverSeventeen);
    VEX_MEND_ENUM(joystick, JoystickType::Floating);
#undef VEX_MEND_ENUM
#define VEX_MEND_NUMBER(field, positive) number(field, defaults.field, positive, #field)
    VEX_MEND_NUMBER(screenScale, true);
    VEX_MEND_NUMBER(interfaceScale, true);
    VEX_MEND_NUMBER(creatureRenderDistance, false);
    VEX_MEND_NUMBER(masterVolume, false);
    VEX_MEND_NUMBER(musicVolume, false);
    VEX_MEND_NUMBER(soundEffectsVolume, false);
    VEX_MEND_NUMBER(touchOffset, false);
    VEX_MEND_NUMBER(sensitivityHorizontal, false);
    VEX_MEND_NUMBER(sensitivityVertical, false);
    VEX_MEND_NUMBER(joystickPositionHorizontal, false);
    VEX_MEND_NUMBER(joystickPositionVertical, false);
#undef VEX_MEND_NUMBER
    return mended;
}

// Fills the type's name into the pattern and lower-cases the whole id, so WistfulHarp gives
// music_wistfulharp.
std::string Settings::InGameMusicId() const {
    std::string id = fmt::format(fmt::runtime(kInGameMusicIdPattern), ToString(inGameMusic));
    // std::tolower is undefined for negative char values, hence the unsigned char parameter.
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return id;
}

namespace {
// Seconds from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochSeconds = 719162LL * 86400LL;
constexpr std::int64_t kTicksPerSecond = 10'000'000LL;
}  // namespace

// Whole seconds only: the division drops a fraction of a second. An unset date of 0 comes out as
// 0001-01-01, so ask HasDateOfBirth first.
std::chrono::local_seconds Settings::DateOfBirthDT() const {
    return std::chrono::local_seconds(std::chrono::seconds(dateOfBirth / kTicksPerSecond - kUnixEpochSeconds));
}

// The exact inverse for whole seconds. Midnight of 1970-01-02 is 86400 s after the epoch; adding
// 62135596800 s and multiplying by 10,000,000 gives 621356832000000000 ticks.
std::int64_t Settings::ToDateTicks(std::chrono::local_seconds time) {
    return (time.time_since_epoch().count() + kUnixEpochSeconds) * kTicksPerSecond;
}

int Settings::Age() const { return DateTimeUtility::YearsSince(DateOfBirthDT()); }

int Settings::Age(std::chrono::local_days today) const { return DateTimeUtility::YearsSince(DateOfBirthDT(), today); }

}  // namespace vexmold
