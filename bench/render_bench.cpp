// Frames per second of the start scene's ground and light with 16 (and 64) creatures and an
// interface over them (a half-transparent panel, a title and a label per creature), drawn off
// screen at 1280 x 720: drawing alone (waited for), and drawing with the frame read back as a
// screenshot; each with and without the interface.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/utility/camera_utility.h"
#include "creature/model/creature_constructor.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/temporary_folder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_objects.h"
#include "engine/view/screen.h"
#include "world/start_scene.h"

namespace {

// The built-in content, as `make bench` runs it: from the repository root.
constexpr const char* kContentDir = "data";
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The creatures stand in a square grid (4 x 4 for 16, 8 x 8 for 64) that the camera sees whole;
// their labels fill rows of eight on the panel.
void DrawCreatures(benchmark::State& state, int count, const char* title) {
    engine::Log::SetConsoleEnabled(false);
    const bool readBack = state.range(0) != 0;
    const bool withInterface = state.range(1) != 0;
    const int side = count > 16 ? 8 : 4;
    const float reach = static_cast<float>(side) / 4.0f;
    engine::TemporaryFolder data;  // the scene keeps a player's profile
    engine::Runtime runtime({.name = "bench", .dataDir = data.Path(), .contentDir = kContentDir});
    engine::Runtime::Scope scope(runtime);
    engine::Screen::Of(runtime).SetSize(kWidth, kHeight);
    vexmold::RegisterStartScene(runtime.Scenes());
    runtime.Scenes().LoadScene(vexmold::kStartSceneName);
    engine::Camera* camera = vexmold::CameraUtility::FindMainCamera(runtime);
    camera->GetTransform()->SetPosition({0.0f, 4.0f * reach, -9.0f * reach});
    camera->GetTransform()->LookAt({0.0f, 0.3f, reach});
    const auto catalogue = vexmold::ItemCatalogue::LoadFile(std::filesystem::path(kContentDir) /
                                                            vexmold::ItemCatalogue::kFileName);
    // The start scene's creature and the others in the grid.
    for (int i = 1; i < count; ++i) {
        engine::GameObject* creature =
            vexmold::BuildStartCreature(runtime, vexmold::StartSceneLook::Creature(), catalogue)
                ->GetGameObject();
        const float x = static_cast<float>(i % side) * 1.6f - 0.8f * static_cast<float>(side - 1);
        creature->GetTransform()->SetPosition({x, 0.0f, static_cast<float>(i / side) * 1.6f});
        creature->GetTransform()->SetRotation(
            engine::Euler(0.0f, 180.0f + 20.0f * static_cast<float>(i), 0.0f));
    }
    const int labelRows = (count + 7) / 8;
    engine::Canvas* canvas = engine::CreateOverlayCanvas("Interface");
    engine::RectTransform* panel = engine::CreateUiObject("Panel", canvas->GetTransform());
    panel->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    panel->SetPivot({0.5f, 1.0f});
    panel->SetSizeDelta({-40.0f, 80.0f + 40.0f * static_cast<float>(labelRows)});
    panel->SetAnchoredPosition({0.0f, -20.0f});
    panel->GetGameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.8f);
    panel->GetGameObject()->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.2f, 0.7f});
    auto* heading = engine::CreateStretchedUiObject("Title", panel->GetTransform())
                        ->GetGameObject()
                        ->AddComponent<engine::Text>();
    heading->SetText(title);
    heading->SetFontSize(36);
    heading->SetAlignment(engine::TextAnchor::UpperCenter);
    for (int i = 0; i < count; ++i) {
        engine::RectTransform* label = engine::CreateUiObject("Label", panel->GetTransform());
        label->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        label->SetSizeDelta({140.0f, 30.0f});
        label->SetAnchoredPosition(
            {90.0f + 150.0f * static_cast<float>(i % 8), 25.0f + 40.0f * static_cast<float>(i / 8)});
        auto* text = label->GetGameObject()->AddComponent<engine::Text>();
        text->SetText("Creature " + std::to_string(i + 1));
        text->SetFontSize(18);
        text->SetAlignment(engine::TextAnchor::MiddleCenter);
    }
    canvas->GetGameObject()->SetActive(withInterface);
    engine::RenderSystem& render = engine::RenderSystem::Of(runtime);
    render.RenderFrame();
    if (!render.HasContext() || render.ReadScreen().empty()) {
        state.SkipWithError("no off-screen context");
        return;
    }
    for (auto _ : state) {
        runtime.Tick(1.0f / 60.0f);
        render.RenderFrame();
        if (readBack) {
            benchmark::DoNotOptimize(render.ReadScreen());
        } else {
            render.Finish();
        }
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SixteenCreatures(benchmark::State& state) {
    DrawCreatures(state, 16, "Sixteen creatures <color=#FFCC00>on the ground</color>");
}
BENCHMARK(BM_SixteenCreatures)
    ->ArgNames({"readBack", "interface"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SixtyFourCreatures(benchmark::State& state) {
    DrawCreatures(state, 64, "Sixty-four creatures <color=#FFCC00>on the ground</color>");
}
BENCHMARK(BM_SixtyFourCreatures)
    ->ArgNames({"readBack", "interface"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
