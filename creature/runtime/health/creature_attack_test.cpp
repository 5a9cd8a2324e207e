// Who may hurt whom, the respawn key's request, and the attacks: bite, spin, charge and stomp.
#include <map>
#include <optional>

#include "creature/runtime/health/can_damage.h"
#include "creature/runtime/health/creature_attacker.h"
#include "creature/runtime/health/creature_respawner.h"
#include "creature/runtime/health/health_test_support.h"
#include "creature/runtime/seams/editor_seam.h"
#include "creature/runtime/seams/minigame_state_seam.h"
#include "creature/runtime/seams/world_mode_seam.h"
#include "engine/input/input_event_queue.h"
#include "engine/physics/physics_world.h"

namespace vexmold {
namespace {

// Runs the attacks on the host of a host and client session and reads health from the host's
// copies. Besides the two players' creatures there is an animal that belongs to no player, since
// the damage rule treats it differently.
class CreatureAttackTest : public testing::HealthSession {
protected:
    void SetUp() override {
        HealthSession::SetUp();
        animalCreature = SpawnCreature(0, engine::Vec3(0.0f, 0.0f, 20.0f), false);
        Step(3);
        // The tests move creatures by their transforms and attack without a step in between, so
        // the physics world has to take up moved transforms by itself. Otherwise the attacks would
        // look for colliders at the old places.
        In(kHost, [] { engine::PhysicsWorld::Of(engine::Runtime::Current()).SetAutoSyncTransforms(true); });
    }
    CreatureHealth* Server(std::uint64_t creature) { return On(kHost, creature); }
    engine::GameObject* ServerObject(std::uint64_t creature) { return Server(creature)->GetGameObject(); }
    void Place(std::uint64_t creature, const engine::Vec3& position) {
        In(kHost, [&] { ServerObject(creature)->GetTransform()->SetPosition(position); });
    }
    // Each creature's minigame on the host, by creature.
    void SetMinigames(std::map<std::uint64_t, std::optional<MinigameInfo>> games) {
        In(kHost, [&] {
            std::map<const engine::GameObject*, std::optional<MinigameInfo>> byObject;
            for (auto& [creature, game] : games) byObject[ServerObject(creature)] = game;
            // The function stays in the seam after this call returns, so it holds its own copy of
            // the map. A creature that is not listed is in no minigame, just like one listed
            // without a game.
            engine::Runtime::Current().Get<MinigameStateSeam>().currentMinigame =
                [byObject](const engine::GameObject& object) {
                    auto it = byObject.find(&object);
                    return it == byObject.end() ? std::nullopt : it->second;
                };
        });
    }
    std::vector<float> HealthOf(std::initializer_list<std::uint64_t> creatures) {
        std::vector<float> values;
        for (std::uint64_t creature : creatures) values.push_back(Server(creature)->Health());
        return values;
    }
    CreatureAttacker* Attacker() { return On<CreatureAttacker>(kHost, hostCreature); }

    std::uint64_t animalCreature = 0;
};

TEST_F(CreatureAttackTest, PlayerVersusPlayerRule) {
    const MinigameInfo race{1, true, true};
    const MinigameInfo otherRace{2, true, true};
    const MinigameInfo calmRace{3, false, true};
    struct Case {
        const char* name;
        bool multiplayer;
        bool worldPVP;
        std::optional<MinigameInfo> attackerGame;
        std::optional<MinigameInfo> victimGame;
        bool allowed;
    };
    // The world's flag is set against the minigame's in both cases with a shared minigame, which
    // proves that the minigame decides there. The two races both allow fighting, and so does the
    // world, yet their ids 1 and 2 differ and the answer is no.
    const std::vector<Case> cases{
        {"single player", false, false, std::nullopt, std::nullopt, true},
        {"single player, one in a minigame", false, false, race, std::nullopt, true},
        {"neither, flag off", true, false, std::nullopt, std::nullopt, false},
        {"neither, flag on", true, true, std::nullopt, std::nullopt, true},
        {"both in one minigame that allows it", true, false, race, race, true},
        {"both in one minigame that does not", true, true, calmRace, calmRace, false},
        {"different minigames that both allow it", true, true, race, otherRace, false},
        {"only the attacker in a minigame", true, true, race, std::nullopt, false},
        {"only the victim in a minigame", true, true, std::nullopt, race, false},
    };
    for (const Case& c : cases) {
        SetMinigames({{hostCreature, c.attackerGame}, {clientCreature, c.victimGame}});
        In(kHost, [&] {
            auto& world = engine::Runtime::Current().Get<WorldModeSeam>();
            world.isMultiplayer = c.multiplayer;
            world.enablePVP = c.worldPVP;
            EXPECT_EQ(CanDamage(ServerObject(hostCreature), ServerObject(clientCreature)), c.allowed)
                << c.name;
            // A creature that is not a player's, or none at all, may always be hurt.
            EXPECT_TRUE(CanDamage(ServerObject(hostCreature), ServerObject(animalCreature))) << c.name;
            EXPECT_TRUE(CanDamage(ServerObject(hostCreature), nullptr)) << c.name;
        });
    }
}

// Presses the respawn key on the client and watches on the host for a death with the suicide
// reason, so a case covers the whole way from key to server.
TEST_F(CreatureAttackTest, RespawnKeyAsksForSuicideOnlyWhenAllowed) {
    struct Case {
        const char* name;
        bool dead;
        EditorSeam::Mode editor;
        std::optional<MinigameInfo> minigame;
        bool asks;
    };
    const std::vector<Case> cases{
        {"alive, playing, no minigame", false, EditorSeam::Mode::Play, std::nullopt, true},
        {"in a minigame that is playing", false, EditorSeam::Mode::Play, MinigameInfo{1, false, true}, true},
        {"in a minigame that is not playing", false, EditorSeam::Mode::Play, MinigameInfo{1, false, false},
         false},
        {"building", false, EditorSeam::Mode::Build, std::nullopt, false},
        {"painting", false, EditorSeam::Mode::Paint, std::nullopt, true},
        {"dead", true, EditorSeam::Mode::Play, std::nullopt, false},
    };
    auto input = engine::InputEventQueue::Install(*Peer(kClient).runtime);
    const Keybind key = CreatureRespawner::RespawnKey();
    for (const Case& c : cases) {
        // A case that asks kills the creature, so its health is set anew each time. The steps
        // after it let the client learn of the change before the key goes down.
        In(kHost, [&] { Server(clientCreature)->SetHealth(c.dead ? 0.0f : 100.0f); });
        Step(2);
        // Editor mode and minigame are set in the client's runtime only, as that is where the key
        // is pressed.
        In(kClient, [&] {
            engine::Runtime::Current().Get<EditorSeam>().mode = c.editor;
            auto game = c.minigame;
            engine::Runtime::Current().Get<MinigameStateSeam>().currentMinigame =
                [game](const engine::GameObject&) { return game; };
        });
        std::vector<DamageReason> reasons;
        // The listener is added after the health was set, so the death made for the dead case is
        // not counted as an answer to the key.
        In(kHost, [&] {
            Server(clientCreature)->Dying.AddListener([&](DamageReason reason, const Inflicter&) {
                reasons.push_back(reason);
            });
        });
        // The modifier goes down first and up last, so it is held for as long as the key is.
        input->KeyDown(key.modifierKey);
        input->KeyDown(key.key);
        Step(3);
        input->KeyUp(key.key);
        input->KeyUp(key.modifierKey);
        Step(2);
        EXPECT_EQ(reasons,
                  c.asks ? std::vector<DamageReason>{DamageReason::Suicide} : std::vector<DamageReason>{})
            << c.name;
        // The listener refers to this pass's local list, so it must be gone before the list is.
        In(kHost, [&] { Server(clientCreature)->Dying.RemoveAllListeners(); });
    }
}

TEST_F(CreatureAttackTest, BiteHurtsOnlyTheNearestCreatureAtTheMouth) {
    // The attacker's own jaw lies nearest to the mouth; it is skipped.
    In(kHost, [&] {
        auto* jaw = engine::GameObject::Create("Jaw", ServerObject(hostCreature)->GetTransform());
        jaw->GetTransform()->SetLocalPosition(engine::Vec3(0.0f, 0.0f, 0.5f));
        jaw->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
    });
    Place(hostCreature, engine::Vec3(0.0f));
    const engine::Vec3 mouth(0.0f, 0.0f, 0.5f);
    CreatureAttacker* attacker = Attacker();
    attacker->biteRadius = 0.5f;
    attacker->biteDamage = 15.0f;
    // The client's creature moves far off and the animal is still at z 20, which leaves only the
    // attacker's own colliders at the mouth. The bite must then return nothing.
    Place(clientCreature, engine::Vec3(10.0f));
    In(kHost, [&] { EXPECT_TRUE(attacker->Bite(mouth).empty()); });

    // From the mouth at z 0.5 the two centres are 0.4 and 0.7 away. Only the nearer creature pays:
    // 100 - 15 = 85.
    Place(clientCreature, engine::Vec3(0.0f, 0.0f, 0.9f));
    Place(animalCreature, engine::Vec3(0.0f, 0.0f, 1.2f));
    In(kHost, [&] { attacker->Bite(mouth); });
    EXPECT_EQ(HealthOf({hostCreature, clientCreature, animalCreature}), (std::vector<float>{100, 85, 100}));

    // The nearest is a player the rule spares: the bite is used up on it.
    In(kHost, [&] {
        auto& world = engine::Runtime::Current().Get<WorldModeSeam>();
        // In a multiplayer world with neither creature in a minigame the world's flag decides, and
        // it has not been turned on. The client's creature is spared, and the bite does not go on
        // to the animal behind it.
        world.isMultiplayer = true;
        attacker->Bite(mouth);
    });
    EXPECT_EQ(HealthOf({clientCreature, animalCreature}), (std::vector<float>{85, 100}));

    // An ignored tag takes a collider out of the bite.
    In(kHost, [&] {
        // With the client's creature left out, the animal is the nearest. It belongs to no player,
        // so it is hurt even though the world is multiplayer now.
        ServerObject(clientCreature)->SetTag("Ignored");
        attacker->ignoredTags = {"Ignored"};
        attacker->Bite(mouth);
    });
    EXPECT_EQ(HealthOf({clientCreature, animalCreature}), (std::vector<float>{85, 85}));
    In(kHost, [&] { EXPECT_EQ(Server(animalCreature)->Health(), 85.0f); });
}

TEST_F(CreatureAttackTest, SpinChargeAndStompHitEachCreatureOnceAndKnockBack) {
    Place(hostCreature, engine::Vec3(0.0f));
    Place(clientCreature, engine::Vec3(0.0f, 0.0f, 1.2f));
    Place(animalCreature, engine::Vec3(0.6f, 0.0f, 1.0f));
    CreatureAttacker* attacker = Attacker();
    attacker->spinDamage = 7.0f;
    attacker->chargeDamage = 11.0f;
    attacker->stompDamage = 13.0f;
    // For an unturned attacker at the origin this offset gives the point (0, 0, 1). The client's
    // creature is 0.2 from it and the animal 0.6, both within the radius of 1.
    attacker->hitOffset = engine::Vec3(0.0f, 0.0f, 1.0f);
    attacker->hitRadius = 1.0f;

    In(kHost, [&] {
        attacker->BeginSpin();
        // The two arm points lie close together and SpinHit runs twice, yet each victim loses 7
        // just once in the spin: 100 - 7 = 93.
        const std::vector<engine::Vec3> arms{{0.0f, 0.0f, 1.0f}, {0.3f, 0.0f, 1.1f}};
        attacker->SpinHit(arms);
        attacker->SpinHit(arms);  // later in the same spin
    });
    EXPECT_EQ(HealthOf({hostCreature, clientCreature, animalCreature}), (std::vector<float>{100, 93, 93}));

    In(kHost, [&] {
        Server(animalCreature)->SetHealth(0.0f);  // the dead are not charged
        attacker->BeginCharge();
        // The second call belongs to the same charge and must not hurt again, so the client's
        // creature goes from 93 to 82 and not to 71.
        attacker->ChargeHit();
        attacker->ChargeHit();
    });
    EXPECT_EQ(HealthOf({clientCreature, animalCreature}), (std::vector<float>{82, 0}));
    // The push is looked for on the client's own copy, so it needs a few steps to get there. The
    // victim was placed ahead of the attacker on z, so away from it means a positive z.
    Step(3);
    In(kClient, [&] {
        const engine::Vec3 velocity =
            On(kClient, clientCreature)->GetGameObject()->GetComponent<engine::Rigidbody>()->Velocity();
        EXPECT_GT(velocity.z, 0.0f);
    });

    // The charge's push is wiped out first, so the speed measured below comes from the stomp.
    In(kClient, [&] {
        On(kClient, clientCreature)
            ->GetGameObject()
            ->GetComponent<engine::Rigidbody>()
            ->SetVelocity(engine::Vec3(0.0f));
    });
    In(kHost, [&] { attacker->Stomp(); });
    // 82 - 13 = 69. Unlike the charge check, the one after this also expects an upward push.
    EXPECT_EQ(HealthOf({clientCreature}), (std::vector<float>{69}));
    Step(3);
    In(kClient, [&] {
        const engine::Vec3 velocity =
            On(kClient, clientCreature)->GetGameObject()->GetComponent<engine::Rigidbody>()->Velocity();
        EXPECT_GT(velocity.y, 0.0f);
        EXPECT_GT(velocity.z, 0.0f);
    });
}

}  // namespace
}  // namespace vexmold
