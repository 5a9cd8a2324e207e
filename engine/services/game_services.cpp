/*
 * Keeps client_ non-null so that Client() can dereference it: installing null creates a new
 * OfflineGameServices instead.
 */
#include "engine/services/game_services.h"

#include "engine/services/offline_game_services.h"

namespace engine {

GameServices::GameServices() : client_(std::make_shared<OfflineGameServices>()) {}

void GameServices::Install(std::shared_ptr<IGameServicesClient> client) {
    client_ = client ? std::move(client) : std::make_shared<OfflineGameServices>();
}

}  // namespace engine
