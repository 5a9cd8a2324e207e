/*
 * Runs the manager against real files in temporary folders and checks both the bindings in memory
 * and what was stored. A test first writes a record, or leaves the folder empty, then Start
 * creates the component and ticks the runtime once, which loads, mends and hands out. Stored and
 * StoredText read the file back independently of the manager, so a mend that stayed in memory
 * would be noticed.
 */
#include "profile/keybindings/keybindings_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "core/save/save_utility.h"
#include "engine/json/json_archive.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/testing/temporary_folder.h"
#include "profile/keybindings/keybind_registry.h"

namespace vexmold {
namespace {

using engine::KeyCode;

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// read.
void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Records in plain JSON (an empty default passphrase), so the tests can write old files by hand.
class KeybindingsManagerTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the runtime already exists, but no manager has
    // started yet.
    KeybindingsManagerTest() { Write(content / "secret_keys.json", R"({"defaultPassphrase":"","keys":[]})"); }

    // A component starts on a tick, not when it is added; without the tick the manager would not
    // have loaded anything.
    KeybindingsManager* Start() {
        auto* manager = engine::GameObject::Create("keybindings")->AddComponent<KeybindingsManager>();
        runtime.Tick(0.0f);
        return manager;
    }
    // Dereferences the load result, so the file must exist and hold a readable record.
    Keybindings Stored() const { return *SaveUtility::LoadRecord<Keybindings>(file, ""); }
    std::string StoredText() const {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Both folders are declared before the runtime because its initialiser takes their paths.
    engine::TemporaryFolder data;
    engine::TemporaryFolder content;
    engine::Runtime runtime{{.name = "game", .dataDir = data.Path(), .contentDir = content.Path()}};
    engine::Runtime::Scope scope{runtime};
    std::filesystem::path file = data / KeybindingsManager::kFileName;
};

TEST_F(KeybindingsManagerTest, JsonKeepsEveryNameAndTheNumericCodes) {
    Keybindings record;
    record.export_ = Keybind(KeyCode::X, KeyCode::LeftAlt);
    const std::string text = engine::ToJson(record);
    // A search with rfind from position 0 can match only at the start, so this also proves that
    // walkForwards comes first.
    EXPECT_EQ(text.rfind(R"({"walkForwards":{"key":119,"modifierKey":0},)", 0), 0u);
    EXPECT_NE(text.find(R"("photoMode":{"key":112,"modifierKey":306})"), std::string::npos);
    // The field is export_ because export is a C++ keyword, yet the stored name has no underscore.
    // The closing double brace shows that it is the last binding.
    EXPECT_NE(text.find(R"("export":{"key":120,"modifierKey":308}})"), std::string::npos);
    EXPECT_EQ(engine::FromJson<Keybindings>(text)->Export(), record.Export());
}

TEST_F(KeybindingsManagerTest, FirstStartWritesTheDefaults) {
    auto* manager = Start();
    EXPECT_FALSE(manager->data.AnyNone());
    // The defaults need no mending, so the save in the manager's own Start does not run; this file
    // comes from the base class's Start.
    EXPECT_EQ(Stored().Jump(), Keybind(KeyCode::Space));
}

TEST_F(KeybindingsManagerTest, ARecordWithAnUnsetBindingIsRevertedAndSaved) {
    Keybindings stored;
    stored.jump = Keybind(KeyCode::J);
    stored.talk = Keybind::None();
    SaveUtility::SaveRecord(file, stored, "");

    auto* manager = Start();
    // The player's J is lost too: one unset binding, here talk, reverts the whole record.
    EXPECT_EQ(manager->data.Jump(), Keybind(KeyCode::Space));
    EXPECT_EQ(manager->data.Talk(), Keybind(KeyCode::T));
    EXPECT_EQ(Stored().Jump(), Keybind(KeyCode::Space));
    EXPECT_FALSE(Stored().AnyNone());
}

TEST_F(KeybindingsManagerTest, AnOlderRecordKeepsItsBindingsAndGetsTheNewOnes) {
    Keybindings stored;
    stored.jump = Keybind(KeyCode::J);
    // A file from before charge and stomp existed: their keys are absent.
    std::string text = engine::ToJson(stored);
    // Each pattern starts with the comma before the name, so what remains is valid JSON. If a
    // default changed, find would miss and erase would throw.
    for (const char* name :
         {R"(,"charge":{"key":102,"modifierKey":0})", R"(,"stomp":{"key":102,"modifierKey":0})"}) {
        text.erase(text.find(name), std::string(name).size());
    }
    Write(file, text);
    auto* manager = Start();
    EXPECT_EQ(manager->data.Jump(), Keybind(KeyCode::J));
    EXPECT_EQ(manager->data.Charge(), Keybind(KeyCode::F));
    EXPECT_EQ(manager->data.Stomp(), Keybind(KeyCode::F));
    EXPECT_EQ(StoredText(), text);  // nothing to mend in the file: not saved again

    // The same bindings stored as unset are mended and saved.
    manager->data.charge = Keybind::None();
    manager->Save();
    // The first manager has to go before a second one loads the file that now holds an unset
    // charge.
    engine::DestroyImmediate(manager->GetGameObject());
    auto* again = Start();
    EXPECT_EQ(again->data.Charge(), Keybind(KeyCode::F));
    EXPECT_EQ(again->data.Jump(), Keybind(KeyCode::J));
    EXPECT_EQ(Stored().Charge(), Keybind(KeyCode::F));
}

TEST_F(KeybindingsManagerTest, HandsTheKeysOutAtStart) {
    Keybindings stored;
    stored.bite = Keybind(KeyCode::G);
    SaveUtility::SaveRecord(file, stored, "");
    std::vector<Keybind> received;
    runtime.Get<KeybindRegistry>().Join("bite", [&](const Keybind& k) { received.push_back(k); });
    Start();
    // Exactly one entry: joining before the start delivers nothing, and the start hands the key
    // out once.
    EXPECT_EQ(received, std::vector<Keybind>{Keybind(KeyCode::G)});
    EXPECT_EQ(runtime.Get<KeybindRegistry>().Current("whistle"), Keybind(KeyCode::Y));
}

}  // namespace
}  // namespace vexmold
