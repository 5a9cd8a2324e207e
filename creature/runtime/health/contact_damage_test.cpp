// Damage by touch: a kill trigger kills, a damaging object hurts only when hit hard enough.
#include <gtest/gtest.h>

#include "creature/runtime/health/creature_health.h"
#include "creature/runtime/health/creature_health_components.h"
#include "creature/runtime/health/damaging_object.h"
#include "creature/model/creature_template.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace vexmold {
namespace {

// Sends a creature through the physics simulation into walls, so the damage comes from its own
// contact handling and not from a direct call.
class ContactDamageTest : public ::testing::Test {
protected:
    // A creature at the origin heading along z at `speed`.
    CreatureHealth* MovingCreature(float speed) {
        CreatureTemplateSettings settings;
        settings.addComponents = [](engine::GameObject& creature) {
            creature.AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
            AddCreatureHealthComponents(creature);
        };
        engine::GameObject* creature = engine::Instantiate(MakeCreatureTemplate(settings));
        auto* body = creature->GetComponent<engine::Rigidbody>();
        // Without gravity the creature keeps to the z axis and meets the walls head on.
        body->SetUseGravity(false);
        body->SetVelocity(engine::Vec3(0.0f, 0.0f, speed));
        return creature->GetComponent<CreatureHealth>();
    }
    engine::GameObject* Wall(float z) {
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        wall->GetTransform()->SetPosition(engine::Vec3(0.0f, 0.0f, z));
        wall->AddComponent<engine::BoxCollider>()->SetSize(engine::Vec3(4.0f, 4.0f, 0.5f));
        return wall;
    }

    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
};

TEST_F(ContactDamageTest, KillTriggerKillsWithMisc) {
    CreatureHealth* health = MovingCreature(6.0f);
    // Both walls are triggers, so the creature passes through them instead of being stopped. Only
    // the second has the kill tag, which shows that touching a trigger alone does not kill.
    engine::GameObject* harmless = Wall(1.5f);
    harmless->GetComponent<engine::BoxCollider>()->SetTrigger(true);
    engine::GameObject* deadly = Wall(3.0f);
    deadly->GetComponent<engine::BoxCollider>()->SetTrigger(true);
    deadly->SetTag(CreatureHealth::kKillTag);
    std::vector<DamageReason> reasons;
    health->Dying.AddListener([&](DamageReason reason, const Inflicter&) { reasons.push_back(reason); });
    // With a radius of 0.5 and walls 0.5 thick, the creature touches the first wall when its
    // centre reaches z 0.75 and the second at z 2.25. These steps must end between the two, and
    // the next ones beyond the second.
    runtime.Step(20);
    EXPECT_FALSE(health->IsDead());
    runtime.Step(20);
    EXPECT_TRUE(health->IsDead());
    EXPECT_EQ(reasons, std::vector<DamageReason>{DamageReason::Misc});
}

TEST_F(ContactDamageTest, DamagingObjectHurtsFromItsThresholdSpeedOn) {
    struct Case {
        float speed;
        float health;
    };
    // The threshold is 5: a hit at speed 2 leaves the full 100, and one at 8 takes 25 once and
    // leaves 75.
    for (const Case& c : std::vector<Case>{{2.0f, 100.0f}, {8.0f, 75.0f}}) {
        CreatureHealth* health = MovingCreature(c.speed);
        engine::GameObject* wall = Wall(2.0f);
        auto* damaging = wall->AddComponent<DamagingObject>();
        damaging->damageAmount = 25.0f;
        damaging->thresholdSpeed = 5.0f;
        // Contact comes at z 1.25, so the steps must be enough for the slow creature too, or its
        // case would pass without a hit.
        runtime.Step(90);
        EXPECT_EQ(health->Health(), c.health) << c.speed;
        // Both objects go, so that the next creature starts at the origin with only its own wall
        // ahead.
        engine::DestroyImmediate(health->GetGameObject());
        engine::DestroyImmediate(wall);
    }
}

}  // namespace
}  // namespace vexmold
