// The scene the executable opens with, until the start-up sequence exists: a creature made of
// catalogue parts on a ground plane under a sun, in front of the main camera.
#pragma once

#include "creature/model/catalogue/item_catalogue.h"
#include "creature/model/creature_data.h"
#include "engine/math/color.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"

namespace vexmold {

inline constexpr const char* kStartSceneName = "Start";

// What the start scene shows; tests check pictures against these colours.
struct StartSceneLook {
    static constexpr engine::Color kBackground{0.55f, 0.75f, 0.95f, 1.0f};
    static constexpr engine::Color kGround{0.33f, 0.45f, 0.28f, 1.0f};
    // The creature's look: its body colours, pattern and material values.
    static CreatureData Creature();
};

void RegisterStartScene(engine::SceneManager& scenes);

// A creature body (a patterned ellipsoid in the look's body material) with catalogue parts:
// eyes, ears and legs with feet as mirrored pairs, a mouth and a tail. It faces its forward (+Z);
// its feet rest at its origin. Parts missing from the catalogue are left out.
engine::GameObject* BuildStandInCreature(const CreatureData& look, const ItemCatalogue& catalogue,
                                         engine::Transform* parent = nullptr);

}  // namespace vexmold
