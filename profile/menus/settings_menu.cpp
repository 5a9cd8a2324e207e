/*
 * Builds the settings screen as a column of named rows, each joining one widget to a read function
 * on the settings record and a write function on the manager. A user's change travels from the
 * widget's event through the write function to a manager setter. Refresh carries values the other
 * way, and does so silently, so showing a value never writes it back. The row functions point
 * straight into the manager and its record, so the manager must outlive any use of the rows. Setup
 * has to run before the lookups by name can find anything.
 */
#include "profile/menus/settings_menu.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_objects.h"

namespace vexmold {

namespace {

// Adapts a setter that takes an enum to the plain index a dropdown reports. The cast has no range
// check, so the option labels passed to AddChoice must stand in the order of the enum's values,
// counted from zero. E is spelled out at each call because it can't be deduced from a lambda.
template <class E>
std::function<void(int)> Store(std::function<void(E)> setter) {
    return [setter = std::move(setter)](int value) { setter(static_cast<E>(value)); };
}

}  // namespace

void SettingsMenu::Awake() {
    Menu::Awake();
    // Saved once, when the player leaves the screen.
    OnClose.AddListener([this] {
        // The manager is looked up when the screen closes, not when the listener is added, so one
        // given to Setup after Awake is still the one saved. With no manager, closing saves
        // nothing.
        if (SettingsManager* manager = manager_.Get()) {
            try {
                manager->Save();
            } catch (const std::exception& failure) {
                // A failed save ends here instead of escaping through the close event. The changed
                // values stay in the manager's record in memory.
                engine::Log::Error("Saving the settings failed: {}", failure.what());
            }
        }
    });
}

// Call this once per menu: rows are appended, so a second call would repeat each name, and Find
// returns just the first match.
void SettingsMenu::Setup(SettingsManager& manager, TieredFramerate* tiers) {
    manager_ = &manager;
    tiers_ = tiers;
    // The lambdas below live on in the widgets and rows after this function returns. Capturing m
    // by value copies the pointer, and capturing s by reference binds to the manager's own record
    // rather than to a local, so both hold for as long as the manager does.
    SettingsManager* m = &manager;
    Settings& s = manager.data;

    // The preset has no field read from the record; the row shows preset_, which starts at 0,
    // "Custom". Positions are cast to PresetType, so "Medium" is sent as 4.
    AddChoice(kPresetRow, {"Custom", "Auto", "Very low", "Low", "Medium", "High", "Very high"}, [this] { return preset_; },
              [this, m](int preset) {
                  // Stored before Refresh, which rereads this row too and would otherwise put the
                  // dropdown back on the previous preset.
                  preset_ = preset;
                  m->ApplyPreset(static_cast<PresetType>(preset));
                  if (TieredFramerate* t = tiers_.Get()) t->Reset();
                  // Comes after ApplyPreset so that the rows pick up the new values. It raises no
                  // change events, so neither the setters nor this listener run again.
                  Refresh();
              });
    // Both lists have five entries and differ in the first label alone: position 0 reads "Very
    // low" in one and "None" in the other.
    const std::vector<std::string> five = {"Very low", "Low", "Medium", "High", "Very high"};
    const std::vector<std::string> offFour = {"None", "Low", "Medium", "High", "Very high"};
    AddChoice("creatureMeshQuality", {"Low", "Medium", "High"}, [&s] { return static_cast<int>(s.creatureMeshQuality); },
              Store<CreatureMeshQualityType>([m](auto v) { m->SetCreatureMeshQuality(v); }));
    AddChoice("shadowQuality", offFour, [&s] { return static_cast<int>(s.shadowQuality); },
              Store<ShadowQualityType>([m](auto v) { m->SetShadowQuality(v); }));
    AddChoice("textureQuality", five, [&s] { return static_cast<int>(s.textureQuality); },
              Store<TextureQualityType>([m](auto v) { m->SetTextureQuality(v); }));
    AddChoice("ambientOcclusion", {"None", "SAO", "MSVO"}, [&s] { return static_cast<int>(s.ambientOcclusion); },
              Store<AmbientOcclusionType>([m](auto v) { m->SetAmbientOcclusion(v); }));
    AddChoice("antialiasing", {"None", "FXAA", "Low SMAA", "Medium SMAA", "High SMAA", "Temporal"},
              [&s] { return static_cast<int>(s.antialiasing); },
              Store<AntialiasingType>([m](auto v) { m->SetAntialiasing(v, true); }));
    AddChoice("screenSpaceReflections", offFour, [&s] { return static_cast<int>(s.screenSpaceReflections); },
              Store<ScreenSpaceReflectionsType>([m](auto v) { m->SetScreenSpaceReflections(v); }));
    AddChoice("foliage", five, [&s] { return static_cast<int>(s.foliage); },
              Store<FoliageType>([m](auto v) { m->SetFoliage(v); }));
    AddChoice("inGameMusic", {"None", "Wistful harp"}, [&s] { return static_cast<int>(s.inGameMusic); },
              Store<InGameMusicType>([m](auto v) { m->SetInGameMusic(v); }));
    AddChoice("joystick", {"Fixed", "Floating"}, [&s] { return static_cast<int>(s.joystick); },
              Store<JoystickType>([m](auto v) { m->SetJoystick(v); }));
    // The record holds the rate itself, not a position, so both directions need a mapping: 60 is
    // shown as position 2, and choosing position 2 stores kRates[2], which is 60. A stored rate
    // outside the list, such as 144, is shown as "Default".
    AddChoice("targetFrameRate", {"Default", "30", "60", "120"},
              [&s] { return s.targetFrameRate == 30 ? 1 : s.targetFrameRate == 60 ? 2 : s.targetFrameRate == 120 ? 3 : 0; },
              [this, m](int choice) {
                  // Must keep one entry per option, in the same order, since the chosen position
                  // indexes it unchecked.
                  static constexpr int kRates[] = {-1, 30, 60, 120};
                  m->SetTargetFrameRate(kRates[choice]);
                  if (TieredFramerate* t = tiers_.Get()) t->Reset();
              });

    // Each entry supplies the row's name, which is both its label and its lookup key, the field to
    // show and the setter to call. A setter fits here only if it takes a single bool.
    const struct {
        const char* name;
        bool Settings::*field;
        void (SettingsManager::*set)(bool);
    } switches[] = {
        {"fullscreen", &Settings::fullscreen, &SettingsManager::SetFullscreen},
        {"vSync", &Settings::vSync, &SettingsManager::SetVSync},
        {"ambientParticles", &Settings::ambientParticles, &SettingsManager::SetAmbientParticles},
        {"reflections", &Settings::reflections, &SettingsManager::SetReflections},
        {"anisotropicFiltering", &Settings::anisotropicFiltering, &SettingsManager::SetAnisotropicFiltering},
        {"bloom", &Settings::bloom, &SettingsManager::SetBloom},
        {"depthOfField", &Settings::depthOfField, &SettingsManager::SetDepthOfField},
        {"motionBlur", &Settings::motionBlur, &SettingsManager::SetMotionBlur},
        {"optimizeCreatures", &Settings::optimizeCreatures, &SettingsManager::SetOptimizeCreatures},
        {"optimizeLighting", &Settings::optimizeLighting, &SettingsManager::SetOptimizeLighting},
        {"optimizeUI", &Settings::optimizeUI, &SettingsManager::SetOptimizeUI},
        {"exportAll", &Settings::exportAll, &SettingsManager::SetExportAll},
        {"vibrations", &Settings::vibrations, &SettingsManager::SetVibrations},
        {"debugMode", &Settings::debugMode, &SettingsManager::SetDebugMode},
        {"previewFeatures", &Settings::previewFeatures, &SettingsManager::SetPreviewFeatures},
        {"analytics", &Settings::analytics, &SettingsManager::SetAnalytics},
        {"networkStats", &Settings::networkStats, &SettingsManager::SetNetworkStats},
        {"tutorial", &Settings::tutorial, &SettingsManager::SetTutorial},
        {"worldChat", &Settings::worldChat, &SettingsManager::SetWorldChat},
        {"censorChat", &Settings::censorChat, &SettingsManager::SetCensorChat},
        {"footsteps", &Settings::footsteps, &SettingsManager::SetFootsteps},
        {"map", &Settings::map, &SettingsManager::SetMap},
        {"flipButton", &Settings::flipButton, &SettingsManager::SetFlipButton},
        {"symmetryButton", &Settings::symmetryButton, &SettingsManager::SetSymmetryButton},
        {"zoomButtons", &Settings::zoomButtons, &SettingsManager::SetZoomButtons},
        {"nudgeTool", &Settings::nudgeTool, &SettingsManager::SetNudgeTool},
    };
    // The member pointers are copied into the lambdas because the table is a local array and is
    // gone once Setup returns.
    for (const auto& row : switches) {
        AddSwitch(row.name, [&s, field = row.field] { return s.*field; },
                  [m, set = row.set](bool on) { (m->*set)(on); });
    }
    // These three setters are passed a second argument, which the table's pointer type can't
    // carry, so they are wired by hand.
    AddSwitch("cameraShake", [&s] { return s.cameraShake; }, [m](bool on) { m->SetCameraShake(on, true); });
    AddSwitch("invertHorizontal", [&s] { return s.invertHorizontal; }, [m](bool on) { m->SetInvertHorizontal(on, true); });
    AddSwitch("invertVertical", [&s] { return s.invertVertical; }, [m](bool on) { m->SetInvertVertical(on, true); });

    // The same scheme for sliders, with the limits of the slider's range added to each entry.
    const struct {
        const char* name;
        float min, max;
        float Settings::*field;
        void (SettingsManager::*set)(float);
    } amounts[] = {
        {"screenScale", 0.25f, 1.0f, &Settings::screenScale, &SettingsManager::SetScreenScale},
        {"creatureRenderDistance", 10.0f, 500.0f, &Settings::creatureRenderDistance, &SettingsManager::SetCreatureRenderDistance},
        {"masterVolume", 0.0f, 1.0f, &Settings::masterVolume, &SettingsManager::SetMasterVolume},
        {"musicVolume", 0.0f, 1.0f, &Settings::musicVolume, &SettingsManager::SetMusicVolume},
        {"soundEffectsVolume", 0.0f, 1.0f, &Settings::soundEffectsVolume, &SettingsManager::SetSoundEffectsVolume},
        {"touchOffset", 0.0f, 200.0f, &Settings::touchOffset, &SettingsManager::SetTouchOffset},
        {"joystickPositionHorizontal", 0.0f, 1.0f, &Settings::joystickPositionHorizontal, &SettingsManager::SetJoystickPositionHorizontal},
        {"joystickPositionVertical", 0.0f, 1.0f, &Settings::joystickPositionVertical, &SettingsManager::SetJoystickPositionVertical},
        {"interfaceScale", 0.5f, 2.0f, &Settings::interfaceScale, &SettingsManager::SetInterfaceScale},
    };
    for (const auto& row : amounts) {
        AddAmount(row.name, row.min, row.max, [&s, field = row.field] { return s.*field; },
                  [m, set = row.set](float value) { (m->*set)(value); });
    }
    AddAmount("sensitivityHorizontal", 0.1f, 5.0f, [&s] { return s.sensitivityHorizontal; },
              [m](float f) { m->SetSensitivityHorizontal(f, true); });
    AddAmount("sensitivityVertical", 0.1f, 5.0f, [&s] { return s.sensitivityVertical; },
              [m](float f) { m->SetSensitivityVertical(f, true); });
    // The record keeps a whole number while sliders work in floats. The cast back drops the
    // fraction, so 2.9 would be stored as 2.
    AddAmount("exportPrecision", 0.0f, 6.0f, [&s] { return static_cast<float>(s.exportPrecision); },
              [m](float f) { m->SetExportPrecision(static_cast<int>(f)); });
    // Restricts the slider to whole steps, so the position shown agrees with the integer stored.
    // The row must already exist, as it is found by name.
    if (auto* precision = Amount("exportPrecision")) precision->SetWholeNumbers(true);
    // Runs last, when each row has its options or range, and replaces the widgets' initial values
    // with those of the record.
    Refresh();
}

// Creates the row's object and label and returns the rectangle of the empty widget area, to which
// the caller adds its own component. The caller must then push to rows_, because the next row's
// position depends on the count.
engine::RectTransform* SettingsMenu::NewRow(const std::string& name) {
    engine::RectTransform* row = engine::CreateUiObject(name, GetTransform());
    row->SetSizeDelta({600.0f, kRowHeight});
    // Rows stack downwards by the number already stored: the first sits at 0, the fourth at -36 *
    // 3 = -108.
    row->SetAnchoredPosition({0.0f, -kRowHeight * static_cast<float>(rows_.size())});
    engine::RectTransform* labelRect = engine::CreateUiObject("label", row->GetGameObject()->GetTransform());
    labelRect->SetSizeDelta({300.0f, kRowHeight});
    labelRect->SetAnchoredPosition({-150.0f, 0.0f});
    auto* label = labelRect->GetGameObject()->AddComponent<engine::Text>();
    label->SetText(name);
    label->SetRaycastTarget(false);
    engine::RectTransform* widget = engine::CreateUiObject("value", row->GetGameObject()->GetTransform());
    // Six units less than the row's height, 30 instead of 36, keeps the widgets of neighbouring
    // rows apart.
    widget->SetSizeDelta({280.0f, kRowHeight - 6.0f});
    widget->SetAnchoredPosition({150.0f, 0.0f});
    return widget;
}

void SettingsMenu::AddChoice(const std::string& name, std::vector<std::string> options, std::function<int()> read,
                             std::function<void(int)> write) {
    engine::RectTransform* rect = NewRow(name);
    auto* dropdown = rect->GetGameObject()->AddComponent<engine::Dropdown>();
    engine::RectTransform* captionRect = engine::CreateStretchedUiObject("caption", rect->GetGameObject()->GetTransform());
    auto* caption = captionRect->GetGameObject()->AddComponent<engine::Text>();
    // The caption is stretched over the dropdown, so it must not take the pointer hits meant for
    // it.
    caption->SetRaycastTarget(false);
    dropdown->SetCaptionText(caption);
    dropdown->AddOptions(options);
    dropdown->onValueChanged.AddListener(std::move(write));
    // Exactly one of the three widget references is filled in per row; Refresh and the typed
    // lookups rely on the others being empty. The position is widened to float so that all rows
    // share one read type, which is exact for such small numbers.
    rows_.push_back({name, dropdown, {}, {}, [read = std::move(read)] { return static_cast<float>(read()); }});
}

void SettingsMenu::AddSwitch(const std::string& name, std::function<bool()> read, std::function<void(bool)> write) {
    auto* toggle = NewRow(name)->GetGameObject()->AddComponent<engine::Toggle>();
    toggle->onValueChanged.AddListener(std::move(write));
    // A switch travels as 1 or 0 and is turned back into a bool in Refresh by comparing with zero.
    rows_.push_back({name, {}, toggle, {}, [read = std::move(read)] { return read() ? 1.0f : 0.0f; }});
}

void SettingsMenu::AddAmount(const std::string& name, float min, float max, std::function<float()> read,
                             std::function<void(float)> write) {
    auto* slider = NewRow(name)->GetGameObject()->AddComponent<engine::Slider>();
    // Set before the listener is attached, so that nothing the new range does to the slider's
    // value can reach the setter.
    slider->SetRange(min, max);
    slider->onValueChanged.AddListener(std::move(write));
    rows_.push_back({name, {}, {}, slider, std::move(read)});
}

// Rereads all rows, not just changed ones, and updates whichever widget the row holds. A widget
// that no longer exists is skipped.
void SettingsMenu::Refresh() {
    for (const Row& row : rows_) {
        const float value = row.read();
        if (auto* choice = row.choice.Get()) choice->SetValueWithoutNotify(static_cast<int>(value));
        if (auto* toggle = row.toggle.Get()) toggle->SetIsOn(value != 0.0f, false);
        if (auto* slider = row.slider.Get()) slider->SetValueWithoutNotify(value);
    }
}

// Searches in order of creation. The pointer leads into rows_, so it must not be kept across the
// adding of another row, which may move the elements.
const SettingsMenu::Row* SettingsMenu::Find(const std::string& name) const {
    for (const Row& row : rows_) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

// Null also when the row exists but holds another kind of widget: Choice("bloom") gives null,
// since that row is a switch.
engine::Dropdown* SettingsMenu::Choice(const std::string& row) const {
    const Row* found = Find(row);
    return found ? found->choice.Get() : nullptr;
}

engine::Toggle* SettingsMenu::Switch(const std::string& row) const {
    const Row* found = Find(row);
    return found ? found->toggle.Get() : nullptr;
}

engine::Slider* SettingsMenu::Amount(const std::string& row) const {
    const Row* found = Find(row);
    return found ? found->slider.Get() : nullptr;
}

}  // namespace vexmold
