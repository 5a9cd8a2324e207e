// The registry of item databases: every item that a record names by text id is found here,
// in the database of its kind. The database names are fixed by the program. One manager per
// runtime; code is handed the manager, or finds its own runtime's through Of.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/database/database.h"
#include "core/singleton/scene_singleton.h"

namespace engine {
class Runtime;
}

namespace vexmold {

class KeyNotFoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class DatabaseManager : public SceneSingleton<DatabaseManager> {
public:
    std::map<std::string, std::shared_ptr<Database>, std::less<>> databases;

    // The manager registered in `runtime`, or null.
    static DatabaseManager* In(engine::Runtime& runtime);
    // The manager registered in `runtime`; none is a programming error: throws KeyNotFoundError.
    static DatabaseManager& Of(engine::Runtime& runtime);

    // The database of that name. A name that is not configured is a programming error: throws
    // KeyNotFoundError.
    Database& GetDatabase(std::string_view name) const;

    template <class T>
    std::shared_ptr<T> GetDatabaseEntry(std::string_view name, std::string_view id) const {
        return GetDatabase(name).GetEntry<T>(id);
    }

    // True when an entry of type T is stored under `id`; an unknown database name still throws.
    template <class T>
    bool TryGetDatabaseEntry(std::string_view name, std::string_view id, std::shared_ptr<T>& entry) const {
        entry = GetDatabaseEntry<T>(name, id);
        return entry != nullptr;
    }
};

}  // namespace vexmold
