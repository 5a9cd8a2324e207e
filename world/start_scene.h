// The scene the executable opens with, until the start-up sequence exists: a creature built by
// the creature constructor from a record of catalogue parts, on a ground plane under a sun, in
// front of the main camera.
#pragma once

#include <memory>

#include "creature/model/catalogue/item_catalogue.h"
#include "creature/model/creature_data.h"
#include "engine/math/color.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"

namespace vexmold {

class CreatureConstructor;

inline constexpr const char* kStartSceneName = "Start";

// What the start scene shows; tests check pictures against these colours.
struct StartSceneLook {
    static constexpr engine::Color kBackground{0.55f, 0.75f, 0.95f, 1.0f};
    static constexpr engine::Color kGround{0.33f, 0.45f, 0.28f, 1.0f};
    // The creature's record: a patterned five-bone body with catalogue parts (eyes, ears and a
    // leg with its foot, which the constructor mirrors; a mouth and a tail on the middle). It
    // faces its forward (+Z) and stands on its origin.
    static CreatureData Creature();
};

// The scene reads the catalogue from the runtime's content folder when it loads, or takes the
// one given (the executable reads it first, so that start-up fails without one).
void RegisterStartScene(engine::SceneManager& scenes);
void RegisterStartScene(engine::SceneManager& scenes, std::shared_ptr<const ItemCatalogue> catalogue);

// Builds `record` into the standard creature object through its constructor, with the pattern
// shown and a kinematic body (it stays where it is put): a root of the host's active scene, or a
// child of `parent` (an object of the same host). The catalogue's items go into the host's item
// databases (a database manager is made when there is none).
CreatureConstructor* BuildStartCreature(engine::SceneHost& host, const CreatureData& record,
                                        const ItemCatalogue& catalogue, engine::Transform* parent = nullptr);

}  // namespace vexmold
