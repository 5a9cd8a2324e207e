/*
 * Pins down the numbers and rules of the item model: what each body part kind costs, how parts add
 * to and leave a creature's statistics, how diets merge, how derived values are bounded and when
 * an ability may be used. The statistics tests drive parts in add and remove pairs, so removal is
 * held to be the inverse of addition. The ability tests share a fixture that opens an engine
 * runtime, because an ability needs a live owner and looks up the cutscene state there. The
 * remaining tests work on plain values without a runtime.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "creature/model/ability.h"
#include "creature/model/body_part_kinds.h"
#include "creature/model/creature_statistics.h"
#include "creature/model/pattern.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace vexmold {
namespace {

TEST(BodyPartTemplatesTest, GetTemplateByType) {
    BodyPartTemplates templates;
    templates.constructible = std::make_shared<engine::Prefab>(engine::Prefab{"c", {}});
    templates.animatable = std::make_shared<engine::Prefab>(engine::Prefab{"a", {}});
    templates.editable = std::make_shared<engine::Prefab>(engine::Prefab{"e", {}});
    EXPECT_EQ(templates.GetTemplate(TemplateType::Constructible)->name, "c");
    EXPECT_EQ(templates.GetTemplate(TemplateType::Animatable)->name, "a");
    EXPECT_EQ(templates.GetTemplate(TemplateType::Editable)->name, "e");
    // Neither 3 nor -1 matches a template set above, so the lookup answers null instead of falling
    // back to one of them.
    EXPECT_EQ(templates.GetTemplate(static_cast<TemplateType>(3)), nullptr);
    EXPECT_EQ(templates.GetTemplate(static_cast<TemplateType>(-1)), nullptr);
}

TEST(BodyPartTest, KindsCarryTheirCategoryComplexity) {
    struct Case {
        std::shared_ptr<BodyPart> part;
        int baseComplexity;
    };
    // A fresh part's cost depends on its kind alone. The category name is printed on failure,
    // since the loop would otherwise not tell which row broke.
    const Case cases[] = {
        {std::make_shared<Detail>(), 1}, {std::make_shared<Tail>(), 5}, {std::make_shared<Weapon>(), 3},
        {std::make_shared<Wing>(), 5},   {std::make_shared<Foot>(), 3}, {std::make_shared<Hand>(), 3},
        {std::make_shared<Ear>(), 2},    {std::make_shared<Eye>(), 2},  {std::make_shared<Nose>(), 2},
        {std::make_shared<Mouth>(), 5},  {std::make_shared<Arm>(), 7},  {std::make_shared<Leg>(), 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.part->BaseComplexity(), c.baseComplexity) << c.part->CategoryName();

    // A default-built leg shows the values a part has before any asset data is applied. Changing a
    // default alters every leg that relies on it.
    const Leg leg;
    EXPECT_EQ(leg.appeal, 1);
    EXPECT_FLOAT_EQ(leg.minMaxScale.min, 0.25f);
    EXPECT_FLOAT_EQ(leg.minMaxScale.max, 2.5f);
    EXPECT_FLOAT_EQ(leg.pivotOffset, 0.5f);
    EXPECT_TRUE(leg.released);
    EXPECT_FALSE(leg.custom);
    EXPECT_FALSE(leg.canAttachExtremity);
    EXPECT_EQ(leg.transformations, Transformation::None);
}

TEST(BodyPartTest, AddAndRemoveStatistics) {
    Tail tail;
    tail.complexity = 5;
    tail.health = 20;
    tail.weight = 1.5f;
    tail.speed = 0.25f;
    CreatureStatistics statistics;
    statistics.complexity = 2;  // the bones
    // The same part may be attached more than once, and each call counts in full: complexity goes
    // 2 + 5 + 5 = 12 and health 20 + 20 = 40.
    tail.AddTo(statistics);
    tail.AddTo(statistics);
    EXPECT_EQ(statistics.complexity, 12);
    EXPECT_EQ(statistics.healthBodyParts, 40);
    EXPECT_FLOAT_EQ(statistics.weightBodyParts, 3.0f);
    EXPECT_FLOAT_EQ(statistics.speedBodyParts, 0.5f);
    // Two removals undo the two additions, 12 - 5 - 5 = 2, so the share of the bones is left
    // untouched.
    tail.RemoveFrom(statistics);
    tail.RemoveFrom(statistics);
    EXPECT_EQ(statistics.complexity, 2);
    EXPECT_EQ(statistics.healthBodyParts, 0);
    EXPECT_FLOAT_EQ(statistics.weightBodyParts, 0.0f);
}

TEST(BodyPartTest, MouthDietAddedAndRemovedOnce) {
    Mouth carnivore;
    carnivore.diet = Diet::Carnivore;
    Mouth herbivore;
    herbivore.diet = Diet::Herbivore;
    CreatureStatistics statistics;
    statistics.diets = {Diet::Herbivore};
    // The diets list holds one entry per added mouth, so duplicates matter: it records how many
    // mouths still back a diet.
    const auto before = statistics.diets;
    carnivore.AddTo(statistics);
    carnivore.RemoveFrom(statistics);
    EXPECT_EQ(statistics.diets, before);

    // Two adds give herbivore, carnivore, carnivore. One removal takes a single carnivore entry,
    // so the other mouth's diet survives, and the order of the rest is kept.
    carnivore.AddTo(statistics);
    carnivore.AddTo(statistics);
    carnivore.RemoveFrom(statistics);
    EXPECT_EQ(statistics.diets, (std::vector<Diet>{Diet::Herbivore, Diet::Carnivore}));
    herbivore.RemoveFrom(statistics);
    herbivore.RemoveFrom(statistics);  // nothing left to remove: no harm
    EXPECT_EQ(statistics.diets, std::vector<Diet>{Diet::Carnivore});
}

TEST(CreatureStatisticsTest, CombinedDiet) {
    using D = Diet;
    struct Case {
        std::vector<Diet> diets;
        Diet expected;
    };
    // Equal entries keep their diet, while a mix of meat and plants, or an omnivore among them,
    // gives omnivore. An empty list means no mouth at all and yields None, unlike a list that
    // contains None.
    const Case cases[] = {
        {{}, D::None},
        {{D::Carnivore}, D::Carnivore},
        {{D::Herbivore, D::Herbivore}, D::Herbivore},
        {{D::Carnivore, D::Herbivore}, D::Omnivore},
        {{D::Herbivore, D::Carnivore}, D::Omnivore},
        {{D::Carnivore, D::Omnivore}, D::Omnivore},
        {{D::None}, D::Omnivore},  // a mouth with no diet set counts as eating anything
    };
    for (const Case& c : cases) {
        CreatureStatistics statistics;
        statistics.diets = c.diets;
        EXPECT_EQ(statistics.CombinedDiet(), c.expected) << c.diets.size();
    }
}

TEST(CreatureStatisticsTest, DerivedValuesStayInRange) {
    CreatureStatistics s;
    EXPECT_EQ(s.Health(), 100);
    EXPECT_FLOAT_EQ(s.Speed(), 1.0f);
    // The terms add up to more than the maximum, so the result stops at MaxHealth; with -1000 from
    // the parts the sum is negative and stops at 0.
    s.healthBody = 250;
    s.healthBodyParts = 2000;
    EXPECT_EQ(s.Health(), CreatureStatistics::MaxHealth);
    s.healthBodyParts = -1000;
    EXPECT_EQ(s.Health(), 0);
    s.speedBody = -0.5f;
    s.speedBonus = 5.0f;
    EXPECT_FLOAT_EQ(s.Speed(), 3.0f);
    // NaN needs its own handling, because comparisons with it are false and a plain clamp would
    // let it through. Both non-finite inputs end at 1, the speed of fresh statistics.
    s.speedBodyParts = NAN;
    EXPECT_FLOAT_EQ(s.Speed(), 1.0f);
    s.speedBodyParts = -INFINITY;
    EXPECT_FLOAT_EQ(s.Speed(), 1.0f);
    s.weightBody = 10;
    s.weightBodyParts = -20;
    EXPECT_FLOAT_EQ(s.Weight(), 0.0f);

    s.complexity = 9;
    s.diets = {Diet::Carnivore};
    // Reset clears what the parts contributed, diets and complexity included, so that parts can be
    // added again from zero. The body's own health and weight are kept.
    s.Reset();
    EXPECT_EQ(s.complexity, 0);
    EXPECT_TRUE(s.diets.empty());
    EXPECT_EQ(s.healthBodyParts, 0);
    EXPECT_FLOAT_EQ(s.speedBodyParts, 0.0f);
    EXPECT_FLOAT_EQ(s.weightBody, 10.0f);  // the body's terms stay
    EXPECT_EQ(s.healthBody, 250);
}

// Counts the hook calls, so a test can tell a use that was refused from one that ran its effect.
class CountingAbility final : public Ability {
public:
    int prepared = 0;
    int performed = 0;
    int setups = 0;

protected:
    void OnSetup() override { ++setups; }
    void OnPrepare() override { ++prepared; }
    void OnPerform() override { ++performed; }
};

class Owner final : public engine::Behaviour {};

class AbilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner = engine::GameObject::Create("creature")->AddComponent<Owner>();
        ability.cooldown = 1.0f;
        ability.Setup(owner);
    }
    // The order of these members matters: the scope refers to the runtime, so it is built after it
    // and destroyed before it. Both exist by the time SetUp creates the owner.
    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
    Owner* owner = nullptr;
    CountingAbility ability;
};

TEST_F(AbilityTest, CooldownTicksDownAndBlocksUse) {
    EXPECT_EQ(ability.setups, 1);
    EXPECT_TRUE(ability.TryPerform());
    EXPECT_EQ(ability.performed, 1);
    EXPECT_FLOAT_EQ(ability.CooldownTimeLeft(), 1.0f);
    EXPECT_FALSE(ability.TryPerform());
    EXPECT_FALSE(ability.TryPrepare());

    // 1.0 - 0.99 leaves about 0.01, and even that remainder blocks use.
    ability.Tick(0.99f);
    EXPECT_NEAR(ability.CooldownTimeLeft(), 0.01f, 1e-6f);
    EXPECT_FALSE(ability.TryPerform());
    // The tick that crosses zero keeps its overshoot, 0.01 - 0.02 = -0.01. The following tick
    // settles on exactly 0 instead of counting further down.
    ability.Tick(0.02f);
    EXPECT_NEAR(ability.CooldownTimeLeft(), -0.01f, 1e-6f);
    ability.Tick(0.02f);
    EXPECT_EQ(ability.CooldownTimeLeft(), 0.0f);
    EXPECT_TRUE(ability.TryPerform());
    EXPECT_EQ(ability.performed, 2);
}

TEST_F(AbilityTest, TwoStepUseNeedsPreparation) {
    ability.prepare = true;
    ability.cooldown = 0.5f;
    // With prepare set, performing is refused until a preparation has succeeded, and performing
    // then uses that preparation up.
    EXPECT_FALSE(ability.TryPerform());
    EXPECT_TRUE(ability.TryPrepare());
    EXPECT_TRUE(ability.IsPrepared());
    EXPECT_TRUE(ability.TryPerform());
    EXPECT_FALSE(ability.IsPrepared());
    EXPECT_EQ(ability.prepared, 1);
    EXPECT_EQ(ability.performed, 1);

    // The use above started a 0.5 cooldown. Resetting clears it, so preparing works at once, and a
    // second reset drops the pending preparation.
    ability.ResetState();
    EXPECT_EQ(ability.CooldownTimeLeft(), 0.0f);
    EXPECT_TRUE(ability.TryPrepare());
    ability.ResetState();
    EXPECT_FALSE(ability.IsPrepared());
}

TEST_F(AbilityTest, NothingWhileACutsceneOrTheOwnerIsOff) {
    runtime.Get<CinematicPlayback>().playing = true;
    EXPECT_FALSE(ability.TryPrepare());
    EXPECT_FALSE(ability.TryPerform());
    runtime.Get<CinematicPlayback>().playing = false;
    owner->SetEnabled(false);
    EXPECT_FALSE(ability.TryPerform());
    owner->SetEnabled(true);
    // A destroyed owner must count as absent, just as a disabled one blocks use. The zero count
    // confirms that no refused attempt reached the hook.
    engine::DestroyImmediate(owner);
    EXPECT_FALSE(ability.CanPerform());
    EXPECT_EQ(ability.performed, 0);

    // Without Setup there is no owner, and the attempt is refused rather than failing on a null
    // pointer.
    CountingAbility unset;
    EXPECT_FALSE(unset.TryPerform());
}

TEST(AbilitySortTest, ByPriorityAscending) {
    std::vector<std::shared_ptr<Ability>> abilities;
    for (int p : {3, -1, 2}) {
        abilities.push_back(std::make_shared<Ability>());
        abilities.back()->priority = p;
    }
    // The comparison looks through the pointers; comparing the shared pointers themselves would
    // order by address. Priorities 3, -1, 2 become -1, 2, 3.
    std::stable_sort(abilities.begin(), abilities.end(),
                     [](const auto& a, const auto& b) { return *a < *b; });
    EXPECT_EQ(abilities[0]->priority, -1);
    EXPECT_EQ(abilities[2]->priority, 3);
    EXPECT_TRUE(abilities[0]->IsPassive());
}

TEST(PatternTest, IconIsMadeOnceFromTheWholeTexture) {
    Pattern pattern("stripes");
    // Asking before a texture is set gives null, and that answer is not remembered: the call after
    // the assignment makes the icon.
    EXPECT_EQ(pattern.Icon(), nullptr);
    pattern.texture = std::make_shared<engine::Texture2D>(64, 32);
    const auto icon = pattern.Icon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->TextureRect(), (engine::Sprite::Rect{0, 0, 64, 32}));
    EXPECT_EQ(icon->Pivot(), engine::Vec2(0.5f, 0.5f));
    // Comparing pointers shows that the first sprite is kept and handed out again.
    EXPECT_EQ(pattern.Icon(), icon);
}

}  // namespace
}  // namespace vexmold
