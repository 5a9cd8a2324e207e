// The registry of item databases: every item that a record names by text id is found here,
// in the database of its kind. The database names are fixed by the program.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/database/database.h"
#include "core/singleton/scene_singleton.h"

namespace vexmold {

class KeyNotFoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class DatabaseManager : public SceneSingleton<DatabaseManager> {
public:
    std::map<std::string, std::shared_ptr<Database>, std::less<>> databases;

    // The database of that name in the registered manager. A name that is not configured (or no
    // manager at all) is a programming error: throws KeyNotFoundError.
    static Database& GetDatabase(std::string_view name);

    template <class T>
    static std::shared_ptr<T> GetDatabaseEntry(std::string_view name, std::string_view id) {
        return GetDatabase(name).GetEntry<T>(id);
    }

    // True when an entry of type T is stored under `id`; an unknown database name still throws.
    template <class T>
    static bool TryGetDatabaseEntry(std::string_view name, std::string_view id, std::shared_ptr<T>& entry) {
        entry = GetDatabaseEntry<T>(name, id);
        return entry != nullptr;
    }
};

}  // namespace vexmold
