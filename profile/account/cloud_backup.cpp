// GCC 12 cannot see that a finished task's result is set before the task hands it on.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "profile/account/cloud_backup.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>
#include <system_error>

#include "engine/json/json_archive.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/services/online_services.h"
#include "engine/storage/text_file.h"
#include "profile/account/creature_folder.h"
#include "profile/account/favourites_data.h"

namespace vexmold {
namespace {

// A creature file is a small record; anything larger in the folder is not one of ours.
constexpr std::size_t kMaxCreatureFileBytes = 1024 * 1024;

// May be null; both callers test for that and put a failed task in its place.
engine::ICloudSaveService* CloudSave(engine::Runtime& runtime) {
    return runtime.Get<engine::OnlineServices>().CloudSave();
}

// Gives a task that has already failed, so that a missing service ends in the same catch blocks of
// BackUp and Restore as a service error, with the status Failed.
template <class T>
engine::Task<T> Failing(const char* what) {
    return engine::Task<T>::FromError(std::make_exception_ptr(std::runtime_error(what)));
}

}  // namespace

// Backups and restores both pass through here and share last_ and used_, so either one holds back
// the other. A call that is let through restarts the interval even if its work fails later; a
// refused call leaves last_ alone, so asking again does not lengthen the wait. With last_ at 100
// and now at 130, 30 is below 180 and the answer is 150.
double CloudBackup::Space() {
    const double now = GetRuntime().GetTime().UnscaledTime();
    // used_ covers the first call: last_ starts at 0, so with the clock at 20 that call would
    // otherwise be told to wait 160 seconds.
    if (used_ && now - last_ < kInterval) return kInterval - (now - last_);
    used_ = true;
    last_ = now;
    return 0.0;
}

CloudBackupResult CloudBackup::TooSoon(double secondsLeft) {
    CloudBackupResult result;
    result.status = CloudBackupStatus::TooSoon;
    result.secondsLeft = secondsLeft;
    return result;
}

engine::Task<CloudBackupResult> CloudBackup::BackUpAsync() {
    if (const double left = Space(); left > 0.0)
        return engine::Task<CloudBackupResult>::FromResult(TooSoon(left));
    SettingsManager* s = settings.Get();
    ProgressManager* p = progress.Get();
    // A default result carries the status Failed.
    if (!s || !p) return engine::Task<CloudBackupResult>::FromResult(CloudBackupResult{});

    const std::filesystem::path folder = CreatureFolder::Path(GetRuntime());
    FavouritesData favourites;
    for (const std::string& name : s->data.favouriteCreatures) {
        // Counts the creatures gathered, not the names tried, so a favourite without a readable
        // file does not use up one of the 50 places.
        if (favourites.creatures.size() == kMaxFavourites) break;
        const auto file = CreatureFolder::FilePath(folder, name);
        if (!file) continue;
        if (auto text = engine::ReadTextFile(*file, kMaxCreatureFileBytes)) {
            favourites.creatures.push_back({name, std::move(*text)});
        }
    }
    // The JSON, not the progress file: that one is enciphered for this device only.
    const std::map<std::string, std::string> values{{kProgressKey, engine::ToJson(p->data)},
                                                    {kFavouritesKey, engine::ToJson(favourites)}};
    engine::ICloudSaveService* cloud = CloudSave(GetRuntime());
    return BackUp(cloud ? cloud->SaveAsync(values) : Failing<void>("no cloud save service"),
                  favourites.creatures.size());
}

// Takes all it needs by value and touches no member, so it does not depend on the component while
// the save is pending. The status stays Failed unless the await returns without throwing.
engine::Task<CloudBackupResult> CloudBackup::BackUp(engine::Task<void> save, std::size_t creatures) {
    CloudBackupResult result;
    try {
        co_await save;
        result.status = CloudBackupStatus::Done;
        result.creatures = creatures;
    } catch (const std::exception& failure) {
        engine::Log::Warning("Backing up to the cloud failed: {}", failure.what());
    }
    co_return result;
}

engine::Task<CloudBackupResult> CloudBackup::RestoreAsync() {
    if (const double left = Space(); left > 0.0)
        return engine::Task<CloudBackupResult>::FromResult(TooSoon(left));
    engine::ICloudSaveService* cloud = CloudSave(GetRuntime());
    return Restore(engine::Ref<CloudBackup>(this),
                   cloud ? cloud->LoadAsync({kProgressKey, kFavouritesKey})
                         : Failing<std::map<std::string, std::string>>("no cloud save service"));
}

// Holds a Ref instead of a plain pointer because the component can go away while the load is
// pending. Get is therefore asked only after the await, and when it gives null nothing is applied
// and the status stays Failed.
engine::Task<CloudBackupResult> CloudBackup::Restore(engine::Ref<CloudBackup> self,
                                                     engine::Task<std::map<std::string, std::string>> load) {
    CloudBackupResult result;
    try {
        const std::map<std::string, std::string> values = co_await load;
        if (CloudBackup* backup = self.Get()) result = backup->Apply(values);
    } catch (const std::exception& failure) {
        engine::Log::Warning("Restoring from the cloud failed: {}", failure.what());
    }
    co_return result;
}

// The order of the writes matters: creature files first, then progress, then the favourites list.
// A file that cannot be written ends the restore before the progress or the list has changed, so
// the list does not gain names whose files were not written.
CloudBackupResult CloudBackup::Apply(const std::map<std::string, std::string>& values) {
    SettingsManager* s = settings.Get();
    ProgressManager* p = progress.Get();
    if (!s || !p) return {};

    // Everything is read and checked first.
    std::optional<Progress> restoredProgress;
    // A missing record is not an error: restoredProgress stays empty and the progress on this
    // device is left as it is.
    if (auto it = values.find(kProgressKey); it != values.end()) {
        std::string reason;
        restoredProgress = engine::FromJson<Progress>(it->second, &reason);
        if (!restoredProgress) {
            engine::Log::Warning("The cloud's progress record is malformed ({}); nothing was restored",
                                 reason);
            return {.status = CloudBackupStatus::Refused};
        }
    }
    FavouritesData favourites;
    if (auto it = values.find(kFavouritesKey); it != values.end()) {
        std::string reason;
        auto read = engine::FromJson<FavouritesData>(it->second, &reason);
        if (!read) {
            engine::Log::Warning("The cloud's favourites record is malformed ({}); nothing was restored",
                                 reason);
            return {.status = CloudBackupStatus::Refused};
        }
        favourites = std::move(*read);
    }
    const std::filesystem::path folder = CreatureFolder::Path(GetRuntime());
    // Points into favourites.creatures, which must not be changed or moved for the rest of the
    // function.
    std::vector<std::pair<std::filesystem::path, const FavouriteCreature*>> files;
    std::set<std::string> seen;
    CloudBackupResult result{.status = CloudBackupStatus::Done};
    // The loop runs on after a bad name so that refusedNames lists them all. Of two equal names
    // the first one counts. Names beyond the first 50 are dropped, but they are still checked, so
    // a bad name in 51st place refuses the whole restore.
    for (const FavouriteCreature& creature : favourites.creatures) {
        const auto file = CreatureFolder::FilePath(folder, creature.name);
        if (!file) {
            result.refusedNames.push_back(creature.name);
        } else if (seen.insert(creature.name).second && files.size() < kMaxFavourites) {
            files.emplace_back(*file, &creature);
        }
    }
    if (!result.refusedNames.empty()) {
        engine::Log::Warning(
            "The cloud's favourites name {} creature(s) that cannot be files; nothing was restored",
            result.refusedNames.size());
        result.status = CloudBackupStatus::Refused;
        return result;
    }

    try {
        if (!files.empty()) std::filesystem::create_directories(folder);
        for (const auto& [file, creature] : files) engine::WriteTextFileDurably(file, creature->data);
    } catch (const std::exception& failure) {
        engine::Log::Error("Writing a restored creature failed: {}", failure.what());
        return {};
    }
    if (restoredProgress) {
        p->data = std::move(*restoredProgress);
        try {
            p->Save();
        } catch (const std::exception& failure) {
            engine::Log::Error("Saving the restored progress failed: {}", failure.what());
        }
    }
    // Only adds, so names already kept hold their places. With 49 kept, Rex among them, and Rex,
    // New1 and New2 restored, Rex is skipped, New1 becomes the 50th and the loop stops at New2.
    std::vector<std::string>& kept = s->data.favouriteCreatures;
    for (const auto& [file, creature] : files) {
        if (kept.size() >= kMaxFavourites) break;
        if (std::find(kept.begin(), kept.end(), creature->name) == kept.end()) kept.push_back(creature->name);
    }
    try {
        s->Save();
    } catch (const std::exception& failure) {
        engine::Log::Error("Saving the restored favourites failed: {}", failure.what());
    }
    // Counts the files written, including those whose names found no room in the favourites.
    result.creatures = files.size();
    return result;
}

}  // namespace vexmold
