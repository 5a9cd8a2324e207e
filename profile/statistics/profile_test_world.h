// For tests: a runtime with its own data folder, the build's keys, the built-in achievements and
// the managers of a player's profile, signed in to the offline game services.
#pragma once

#include <filesystem>
#include <memory>

#include "core/database/database_manager.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/services/game_services.h"
#include "engine/services/offline_game_services.h"
#include "engine/system/device_id.h"
#include "profile/achievements/achievement_catalogue.h"
#include "profile/achievements/game_services_auth.h"
#include "profile/progress/progress_manager.h"
#include "profile/statistics/stats_manager.h"

namespace vexmold {

// Loaded on the first call and then shared by every world in the process. A test that needs a
// changed achievement must put its own copy in its runtime's database, or later tests would see
// the change.
inline const AchievementCatalogue& BuiltInAchievements() {
    static const AchievementCatalogue catalogue = AchievementCatalogue::LoadFile(
        std::filesystem::path(VEXMOLD_CONTENT_DIR) / AchievementCatalogue::kFileName);
    return catalogue;
}

struct ProfileTestWorld {
    struct Options {
        std::string deviceId = "device-a";
        bool signIn = true;
        bool revertStatistics = false;
    };

    ProfileTestWorld(const std::filesystem::path& dataDir, Options options)
        : runtime({.name = "game", .dataDir = dataDir, .contentDir = VEXMOLD_CONTENT_DIR}) {
        // The scope ends with the constructor, so code that uses the finished world has to name
        // its runtime or open a scope of its own.
        engine::Runtime::Scope scope(runtime);
        runtime.Get<engine::DeviceId>().SetValue(options.deviceId);
        offline = std::make_shared<engine::OfflineGameServices>();
        runtime.Get<engine::GameServices>().Install(offline);
        BuiltInAchievements().Register(
            *engine::GameObject::Create("Databases")->AddComponent<DatabaseManager>());
        engine::GameObject* profile = engine::GameObject::Create("Profile");
        // ResetStatistics does nothing while signed out, so the sign-in component goes on ahead of
        // the manager that may wipe the counters in its Start.
        auth = profile->AddComponent<GameServicesAuth>();
        auth->signInOnStart = options.signIn;
        stats = profile->AddComponent<StatsManager>();
        stats->revert = options.revertStatistics;
        progress = profile->AddComponent<ProgressManager>();
        // A tick of zero length lets the components start without game time passing. The options
        // have to be on them by now, because Start reads them.
        runtime.Tick(0.0f);
    }

    // Declared first and so destroyed last; the raw component pointers below are usable only while
    // it lives.
    engine::Runtime runtime;
    std::shared_ptr<engine::OfflineGameServices> offline;
    GameServicesAuth* auth = nullptr;
    StatsManager* stats = nullptr;
    ProgressManager* progress = nullptr;
};

}  // namespace vexmold
