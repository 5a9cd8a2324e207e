/*
 * Drives the settings screen through its widgets and checks three places: the manager's record in
 * memory, the widgets themselves and the file on disk. Each test gets a fresh runtime with
 * temporary folders, and a menu that is already set up and open. Comparing memory with the file is
 * what shows when saving happens.
 */
#include "profile/menus/settings_menu.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/save/save_utility.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/testing/temporary_folder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_objects.h"

namespace vexmold {
namespace {

class SettingsMenuTest : public ::testing::Test {
protected:
    SettingsMenuTest() {
        // Written first, so the file is in place before any component is created or ticked.
        std::ofstream(content / "secret_keys.json") << R"({"defaultPassphrase":"","keys":[]})";
        manager = engine::GameObject::Create("settings")->AddComponent<SettingsManager>();
        tiers = engine::GameObject::Create("tiers")->AddComponent<TieredFramerate>();
        // A tick of zero length goes by before the menu reads the manager's record, without
        // advancing time.
        runtime.Tick(0.0f);
        engine::Canvas* canvas = engine::CreateOverlayCanvas("canvas");
        menu = engine::CreateUiObject("settings menu", canvas->GetTransform())->GetGameObject()->AddComponent<SettingsMenu>();
        menu->Setup(*manager, tiers);
        menu->Open(true);
    }
    // Reads the file rather than the manager's memory. The result is dereferenced unchecked, so
    // the file must already exist.
    Settings Stored() const { return *SaveUtility::LoadRecord<Settings>(data / SettingsManager::kFileName, ""); }

    // Declaration order matters: the runtime takes the folders' paths, and since members are
    // destroyed in reverse, the folders outlast it.
    engine::TemporaryFolder data;
    engine::TemporaryFolder content;
    engine::Runtime runtime{{.name = "game", .dataDir = data.Path(), .contentDir = content.Path()}};
    engine::Runtime::Scope scope{runtime};
    SettingsManager* manager = nullptr;
    TieredFramerate* tiers = nullptr;
    SettingsMenu* menu = nullptr;
};

TEST_F(SettingsMenuTest, RowsShowTheRecordAndChangesGoThroughTheSetters) {
    // Setup adds 52 rows: 11 choices, 29 switches and 12 sliders. The bound lets a few go before
    // this fails.
    EXPECT_GT(menu->RowCount(), 45u);
    EXPECT_EQ(menu->Choice("antialiasing")->Value(), static_cast<int>(AntialiasingType::FXAA));
    EXPECT_TRUE(menu->Switch("bloom")->IsOn());
    EXPECT_FLOAT_EQ(menu->Amount("musicVolume")->Value(), 0.5f);

    menu->Switch("bloom")->SetIsOn(false);
    menu->Amount("masterVolume")->SetValue(0.5f);
    menu->Amount("musicVolume")->SetValue(0.5f);
    EXPECT_FALSE(manager->data.bloom);
    EXPECT_FLOAT_EQ(manager->ToDecibels(manager->data.musicVolume), -14.75f);
    // Nothing is saved while the screen is open.
    EXPECT_FLOAT_EQ(Stored().musicVolume, 0.5f);
    // Memory holds 0.5 by now, so the 1.0 in the file shows that the change was not written.
    EXPECT_FLOAT_EQ(Stored().masterVolume, 1.0f);
}

TEST_F(SettingsMenuTest, APresetRefreshesItsRowsAndRestartsTheTiers) {
    for (int i = 0; i < 20; ++i) tiers->Step(1.0f);
    // Makes sure the tiers have left their starting state; otherwise the zeros expected at the end
    // would prove nothing about the restart.
    ASSERT_GT(tiers->TierIndex() + tiers->Warnings(), 0);
    menu->Choice(SettingsMenu::kPresetRow)->SetValue(static_cast<int>(PresetType::Medium));
    EXPECT_EQ(manager->data.antialiasing, AntialiasingType::MediumSMAA);
    EXPECT_EQ(menu->Choice("antialiasing")->Value(), static_cast<int>(AntialiasingType::MediumSMAA));
    EXPECT_EQ(menu->Choice("ambientOcclusion")->Value(), static_cast<int>(AmbientOcclusionType::SAO));
    // The row keeps the choice through the refresh that the choice itself set off.
    EXPECT_EQ(menu->Choice(SettingsMenu::kPresetRow)->Value(), static_cast<int>(PresetType::Medium));
    EXPECT_EQ(tiers->TierIndex(), 0);
    EXPECT_EQ(tiers->Warnings(), 0);
}

TEST_F(SettingsMenuTest, ClosingSavesTheRecord) {
    menu->Amount("musicVolume")->SetValue(0.2f);
    menu->Switch("worldChat")->SetIsOn(false);
    // Closing raises the event whose listener saves, so the file can be read straight afterwards.
    menu->Close(true);
    const Settings stored = Stored();
    EXPECT_FLOAT_EQ(stored.musicVolume, 0.2f);
    EXPECT_FALSE(stored.worldChat);
}

}  // namespace
}  // namespace vexmold
