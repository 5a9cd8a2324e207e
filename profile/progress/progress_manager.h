// Owns the progress record. Its passphrase is bound to the device, so a progress file opens only
// on the device that wrote it. At start it folds in the flags older releases kept in the
// preference store; every change is saved at once and raises the matching statistic.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/save/data_manager.h"
#include "profile/progress/progress.h"

namespace vexmold {

class ProgressManager : public DataManager<ProgressManager, Progress> {
public:
    static constexpr const char* kFileName = "progress.dat";
    // The build's key for progress; without it the default passphrase stands in as the key, so
    // the file stays bound to the device either way.
    static constexpr std::string_view kKeyName = "progress";
    // The editor's unsaved creature, in the preference store.
    static constexpr std::string_view kUnsavedCreatureKey = "progress.unsavedCreature";

    // Older releases kept one flag per quest, map and peak in the preference store.
    static constexpr std::string_view kLegacyQuestPrefix = "quest_completed_";
    static constexpr std::string_view kLegacyMapPrefix = "map_unlocked_";   // + the lower-cased name
    static constexpr std::string_view kLegacyPeakPrefix = "PEAK_REACHED_";  // + the upper-cased name
    static constexpr std::array<std::string_view, 13> kLegacyQuests{
        "lost-egg",   "shell-hunt",  "first-swim", "berry-picker", "tall-tree", "cave-echo",  "old-bridge",
        "river-race", "night-watch", "herd-call",  "sky-leap",     "deep-dive", "city-lights"};
    static constexpr std::array<Map, 5> kLegacyMaps{Map::Island, Map::Farm, Map::Sandbox, Map::Cave,
                                                    Map::City};

    ProgressManager() { fileName = kFileName; }

    std::string PassphraseSuffix() const override;

    int Level() const { return data.Level(); }
    bool IsBodyPartUnlocked(std::string_view id) const;
    bool IsPatternUnlocked(std::string_view id) const;
    bool IsQuestCompleted(std::string_view id) const;
    bool IsMapUnlocked(Map map) const;
    bool IsPeakReached(Map map) const;

    void UnlockBodyPart(const std::string& id);
    void UnlockPattern(const std::string& id);
    void CompleteQuest(const std::string& id);
    void UnlockMap(Map map);
    void ReachPeak(Map map);
    // Adds experience (a negative amount is ignored), saves and counts it as earned.
    void AddExperience(int amount);

    std::string UnsavedCreature() const;
    void SetUnsavedCreature(std::string_view json);

    // The defaults, saved; the unsaved creature goes too.
    void Revert() override;

protected:
    void Start() override;

private:
    void MigrateLegacyFlags();
    // Saves, logging a failure: progress in memory still serves this run.
    void SaveLogged();

    std::optional<SecretKey> fallbackKey_;
};

}  // namespace vexmold
