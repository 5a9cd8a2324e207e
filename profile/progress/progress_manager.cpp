/*
 * Keeps the player's progress by adding to lists without duplicates, and saves after each real
 * change. Body parts, patterns and experience also feed the statistics, when a statistics manager
 * exists. Start settles the encryption key, lets the base class start, then merges flags from the
 * preference store through the same public methods. The unsaved creature bypasses the record and
 * lives in the preference store.
 */
#include "profile/progress/progress_manager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <limits>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/storage/preference_store.h"
#include "engine/system/device_id.h"
#include "profile/statistics/stats_manager.h"

namespace vexmold {
namespace {

// Two type parameters let a string_view be compared with stored strings without building a
// temporary string.
template <class T, class U>
bool Contains(const std::vector<T>& list, const U& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Returns whether the value was new; callers use that to skip the save and the statistic on
// repeats.
template <class T>
bool AddOnce(std::vector<T>& list, const T& value) {
    if (Contains(list, value)) return false;
    list.push_back(value);
    return true;
}

// Changes the case of the name alone: "map_unlocked_" and "Cave" with tolower give
// "map_unlocked_cave". The cast to unsigned char is required, as the C case functions are
// undefined for negative values other than EOF.
std::string Cased(std::string_view prefix, std::string_view name, int (*change)(int)) {
    std::string key(prefix);
    for (char c : name) key.push_back(static_cast<char>(change(static_cast<unsigned char>(c))));
    return key;
}

}  // namespace

std::string ProgressManager::PassphraseSuffix() const { return GetRuntime().Get<engine::DeviceId>().Value(); }

bool ProgressManager::IsBodyPartUnlocked(std::string_view id) const {
    return Contains(data.unlockedBodyParts, id);
}
bool ProgressManager::IsPatternUnlocked(std::string_view id) const {
    return Contains(data.unlockedPatterns, id);
}
bool ProgressManager::IsQuestCompleted(std::string_view id) const {
    return Contains(data.completedQuests, id);
}
bool ProgressManager::IsPeakReached(Map map) const { return Contains(data.reachedPeaks, map); }

// Island and Custom count as unlocked whatever the record says.
bool ProgressManager::IsMapUnlocked(Map map) const {
    return map == Map::Island || map == Map::Custom || Contains(data.unlockedMaps, map);
}

void ProgressManager::UnlockBodyPart(const std::string& id) {
    if (!AddOnce(data.unlockedBodyParts, id)) return;
    SaveLogged();
    // Counted even if the save failed, since SaveLogged swallows the exception.
    if (auto* stats = SingletonInstance<StatsManager>(GetRuntime())) stats->Add(Statistic::BodyPartsUnlocked);
}

void ProgressManager::UnlockPattern(const std::string& id) {
    if (!AddOnce(data.unlockedPatterns, id)) return;
    SaveLogged();
    if (auto* stats = SingletonInstance<StatsManager>(GetRuntime())) stats->Add(Statistic::PatternsUnlocked);
}

void ProgressManager::CompleteQuest(const std::string& id) {
    if (AddOnce(data.completedQuests, id)) SaveLogged();
}

void ProgressManager::UnlockMap(Map map) {
    if (AddOnce(data.unlockedMaps, map)) SaveLogged();
}

void ProgressManager::ReachPeak(Map map) {
    if (AddOnce(data.reachedPeaks, map)) SaveLogged();
}

void ProgressManager::AddExperience(int amount) {
    if (amount <= 0) return;
    // Compares before adding, as signed overflow is undefined. With 2147483600 stored, adding 100
    // exceeds the limit of 2147483547 and the total stops at 2147483647. The subtraction can't
    // overflow because amount is positive here. The statistic still receives the full amount.
    data.experience = data.experience > std::numeric_limits<int>::max() - amount
                          ? std::numeric_limits<int>::max()
                          : data.experience + amount;
    SaveLogged();
    if (auto* stats = SingletonInstance<StatsManager>(GetRuntime()))
        stats->Add(Statistic::ExperienceEarned, amount);
}

std::string ProgressManager::UnsavedCreature() const {
    return GetRuntime().Get<engine::PreferenceStore>().GetString(kUnsavedCreatureKey);
}

void ProgressManager::SetUnsavedCreature(std::string_view json) {
    GetRuntime().Get<engine::PreferenceStore>().SetString(kUnsavedCreatureKey, json);
}

void ProgressManager::Revert() {
    DataManager::Revert();
    GetRuntime().Get<engine::PreferenceStore>().DeleteKey(kUnsavedCreatureKey);
}

// The key comes first so that it is set when the base class starts. The migration comes last so
// that its additions go into the record that start leaves behind.
void ProgressManager::Start() {
    if (!encryptionKey) {
        const SecretKeys& keys = GetRuntime().Get<SecretKeys>();
        encryptionKey = keys.Find(kKeyName);
        // A key set earlier or found by name wins. The fallback is stored in a member because
        // encryptionKey is only a pointer and needs an object that lives as long as the manager.
        if (!encryptionKey) encryptionKey = &fallbackKey_.emplace(keys.DefaultPassphrase());
    }
    DataManager::Start();
    MigrateLegacyFlags();
}

// The flags are read but not cleared, so this repeats at each start. Entries already in the record
// cost no save and no second count.
void ProgressManager::MigrateLegacyFlags() {
    const engine::PreferenceStore& preferences = GetRuntime().Get<engine::PreferenceStore>();
    auto flagged = [&](const std::string& key) { return preferences.GetInt(key) == 1; };
    for (std::string_view quest : kLegacyQuests)
        if (flagged(std::string(kLegacyQuestPrefix) + std::string(quest))) CompleteQuest(std::string(quest));
    for (Map map : kLegacyMaps)
        if (flagged(Cased(kLegacyMapPrefix, MapName(map), ::tolower))) UnlockMap(map);
    // Needs no flag, so a loaded record that lacks Island gains it here.
    UnlockMap(Map::Island);
    for (Map map : kLegacyMaps)
        if (flagged(Cased(kLegacyPeakPrefix, MapName(map), ::toupper))) ReachPeak(map);
}

void ProgressManager::SaveLogged() {
    try {
        Save();
    } catch (const std::exception& failure) {
        engine::Log::Error("Saving the progress to {} failed: {}", Path().string(), failure.what());
    }
}

}  // namespace vexmold
