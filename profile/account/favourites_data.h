// The cloud record of the player's favourite creatures: each one's name and its creature file's
// text, as they were in the creatures folder.
#pragma once

#include <string>
#include <vector>

#include "engine/json/json_archive.h"

namespace vexmold {

struct FavouriteCreature {
    std::string name;
    std::string data;
};
ENGINE_JSON_FIELDS(FavouriteCreature, name, data)

struct FavouritesData {
    std::vector<FavouriteCreature> creatures;
};
ENGINE_JSON_FIELDS(FavouritesData, creatures)

}  // namespace vexmold
