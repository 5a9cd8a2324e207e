// Backs the player's progress and favourite creatures up to the cloud save and restores them.
// Backups and restores are spaced by an interval; a restore checks everything it read before it
// writes anything, so a malformed or hostile record changes nothing. Cloud texts are never logged.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/routine/task.h"
#include "engine/scene/behaviour.h"
#include "profile/progress/progress_manager.h"
#include "profile/settings/settings_manager.h"

namespace vexmold {

enum class CloudBackupStatus {
    Done,
    TooSoon,  // within the interval of the last backup or restore
    Failed,   // the service failed or a file could not be written
    Refused,  // the cloud records were malformed or named creatures that cannot be files
};

struct CloudBackupResult {
    CloudBackupStatus status = CloudBackupStatus::Failed;
    std::size_t creatures = 0;              // creatures sent or written
    std::vector<std::string> refusedNames;  // creature names that are not plain file names
    double secondsLeft = 0.0;               // of the interval, when TooSoon
};

class CloudBackup : public engine::Behaviour {
public:
    static constexpr double kInterval = 180.0;
    static constexpr std::size_t kMaxFavourites = 50;
    static constexpr const char* kProgressKey = "progress";
    static constexpr const char* kFavouritesKey = "favourites";

    // Set by the owner.
    engine::Ref<SettingsManager> settings;
    engine::Ref<ProgressManager> progress;

    // The progress record as JSON and the first favourites whose files exist, with their texts.
    engine::Task<CloudBackupResult> BackUpAsync();
    // Replaces the progress record, writes the favourite creatures' files and adds their names to
    // the favourites (when absent, up to the most kept).
    engine::Task<CloudBackupResult> RestoreAsync();

private:
    // The seconds left of the interval, or 0 (and the interval restarts).
    double Space();
    static CloudBackupResult TooSoon(double secondsLeft);
    static engine::Task<CloudBackupResult> BackUp(engine::Task<void> save, std::size_t creatures);
    static engine::Task<CloudBackupResult> Restore(engine::Ref<CloudBackup> self,
                                                   engine::Task<std::map<std::string, std::string>> load);
    CloudBackupResult Apply(const std::map<std::string, std::string>& values);

    double last_ = 0.0;
    bool used_ = false;
};

}  // namespace vexmold
