// For tests: the built-in catalogue from the content folder, read once per test program.
#pragma once

#include <filesystem>

#include "core/database/database_manager.h"
#include "creature/model/catalogue/item_catalogue.h"
#include "engine/scene/game_object.h"

namespace vexmold {

inline const ItemCatalogue& BuiltInCatalogue() {
    static const ItemCatalogue catalogue =
        ItemCatalogue::LoadFile(std::filesystem::path(VEXMOLD_CONTENT_DIR) / ItemCatalogue::kFileName);
    return catalogue;
}

// Registers the built-in catalogue in a new database manager of the current runtime.
inline void RegisterBuiltInCatalogue() {
    BuiltInCatalogue().Register(*engine::GameObject::Create("databases")->AddComponent<DatabaseManager>());
}

}  // namespace vexmold
