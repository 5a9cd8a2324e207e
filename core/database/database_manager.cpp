#include "core/database/database_manager.h"

namespace vexmold {

Database& DatabaseManager::GetDatabase(std::string_view name) {
    DatabaseManager* manager = Instance();
    if (!manager)
        throw KeyNotFoundError("No item database manager is registered (asked for '" + std::string(name) +
                               "')");
    auto it = manager->databases.find(name);
    if (it == manager->databases.end() || !it->second) {
        throw KeyNotFoundError("No item database is named '" + std::string(name) + "'");
    }
    return *it->second;
}

}  // namespace vexmold
