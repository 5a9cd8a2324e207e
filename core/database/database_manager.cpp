/*
 * Finds a runtime's database manager, and a database in it by name, turning a missing one into
 * KeyNotFoundError. Of builds on In, which answers null instead of throwing.
 */
#include "core/database/database_manager.h"

#include "engine/runtime/runtime.h"

namespace vexmold {

DatabaseManager* DatabaseManager::In(engine::Runtime& runtime) {
    return SingletonInstance<DatabaseManager>(runtime);
}

DatabaseManager& DatabaseManager::Of(engine::Runtime& runtime) {
    DatabaseManager* manager = In(runtime);
    if (!manager)
        throw KeyNotFoundError("No item database manager is registered in runtime '" + runtime.Name() + "'");
    return *manager;
}

Database& DatabaseManager::GetDatabase(std::string_view name) const {
    auto it = databases.find(name);
    // A name that maps to a null pointer counts as unknown, so the dereference below has a
    // database.
    if (it == databases.end() || !it->second) {
        throw KeyNotFoundError("No item database is named '" + std::string(name) + "'");
    }
    return *it->second;
}

}  // namespace vexmold
