// The settings record: a load, apply and save cycle through the manager, and a quality preset
// applied to a scene of 64 cameras (each with its own post-processing profile) and 64 lights.
#include <benchmark/benchmark.h>

#include <fstream>

#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/testing/temporary_folder.h"
#include "profile/settings/settings_manager.h"

namespace {

// The manager is given the address of a member and the scope refers to the runtime, so a Scene
// must stay where it was built.
struct Scene {
    explicit Scene(int count) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the manager is created.
        std::ofstream(content / "secret_keys.json") << R"({"defaultPassphrase":"","keys":[]})";
        manager = engine::GameObject::Create("settings")->AddComponent<vexmold::SettingsManager>();
        manager->creatureQualitySettings = &quality;
        manager->masterAudioMixer = std::make_shared<engine::AudioMixer>();
        for (int i = 0; i < count; ++i) {
            auto* camera = engine::GameObject::Create("camera");
            camera->AddComponent<engine::Camera>();
            auto* layer = camera->AddComponent<engine::PostProcessLayer>();
            layer->profile = std::make_shared<engine::PostProcessProfile>(engine::PostProcessProfile{
                "p", engine::AmbientOcclusionEffect{}, engine::ScreenSpaceReflectionsEffect{}, engine::BloomEffect{},
                engine::ToggleEffect{}, engine::ToggleEffect{}, engine::ToggleEffect{}});
            manager->cameras.emplace_back(camera);
            // The camera's layer and the manager share one profile object, so a change made
            // through either is seen by both.
            manager->profiles.push_back(layer->profile);
            engine::GameObject::Create("light")->AddComponent<engine::Light>();
        }
        // Runs one frame with no time passing, so its cost falls before the timed loops.
        runtime.Tick(0.0f);
    }

    // Both folders come before the runtime, whose options read their paths. Destruction runs in
    // reverse, so the runtime is gone before its folders are.
    engine::TemporaryFolder data;
    engine::TemporaryFolder content;
    engine::Runtime runtime{{.name = "bench", .dataDir = data.Path(), .contentDir = content.Path()}};
    engine::Runtime::Scope scope{runtime};
    vexmold::CreatureQuality quality;
    vexmold::SettingsManager* manager = nullptr;
};

void BM_SettingsLoadApplySave(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    Scene scene(1);
    for (auto _ : state) {
        // From the second iteration on, this follows the Save of the round before.
        scene.manager->Load();
        scene.manager->ApplyAll();
        scene.manager->Save();
    }
}
BENCHMARK(BM_SettingsLoadApplySave);

void BM_SettingsPresetOn64CamerasAndLights(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    Scene scene(64);
    // Alternates Low and VeryHigh, so each call moves away from the preset applied just before
    // instead of repeating it.
    bool high = false;
    for (auto _ : state) {
        scene.manager->ApplyPreset(high ? vexmold::PresetType::VeryHigh : vexmold::PresetType::Low);
        high = !high;
    }
}
BENCHMARK(BM_SettingsPresetOn64CamerasAndLights);

}  // namespace
