// Frames per second of the start scene's ground and light with 16 creatures and an interface over
// them (a half-transparent panel, a title and a label per creature), drawn off screen at
// 1280 x 720: drawing alone (waited for), and drawing with the frame read back as a screenshot;
// each with and without the interface.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/start_scene.h"
#include "core/utility/camera_utility.h"
#include "creature/model/creature_constructor.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_objects.h"
#include "engine/view/screen.h"

namespace {

// The built-in content, as `make bench` runs it: from the repository root.
constexpr const char* kContentDir = "data";
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

void BM_SixteenCreatures(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const bool readBack = state.range(0) != 0;
    const bool withInterface = state.range(1) != 0;
    engine::Runtime runtime({.name = "bench", .contentDir = kContentDir});
    engine::Runtime::Scope scope(runtime);
    engine::Screen::Of(runtime).SetSize(kWidth, kHeight);
    vexmold::RegisterStartScene(runtime.Scenes());
    runtime.Scenes().LoadScene(vexmold::kStartSceneName);
    engine::Camera* camera = vexmold::CameraUtility::FindMainCamera(runtime);
    camera->GetTransform()->SetPosition({0.0f, 4.0f, -9.0f});
    camera->GetTransform()->LookAt({0.0f, 0.3f, 1.0f});
    const auto catalogue = vexmold::ItemCatalogue::LoadFile(std::filesystem::path(kContentDir) /
                                                            vexmold::ItemCatalogue::kFileName);
    // The start scene's creature and 15 more in a 4 x 4 grid.
    for (int i = 1; i < 16; ++i) {
        engine::GameObject* creature =
            vexmold::BuildStartCreature(vexmold::StartSceneLook::Creature(), catalogue)->GetGameObject();
        creature->GetTransform()->SetPosition(
            {static_cast<float>(i % 4) * 1.6f - 2.4f, 0.0f, static_cast<float>(i / 4) * 1.6f});
        creature->GetTransform()->SetRotation(
            engine::Euler(0.0f, 180.0f + 20.0f * static_cast<float>(i), 0.0f));
    }
    engine::Canvas* canvas = engine::CreateOverlayCanvas("Interface");
    engine::RectTransform* panel = engine::CreateUiObject("Panel", canvas->GetTransform());
    panel->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    panel->SetPivot({0.5f, 1.0f});
    panel->SetSizeDelta({-40.0f, 160.0f});
    panel->SetAnchoredPosition({0.0f, -20.0f});
    panel->GetGameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.8f);
    panel->GetGameObject()->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.2f, 0.7f});
    auto* title = engine::CreateStretchedUiObject("Title", panel->GetTransform())
                      ->GetGameObject()
                      ->AddComponent<engine::Text>();
    title->SetText("Sixteen creatures <color=#FFCC00>on the ground</color>");
    title->SetFontSize(36);
    title->SetAlignment(engine::TextAnchor::UpperCenter);
    for (int i = 0; i < 16; ++i) {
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
BENCHMARK(BM_SixteenCreatures)
    ->ArgNames({"readBack", "interface"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
