// Hunger on the virtual clock: depleting, starving, healing after the cooldown, eating, and the
// worlds where it does not run.
#include "creature/runtime/health/creature_hunger.h"

#include <cmath>
#include <limits>

#include "creature/runtime/health/food.h"
#include "creature/runtime/health/health_test_support.h"
#include "creature/runtime/seams/world_mode_seam.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"

namespace vexmold {
namespace {

class TestFood : public engine::NetworkBehaviour, public IFood {
public:
    MinMax hungerRange{0.25f, 0.25f};
    MinMax healRange{20.0f, 20.0f};
    std::vector<engine::AudioClipPtr> sounds{std::make_shared<engine::AudioClip>("crunch", 1.0f)};
    MinMax HungerRange() const override { return hungerRange; }
    MinMax HealRange() const override { return healRange; }
    const std::vector<engine::AudioClipPtr>& EatSounds() const override { return sounds; }
};

// The creature under test belongs to the client, while Hunger() and Health() return its components
// on the host, where hunger runs. Changes are made inside In(), on the peer named there.
class CreatureHungerTest : public testing::HealthSession {
protected:
    static constexpr float kFrame = 0.05f;

    CreatureHungerTest() {
        // Set in the constructor, which GoogleTest runs before SetUp, so the session built by the
        // base class already sees the world mode and the food prefab.
        worldMode = Mode::Adventure;
        extraPrefabs.push_back(engine::Prefab{"Food", [](engine::GameObject& root) {
                                                  root.AddComponent<engine::NetworkObject>();
                                                  root.AddComponent<TestFood>();
                                              }});
    }
    void SetUp() override {
        HealthSession::SetUp();
        // Fixes maximum and current health at 100, the figure the expectations below count from.
        In(kHost, [&] { Health()->Spawned(100.0f); });
    }
    CreatureHunger* Hunger() { return On<CreatureHunger>(kHost, clientCreature); }
    CreatureHealth* Health() { return On(kHost, clientCreature); }
    // Rounded, because the division need not be exact in single precision and a plain cast could
    // lose a frame. 3.5 seconds are 70 frames.
    void Seconds(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame)), kFrame); }
};

TEST_F(CreatureHungerTest, FullnessDrainsToExactlyEmptyAndThenStarves) {
    std::vector<float> seen;
    std::vector<DamageReason> reasons;
    In(kHost, [&] {
        EXPECT_TRUE(Hunger()->IsRunning());
        Hunger()->hunger.OnValueChanged.AddListener(
            [&](const float&, const float& now) { seen.push_back(now); });
        Health()->DamageTaken.AddListener(
            [&](float, DamageReason reason, const Inflicter&) { reasons.push_back(reason); });
        // 0.3 a second passes a little above 0 and then below it in single precision.
        Hunger()->hungerDepletionRate = 0.3f;
        // Starting again refills fullness and restarts the routines, so the new rate applies from
        // a full creature.
        Hunger()->StartHunger();
    });
    // Fullness goes 0.7, 0.4, 0.1 and then 0 instead of -0.2, at about 0, 1, 2 and 3 seconds. The
    // first hit is due near second 4, so at 3.5 there is none yet. Two more seconds bring two hits
    // of 5, and 100 becomes 90.
    Seconds(3.5f);
    EXPECT_EQ(Hunger()->Hunger(), 0.0f);
    EXPECT_TRUE(reasons.empty());
    Seconds(2.0f);  // a starvation hit every second once empty
    EXPECT_EQ(reasons, (std::vector<DamageReason>{DamageReason::Hunger, DamageReason::Hunger}));
    EXPECT_EQ(Health()->Health(), 90.0f);
    for (float value : seen) EXPECT_GE(value, 0.0f);
    // The client's copy arrives over the network, so the test steps until it shows the value.
    ASSERT_TRUE(
        session.StepUntil([&] { return On<CreatureHunger>(kClient, clientCreature)->Hunger() == 0.0f; }));

    // Starved to death: the routines end.
    Seconds(20.0f);
    // 90 health at 5 a second lasts 18 hits, which fits in the 20 seconds.
    EXPECT_TRUE(Health()->IsDead());
    EXPECT_FALSE(Hunger()->IsRunning());
}

TEST_F(CreatureHungerTest, HealsWhileNearlyFullButNotSoonAfterDamage) {
    In(kHost, [&] {
        // Without draining, fullness stays at 1 and healing depends on the cooldown and on missing
        // health alone.
        Hunger()->hungerDepletionRate = 0.0f;
        Hunger()->StartHunger();
        Health()->SetHealth(50.0f);
    });
    Seconds(2.0f);
    const float healed = Health()->Health();
    // Two seconds hold one or two healing ticks of 10, depending on which side of the last frame
    // the second one falls.
    EXPECT_GE(healed, 60.0f);
    EXPECT_LE(healed, 70.0f);

    In(kHost, [&] { Health()->TakeDamage(5.0f, DamageReason::Fire, Inflicter::None()); });
    EXPECT_FLOAT_EQ(Hunger()->HealCooldown(), 10.0f);
    // After 9 of the 10 cooldown seconds health must not have moved. The next 3 seconds pass the
    // end of the cooldown and leave room for at least one tick.
    Seconds(9.0f);
    EXPECT_EQ(Health()->Health(), healed - 5.0f);
    Seconds(3.0f);
    EXPECT_GT(Health()->Health(), healed - 5.0f);

    // Not above the threshold: no healing.
    In(kHost, [&] {
        // Equal to the threshold, not above it. The cooldown has run out by now, so the threshold
        // is what holds healing back.
        Hunger()->SetHunger(0.9f);
        Health()->SetHealth(50.0f);
    });
    Seconds(3.0f);
    EXPECT_EQ(Health()->Health(), 50.0f);
}

TEST_F(CreatureHungerTest, EatingFillsUpAndHealsOnlyWhenAlreadyFull) {
    const std::uint64_t food = In(kHost, [&] {
        auto* object = engine::Instantiate(*Peer(kHost)->Config().prefabs.Find("Food"))
                           ->GetComponent<engine::NetworkObject>();
        object->Spawn();
        return object->NetworkObjectId();
    });
    // Gives the food time to appear on the client, which looks it up by its network id below.
    Step(3);
    In(kHost, [&] {
        Hunger()->hungerDepletionRate = 0.0f;
        Hunger()->hungerHealThreshold = 2.0f;  // no healing from fullness here
        Hunger()->SetHunger(1.0f);
        Health()->SetHealth(50.0f);
    });
    auto eat = [&] {
        In(kClient, [&] {
            // The meal is looked up among the client's own objects, and the request carries a
            // reference that the host resolves to its copy.
            auto* meal = Peer(kClient)->FindSpawnedObject(food)->GetGameObject()->GetComponent<TestFood>();
            On<CreatureHunger>(kClient, clientCreature)
                ->TryEatServerRpc(engine::NetworkBehaviourReference(meal));
        });
        Step(3);
    };
    eat();  // full: heals 20, fullness stays at 1
    EXPECT_EQ(Health()->Health(), 70.0f);
    EXPECT_EQ(Hunger()->Hunger(), 1.0f);
    In(kClient, [&] {
        const auto* source =
            On(kClient, clientCreature)->GetGameObject()->GetComponent<engine::AudioSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->IsPlaying());
    });

    In(kHost, [&] { Hunger()->SetHunger(0.5f); });
    eat();  // not full: no healing
    EXPECT_EQ(Health()->Health(), 70.0f);
    EXPECT_EQ(Hunger()->Hunger(), 0.75f);
    // The first of these meals goes from 0.75 to 1 without healing. The second finds the creature
    // full, and 1.25 is cut to 1.
    eat();
    eat();  // clamped at full
    EXPECT_EQ(Hunger()->Hunger(), 1.0f);

    // The owner's own requests: values are clamped, what is not finite is refused.
    struct Case {
        float asked;
        float expected;
    };
    // Each case starts from 1, so a refused request leaves 1 behind. Negative infinity expects 1
    // and not 0, which tells a refusal from a clamp.
    for (const Case& c : std::vector<Case>{{0.4f, 0.4f},
                                           {-2.0f, 0.0f},
                                           {7.0f, 1.0f},
                                           {std::numeric_limits<float>::quiet_NaN(), 1.0f},
                                           {-std::numeric_limits<float>::infinity(), 1.0f}}) {
        In(kHost, [&] { Hunger()->SetHunger(1.0f); });
        In(kClient, [&] { On<CreatureHunger>(kClient, clientCreature)->SetHungerServerRpc(c.asked); });
        Step(3);
        EXPECT_EQ(Hunger()->Hunger(), c.expected) << c.asked;
    }
}

// The Timed case is multiplayer and still runs, so multiplayer alone does not stop hunger.
TEST_F(CreatureHungerTest, RunsOnlyInAdventureAndTimedWorldsAndRestartsOnRespawn) {
    struct Case {
        Mode mode;
        bool multiplayer;
        bool runs;
    };
    for (const Case& c : std::vector<Case>{{Mode::Adventure, false, true},
                                           {Mode::Timed, true, true},
                                           {Mode::Creative, false, false},
                                           {Mode::Minigames, true, false}}) {
        In(kHost, [&] {
            auto& world = engine::Runtime::Current().Get<WorldModeSeam>();
            world.mode = c.mode;
            world.isMultiplayer = c.multiplayer;
        });
        // The creature is spawned after the mode is set, because OnNetworkSpawn reads the mode at
        // that moment to decide whether to start.
        const std::uint64_t creature =
            SpawnCreature(Peer(kClient)->LocalClientId(), engine::Vec3(3.0f), false);
        Step(2);
        EXPECT_EQ(On<CreatureHunger>(kHost, creature)->IsRunning(), c.runs) << static_cast<int>(c.mode);
    }

    // The loop ends in Minigames, and a revival checks the mode as well, so without this line
    // hunger would not restart.
    In(kHost, [&] { engine::Runtime::Current().Get<WorldModeSeam>().mode = Mode::Adventure; });
    In(kHost, [&] {
        // Low fullness before death makes the last check meaningful: a value above 0.99 can only
        // come from the refill at the restart.
        Hunger()->SetHunger(0.2f);
        Health()->Kill(DamageReason::Misc, Inflicter::None());
    });
    Step(2);
    EXPECT_FALSE(Hunger()->IsRunning());
    // Raises health from 0, which the HealthChanged listener takes as a return to life.
    In(kHost, [&] { Health()->Spawned(100.0f); });
    Step(2);
    EXPECT_TRUE(Hunger()->IsRunning());
    // Not compared with 1, because Deplete may already have taken one step, to about 0.9992.
    EXPECT_GT(Hunger()->Hunger(), 0.99f);
}

}  // namespace
}  // namespace vexmold
