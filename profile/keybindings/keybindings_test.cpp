/*
 * Checks the key-binding types without a runtime or files: the text and equality of a single
 * binding, the table of names and defaults, the mending rules, and delivery through the registry.
 * The records are built in memory and passed straight to the repair functions, so a failure here
 * points to those rules and not to loading or saving.
 */
#include "profile/keybindings/keybindings.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "profile/keybindings/keybind_registry.h"
#include "profile/keybindings/keybindings_repair.h"

namespace vexmold {
namespace {

using engine::KeyCode;

TEST(KeybindTest, TextAndEquality) {
    EXPECT_EQ(Keybind(KeyCode::P).ToString(), "P");
    EXPECT_EQ(Keybind(KeyCode::P, KeyCode::LeftControl).ToString(), "LeftControl + P");
    EXPECT_EQ(Keybind::None(), Keybind(KeyCode::None, KeyCode::None));
    // The modifier takes part in equality, so P and LeftControl + P are different bindings.
    EXPECT_NE(Keybind(KeyCode::P), Keybind(KeyCode::P, KeyCode::LeftControl));
}

TEST(KeybindingsTest, DefaultsInDeclarationOrder) {
    const auto& bindings = Keybindings::Bindings();
    EXPECT_EQ(bindings.front().name, "walkForwards");
    // These positions pin the declaration order around the middle of the table; a binding inserted
    // before bite moves them.
    EXPECT_EQ(bindings[21].name, "toggleUI");
    EXPECT_EQ(bindings[22].name, "bite");
    EXPECT_EQ(bindings.back().name, "export");
    // A set drops duplicates, so two bindings sharing a name would make its size fall short of
    // kCount.
    std::set<std::string_view> names;
    for (const auto& b : bindings) names.insert(b.name);
    EXPECT_EQ(names.size(), Keybindings::kCount);

    const Keybindings defaults;
    EXPECT_FALSE(defaults.AnyNone());
    EXPECT_EQ(defaults.WalkForwards(), Keybind(KeyCode::W));
    EXPECT_EQ(defaults.Sprint(), Keybind(KeyCode::LeftShift));
    EXPECT_EQ(defaults.PhotoMode(), Keybind(KeyCode::P, KeyCode::LeftControl));
    EXPECT_EQ(defaults.Dismount(), Keybind(KeyCode::Space, KeyCode::LeftControl));
    EXPECT_EQ(defaults.Redo(), Keybind(KeyCode::V, KeyCode::LeftControl));
    EXPECT_EQ(defaults.Export(), Keybind(KeyCode::E, KeyCode::LeftControl));
    EXPECT_EQ(defaults.Whistle(), Keybind(KeyCode::Y));
}

TEST(KeybindingsRepairTest, AnyUnsetBindingRevertsTheWholeRecord) {
    Keybindings record;
    record.jump = Keybind(KeyCode::J);
    // Both the key and the modifier are changed, so the check below shows that a revert replaces
    // the modifier as well.
    record.bite = Keybind(KeyCode::Return, KeyCode::LeftAlt);
    record.talk = Keybind::None();
    EXPECT_TRUE(RepairKeybindings(record));
    EXPECT_EQ(record.Jump(), Keybind(KeyCode::Space));
    EXPECT_EQ(record.Bite(), Keybind(KeyCode::F));
    EXPECT_FALSE(record.AnyNone());

    Keybindings modifierOnly;  // a key with no modifier is set; a modifier with no key is not
    // Only the key decides whether a binding is set. Here the modifier alone is present, so the
    // record counts as unset and emote returns to B.
    modifierOnly.emote = Keybind(KeyCode::None, KeyCode::LeftShift);
    EXPECT_TRUE(RepairKeybindings(modifierOnly));
    EXPECT_EQ(modifierOnly.Emote(), Keybind(KeyCode::B));
}

TEST(KeybindingsRepairTest, BindingsAddedLaterGetTheirDefaultsAndKeepTheRest) {
    Keybindings record;
    record.jump = Keybind(KeyCode::J);
    record.charge = Keybind::None();
    record.stomp = Keybind::None();
    EXPECT_TRUE(RepairKeybindings(record));
    // Jump stays J because charge and stomp are filled before the record is searched for unset
    // bindings, which then finds none.
    EXPECT_EQ(record.Jump(), Keybind(KeyCode::J));
    EXPECT_EQ(record.Charge(), Keybind(KeyCode::F));
    EXPECT_EQ(record.Stomp(), Keybind(KeyCode::F));

    EXPECT_FALSE(RepairKeybindings(record));  // nothing left to mend: no save
}

TEST(KeybindRegistryTest, ConsumersGetTheirKeyWhenTheyJoinAndOnEveryHandOut) {
    KeybindRegistry registry;
    std::vector<Keybind> early;
    std::vector<Keybind> late;
    auto earlyMember = registry.Join("bite", [&](const Keybind& k) { early.push_back(k); });
    // Nothing has been handed out yet, so joining makes no call and there is no current key.
    EXPECT_TRUE(early.empty());
    EXPECT_EQ(registry.Current("bite"), std::nullopt);

    Keybindings record;
    record.bite = Keybind(KeyCode::G);
    HandOutKeybindings(record, registry);
    EXPECT_EQ(early, std::vector<Keybind>{Keybind(KeyCode::G)});
    EXPECT_EQ(registry.Current("photoMode"), Keybind(KeyCode::P, KeyCode::LeftControl));
    // Current answers only for names that were handed out, and talk is not in
    // kHandedOutKeybindings although the record has it.
    EXPECT_EQ(registry.Current("talk"), std::nullopt);  // not handed out

    // A late member is called during Join with the last key handed out. The returned handle is
    // ignored here, and the membership still lasts, as the later H shows.
    registry.Join("bite", [&](const Keybind& k) { late.push_back(k); });
    EXPECT_EQ(late, std::vector<Keybind>{Keybind(KeyCode::G)});

    registry.Leave(earlyMember);
    registry.HandOut("bite", Keybind(KeyCode::H));
    // Still one entry: after Leave the new key H does not reach the early member.
    EXPECT_EQ(early.size(), 1u);
    EXPECT_EQ(late.back(), Keybind(KeyCode::H));
    // An unknown name is refused when joining, so a misspelt one fails at once and does not wait
    // for a key that will not come.
    EXPECT_THROW(registry.Join("fly", [](const Keybind&) {}), std::invalid_argument);
}

}  // namespace
}  // namespace vexmold
