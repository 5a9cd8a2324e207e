// The settings screen: one row of our own widgets per preference (a choice list, a switch or a
// slider), the quality presets, and Save when it closes. A row's change goes through the
// manager's setter at once; a preset refreshes the rows it changed and restarts the frame-rate
// tiers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "profile/settings/settings_manager.h"
#include "profile/settings/tiered_framerate.h"
#include "ui/menu/menu.h"

namespace vexmold {

class SettingsMenu : public Menu {
public:
    static constexpr float kRowHeight = 36.0f;
    static constexpr const char* kPresetRow = "preset";

    // Builds the rows under the menu's rectangle; `tiers` may be null.
    void Setup(SettingsManager& manager, TieredFramerate* tiers);
    // Shows the record's values without raising any change.
    void Refresh();

    // The row's widget by its name (the record's field name, or kPresetRow); null when absent.
    engine::Dropdown* Choice(const std::string& row) const;
    engine::Toggle* Switch(const std::string& row) const;
    engine::Slider* Amount(const std::string& row) const;
    std::size_t RowCount() const { return rows_.size(); }

protected:
    void Awake() override;

private:
    struct Row {
        std::string name;
        engine::Ref<engine::Dropdown> choice;
        engine::Ref<engine::Toggle> toggle;
        engine::Ref<engine::Slider> slider;
        std::function<float()> read;
    };

    void AddChoice(const std::string& name, std::vector<std::string> options, std::function<int()> read,
                   std::function<void(int)> write);
    void AddSwitch(const std::string& name, std::function<bool()> read, std::function<void(bool)> write);
    void AddAmount(const std::string& name, float min, float max, std::function<float()> read,
                   std::function<void(float)> write);
    engine::RectTransform* NewRow(const std::string& name);
    const Row* Find(const std::string& name) const;

    engine::Ref<SettingsManager> manager_;
    engine::Ref<TieredFramerate> tiers_;
    std::vector<Row> rows_;
    int preset_ = 0;  // the last preset chosen on this screen
};

}  // namespace vexmold
