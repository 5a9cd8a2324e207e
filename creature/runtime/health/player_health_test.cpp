// Health on a host and a client: damage, death and its two events, the owner's calls and the
// refusals, the spawn that fills health up again, the damage feedback.
#include <cmath>
#include <limits>
#include <optional>

#include "core/database/database_manager.h"
#include "creature/runtime/health/damage_flash.h"
#include "creature/runtime/health/damage_popup.h"
#include "creature/runtime/health/health_test_support.h"
#include "creature/model/creature_constructor.h"
#include "creature/model/item_databases.h"
#include "creature/runtime/seams/cinematics_seam.h"
#include "creature/runtime/seams/creature_spawner_seam.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/render/mesh_renderer.h"

namespace vexmold {
namespace {

// What one peer heard of a creature's health events; -1 marks an event that has not come.
struct Heard {
    std::vector<float> damaged;
    std::vector<DamageReason> dyingReasons;
    std::int64_t dyingFrame = -1;
    std::int64_t diedFrame = -1;
    int died = 0;
};

class PlayerHealthTest : public testing::HealthSession {
protected:
    // Runs inside the peer so that the frame counts come from that peer's own runtime. The
    // listeners hold heard by reference, so it must outlive the events it listens to.
    void Listen(int peer, std::uint64_t creature, Heard& heard) {
        In(peer, [&] {
            CreatureHealth* health = On(peer, creature);
            engine::Runtime* runtime = &engine::Runtime::Current();
            health->Damaged.AddListener(
                [&heard](float amount, DamageReason, const Inflicter&) { heard.damaged.push_back(amount); });
            health->Dying.AddListener([&heard, runtime](DamageReason reason, const Inflicter&) {
                heard.dyingReasons.push_back(reason);
                heard.dyingFrame = runtime->GetTime().FrameCount();
            });
            health->Died.AddListener([&heard, runtime](DamageReason, const Inflicter&) {
                ++heard.died;
                heard.diedFrame = runtime->GetTime().FrameCount();
            });
        });
    }
    CreatureHealth* Server(std::uint64_t creature) { return On(kHost, creature); }
};

// Follows one creature through a hit, a fatal hit while riding, and attempts on it once dead, with
// both peers listening.
TEST_F(PlayerHealthTest, DamageOnlyWhileAliveAndDiedOneFrameAfterDying) {
    Heard onHost, onClient;
    Listen(kHost, clientCreature, onHost);
    Listen(kClient, clientCreature, onClient);
    // 100 less 30 leaves 70, which the client must see after the frames that carry it over.
    In(kHost, [&] { Server(clientCreature)->TakeDamage(30.0f, DamageReason::Fire, Inflicter::None()); });
    Step(2);
    EXPECT_EQ(On(kClient, clientCreature)->Health(), 70.0f);

    // Riding on another network object: death takes the creature off it, where it stands.
    In(kHost, [&] {
        auto* object = Server(clientCreature)->GetNetworkObject();
        object->GetTransform()->SetPosition(engine::Vec3(1.0f, 2.0f, 3.0f));
        // The carrier stands at z -5, so a rider that kept its local offset on removal would end
        // up 5 away from where it stood.
        ASSERT_TRUE(object->TrySetParent(Server(hostCreature)->GetNetworkObject()));
    });
    Step(2);
    // More than the 70 left: health must stop at 0, not go to -180.
    In(kHost, [&] { Server(clientCreature)->TakeDamage(250.0f, DamageReason::Bite, Inflicter::None()); });
    // Leaves frames for the client call to arrive and for Died, which comes a frame after Dying.
    Step(4);
    for (int peer : {kHost, kClient}) {
        In(peer, [&] {
            auto* object = On(peer, clientCreature)->GetNetworkObject();
            EXPECT_EQ(object->ParentNetworkObject(), nullptr) << peer;
        });
    }
    In(kHost, [&] {
        const engine::Vec3 position = Server(clientCreature)->GetTransform()->Position();
        EXPECT_NEAR(glm::distance(position, engine::Vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-4f);
    });
    EXPECT_EQ(Server(clientCreature)->Health(), 0.0f);
    EXPECT_EQ(On(kClient, clientCreature)->Health(), 0.0f);
    // Both peers hear the amounts as dealt, so the second is 250 although 70 was left.
    for (const Heard* heard : {&onHost, &onClient}) {
        EXPECT_EQ(heard->damaged, (std::vector<float>{30.0f, 250.0f}));
        EXPECT_EQ(heard->dyingReasons, std::vector<DamageReason>{DamageReason::Bite});
        EXPECT_EQ(heard->died, 1);
        EXPECT_EQ(heard->diedFrame, heard->dyingFrame + 1);
    }

    // Dead: no damage, no client call, no second death.
    In(kHost, [&] {
        Server(clientCreature)->TakeDamage(5.0f, DamageReason::Fire, Inflicter::None());
        Server(clientCreature)->Kill(DamageReason::Misc, Inflicter::None());
    });
    Step(4);
    EXPECT_EQ(onClient.damaged.size(), 2u);
    EXPECT_EQ(onClient.died, 1);
}

TEST_F(PlayerHealthTest, ImmunityAndCinematicsStopDamage) {
    // Set by the owning client, so the steps below must carry it to the host before the kill is
    // tried.
    In(kClient, [&] { On(kClient, clientCreature)->IsImmune.SetValue(true); });
    Step(2);
    // Kill goes through TakeDamage, so immunity stops it as well and health stays at 100.
    In(kHost, [&] { Server(clientCreature)->Kill(DamageReason::Misc, Inflicter::None()); });
    Step(2);
    EXPECT_EQ(Server(clientCreature)->Health(), 100.0f);

    In(kHost, [&] {
        // The seam belongs to the host's runtime, where the damage is decided. Turning it off
        // again shows that the first hit was stopped by it and nothing else: the same hit then
        // leaves 90.
        engine::Runtime::Current().Get<CinematicsSeam>().playing = true;
        Server(hostCreature)->TakeDamage(10.0f, DamageReason::Misc, Inflicter::None());
        EXPECT_EQ(Server(hostCreature)->Health(), 100.0f);
        engine::Runtime::Current().Get<CinematicsSeam>().playing = false;
        Server(hostCreature)->TakeDamage(10.0f, DamageReason::Misc, Inflicter::None());
        EXPECT_EQ(Server(hostCreature)->Health(), 90.0f);
    });
}

// Each case is a server call made from the client, which owns clientCreature but not hostCreature.
TEST_F(PlayerHealthTest, OwnersCallsAreObeyedAndEveryoneElsesRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::uint64_t* creature;
        std::function<void(CreatureHealth&)> call;  // made by the client
        float healthAfter;
        bool logged;
    };
    // Bringing a value into range is no refusal: -3 becomes 0 without a warning or error. Reasons
    // 14 and -1 lie just outside the valid 0 to 13.
    const std::vector<Case> cases{
        {"owner sets health", &clientCreature, [](CreatureHealth& h) { h.SetHealthServerRpc(40.0f); }, 40.0f,
         false},
        {"owner's health is clamped", &clientCreature, [](CreatureHealth& h) { h.SetHealthServerRpc(-3.0f); },
         0.0f, false},
        {"not a number", &clientCreature, [nan](CreatureHealth& h) { h.SetHealthServerRpc(nan); }, 100.0f,
         true},
        {"infinite", &clientCreature, [inf](CreatureHealth& h) { h.SetHealthServerRpc(inf); }, 100.0f, true},
        {"infinite maximum at spawn", &clientCreature, [inf](CreatureHealth& h) { h.SpawnServerRpc(inf); },
         100.0f, true},
        {"unknown reason", &clientCreature,
         [](CreatureHealth& h) { h.KillServerRpc(static_cast<DamageReason>(14)); }, 100.0f, true},
        {"negative reason", &clientCreature,
         [](CreatureHealth& h) { h.KillServerRpc(static_cast<DamageReason>(-1)); }, 100.0f, true},
        {"non-owner sets health", &hostCreature, [](CreatureHealth& h) { h.SetHealthServerRpc(1.0f); },
         100.0f, true},
        {"non-owner kills", &hostCreature, [](CreatureHealth& h) { h.KillServerRpc(DamageReason::Misc); },
         100.0f, true},
        {"non-owner suicide", &hostCreature, [](CreatureHealth& h) { h.SuicideServerRpc(); }, 100.0f, true},
        {"non-owner spawn", &hostCreature, [](CreatureHealth& h) { h.SpawnServerRpc(5.0f); }, 100.0f, true},
    };
    for (const Case& c : cases) {
        // Back to 100 before every case, also after the one that ended at 0, so a refused call
        // shows as an unchanged 100.
        In(kHost, [&] { Server(*c.creature)->SetHealth(100.0f); });
        Step(2);
        // Opened after the reset, so it counts messages from the call under test and not from the
        // preparation.
        engine::LogCapture log;
        In(kClient, [&] { c.call(*On(kClient, *c.creature)); });
        Step(3);
        EXPECT_EQ(Server(*c.creature)->Health(), c.healthAfter) << c.name;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error) > 0, c.logged)
            << c.name;
    }

    Heard heard;
    Listen(kClient, clientCreature, heard);
    // The last cases on this creature were refused, so it still has its 100 health and can die.
    In(kClient, [&] { On(kClient, clientCreature)->SuicideServerRpc(); });
    Step(3);
    EXPECT_TRUE(Server(clientCreature)->IsDead());
    EXPECT_EQ(heard.dyingReasons, std::vector<DamageReason>{DamageReason::Suicide});
}

// Plays the whole circle: the owner asks for its death, the death handling calls respawn, and that
// asks the server to fill health up.
TEST_F(PlayerHealthTest, HealthIsFullAgainWhenTheCreatureIsSpawnedAgain) {
    In(kClient, [&] {
        // Takes the place of a spawner, on the client since it owns the creature and its
        // SpawnServerRpc is accepted.
        engine::Runtime::Current().Get<CreatureSpawnerSeam>().respawn = [](CreatureHealth& health) {
            health.SpawnServerRpc(health.MaxHealth());
        };
    });
    In(kClient, [&] { On(kClient, clientCreature)->KillServerRpc(DamageReason::Drowning); });
    ASSERT_TRUE(session.StepUntil([&] { return Server(clientCreature)->IsDead(); }));
    ASSERT_TRUE(session.StepUntil([&] { return !On(kClient, clientCreature)->IsDead(); }));
    EXPECT_EQ(Server(clientCreature)->MaxHealth(), CreatureHealth::kUnbuiltMaxHealth);
    EXPECT_EQ(Server(clientCreature)->Health(), CreatureHealth::kUnbuiltMaxHealth);
    EXPECT_EQ(On(kClient, clientCreature)->HealthFraction(), 1.0f);

    // The override stays within 1..1000.
    In(kHost, [&] {
        CreatureHealth* health = Server(hostCreature);
        for (auto [given, expected] :
             std::vector<std::pair<float, float>>{{0.2f, 1.0f}, {5000.0f, 1000.0f}, {300.0f, 300.0f}}) {
            // Each call sets health as well as the maximum, downwards too: the last one goes from
            // 1000 to 300.
            health->Spawned(given);
            EXPECT_EQ(health->MaxHealth(), expected);
            EXPECT_EQ(health->Health(), expected);
        }
    });
}

TEST(CreatureHealthTest, MaximumHealthComesFromTheStatisticsOfABuiltCreature) {
    engine::Runtime runtime;
    engine::Runtime::Scope scope(runtime);
    auto* databases = engine::GameObject::Create("databases")->AddComponent<DatabaseManager>();
    databases->databases.emplace(item_databases::kBodyParts, std::make_shared<Database>());
    databases->databases.emplace(item_databases::kPatterns, std::make_shared<Database>());
    engine::GameObject* object =
        engine::Instantiate(MakeCreatureTemplate({.addComponents = AddCreatureHealthComponents}));
    auto* health = object->GetComponent<CreatureHealth>();
    // Before Construct there are no statistics to go by, so the maximum is the fixed one for
    // unbuilt creatures.
    EXPECT_EQ(health->MaxHealth(), CreatureHealth::kUnbuiltMaxHealth);
    auto* constructor = object->GetComponent<CreatureConstructor>();
    CreatureData spine;
    spine.bones.emplace_back(engine::Vec3(0, 0.5f, 0), engine::QuatIdentity(), 0.0f);
    spine.bones.emplace_back(engine::Vec3(0, 0.5f, 0.2f), engine::QuatIdentity(), 0.0f);
    constructor->Construct(spine);
    // The parts add to a base of 100 up to a cap: 250 gives 350, while 1500 would give 1600 and is
    // held at 1000.
    for (auto [parts, expected] :
         std::vector<std::pair<int, float>>{{0, 100.0f}, {250, 350.0f}, {1500, 1000.0f}}) {
        // Written straight into the statistics; the maximum must follow without building the
        // creature again.
        constructor->Statistics().healthBodyParts = parts;
        EXPECT_EQ(health->MaxHealth(), expected) << parts;
    }
    // Off the network the object decides for itself: 250 of 100 leaves 0 and kills.
    int dying = 0;
    health->Dying.AddListener([&](DamageReason, const Inflicter&) { ++dying; });
    // The maximum is 1000 by now but the current health is still 100; had it risen along, 750
    // would be left.
    health->TakeDamage(250.0f, DamageReason::Misc, Inflicter::None());
    EXPECT_EQ(health->Health(), 0.0f);
    EXPECT_EQ(dying, 1);
}

// A host and its clients share a process: the popup lands in the creature's own runtime, not in
// the one that happens to be current when the damage is dealt.
TEST(CreatureHealthTest, ThePopupLandsInTheCreaturesOwnRuntime) {
    engine::Runtime owner({.name = "owner"});
    engine::Runtime other({.name = "other"});
    engine::Runtime::Scope otherScope(other);
    // Created in owner while other is the current runtime, so the two differ when the damage is
    // dealt.
    engine::GameObject* object =
        engine::Instantiate(MakeCreatureTemplate({.addComponents = AddCreatureHealthComponents}), owner);
    auto* health = object->GetComponent<CreatureHealth>();
    // The template adds no components, so the DamagePopup found below must have been added by the
    // damage handling.
    health->damagePopupOtherPrefab =
        std::make_shared<engine::Prefab>(engine::Prefab{"Popup", [](engine::GameObject&) {}});
    // Counted before the damage, so that an object created in the wrong runtime shows as a
    // difference.
    const std::size_t othersObjects = other.ObjectCount();
    health->TakeDamage(10.0f, DamageReason::Misc, Inflicter::None());
    engine::GameObject* popup = nullptr;
    for (engine::GameObject* root : object->GetScene()->GetRootGameObjects()) {
        if (root->Name() == "Popup(Clone)") popup = root;
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetComponent<DamagePopup>()->Text(), "10");
    EXPECT_EQ(other.ObjectCount(), othersObjects) << "nothing lands in the current runtime";
}

// The client owns the creature, so it must show the popup for oneself and play the sound, while
// the host shows the popup for others in silence. Both flash.
TEST_F(PlayerHealthTest, DamageShowsAPopupEverywhereFlashesAndSoundsOnTheOwner) {
    auto flashMaterial = std::make_shared<engine::Material>("Flash");
    auto ownMaterial = std::make_shared<engine::Material>("Own");
    auto popup = [](const char* name) {
        return std::make_shared<engine::Prefab>(engine::Prefab{name, [](engine::GameObject&) {}});
    };
    for (int peer : {kHost, kClient}) {
        In(peer, [&] {
            CreatureHealth* health = On(peer, clientCreature);
            health->damageMaterial = flashMaterial;
            // Half a second is 30 frames at the 60 per second that Step uses, so the flash still
            // runs after 2 frames and is over after 42.
            health->damageTime = 0.5f;
            health->takeDamageSounds = {std::make_shared<engine::AudioClip>("ouch", 1.0f)};
            health->damagePopupSelfPrefab = popup("Self");
            health->damagePopupOtherPrefab = popup("Other");
            // Added after the spawn; Flash looks for renderers when it starts, so this one is
            // found.
            auto* renderer = health->GetGameObject()->AddComponent<engine::MeshRenderer>();
            renderer->SetSharedMaterials({ownMaterial});
        });
    }
    // 24.6 is rounded, not cut: the popup reads 25.
    In(kHost, [&] { Server(clientCreature)->TakeDamage(24.6f, DamageReason::Fire, Inflicter::None()); });
    Step(2);
    for (int peer : {kHost, kClient}) {
        In(peer, [&] {
            CreatureHealth* health = On(peer, clientCreature);
            const auto* popupObject = testing::FindRoot(peer == kClient ? "Self(Clone)" : "Other(Clone)");
            ASSERT_NE(popupObject, nullptr) << peer;
            EXPECT_EQ(popupObject->GetComponent<DamagePopup>()->Text(), "25");
            EXPECT_EQ(testing::FindRoot(peer == kClient ? "Other(Clone)" : "Self(Clone)"), nullptr);
            EXPECT_EQ(health->GetGameObject()->GetComponent<engine::MeshRenderer>()->SharedMaterial(),
                      flashMaterial);
            const auto* source = health->GetGameObject()->GetComponent<engine::AudioSource>();
            EXPECT_EQ(source != nullptr && source->IsPlaying(), peer == kClient) << peer;
        });
    }
    Step(40);
    for (int peer : {kHost, kClient}) {
        In(peer, [&] {
            EXPECT_EQ(On(peer, clientCreature)
                          ->GetGameObject()
                          ->GetComponent<engine::MeshRenderer>()
                          ->SharedMaterial(),
                      ownMaterial);
        });
    }
    // 82 frames in all are about 1.37 seconds, past the popup's default lifetime of 1 second; the
    // 42 frames before this, 0.7 seconds, would not have been enough.
    Step(40);
    In(kClient, [&] { EXPECT_EQ(testing::FindRoot("Self(Clone)"), nullptr); });
}

}  // namespace
}  // namespace vexmold

namespace vexmold {
namespace {

TEST(DamageFlashTest, OneFlashAtATimeAndMaterialsComeBackWhenDisabledMidway) {
    engine::Runtime runtime;
    engine::Runtime::Scope scope(runtime);
    auto* creature = engine::GameObject::Create("Creature");
    auto* flash = creature->AddComponent<DamageFlash>();
    auto own = std::make_shared<engine::Material>("Own");
    auto red = std::make_shared<engine::Material>("Red");
    auto blue = std::make_shared<engine::Material>("Blue");
    // The renderer sits on a child object and gets two slots, so the search below the creature and
    // the count of materials are both tested.
    auto* renderer =
        engine::GameObject::Create("Part", creature->GetTransform())->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterials({own, own});
    runtime.Step(1);

    flash->Flash(red, 1.0f);
    // Were it accepted, red would be saved as the part's own material and stay on it after the
    // flash.
    flash->Flash(blue, 1.0f);  // ignored while the first runs
    EXPECT_EQ(renderer->SharedMaterials(), (std::vector<std::shared_ptr<engine::Material>>{red, red}));
    // Disabling restores at once through OnDisable, so no step is needed before the checks, and
    // the flash's one second has not run out.
    flash->SetEnabled(false);
    EXPECT_EQ(renderer->SharedMaterials(), (std::vector<std::shared_ptr<engine::Material>>{own, own}));
    EXPECT_FALSE(flash->IsFlashing());
}

}  // namespace
}  // namespace vexmold
