// The vexmold executable: one runtime, the start scene, the frame loop; a window when a display
// is there, headless otherwise.
#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/start_scene.h"
#include "core/utility/camera_utility.h"
#include "engine/render/camera.h"
#include "engine/render/png_image.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/render/sdl_window.h"
#include "engine/runtime/runtime.h"
#include "engine/services/embedded_services.h"
#include "engine/services/embedded_services_client.h"
#include "engine/time/frame_loop.h"

namespace {

std::atomic<bool> stopRequested{false};

void OnSignal(int) { stopRequested.store(true); }

constexpr double kFramesPerSecond = 60.0;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Draws what the main camera sees onto the screen and writes it as a PNG.
bool WriteScreenshot(engine::Runtime& runtime, const std::filesystem::path& path) {
    engine::Camera* camera = vexmold::CameraUtility::FindMainCamera(runtime);
    if (!camera) {
        std::fprintf(stderr, "vexmold: no main camera for the screenshot\n");
        return false;
    }
    engine::RenderSystem& render = engine::RenderSystem::Of(runtime);
    camera->Render();
    const std::vector<std::uint8_t> pixels = render.ReadScreen();
    engine::GraphicsContext* context = render.Context();
    if (pixels.empty() || !context) {
        std::fprintf(stderr, "vexmold: nothing could be drawn for the screenshot\n");
        return false;
    }
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    std::string error;
    if (!engine::WritePng(pixels, context->Width(), context->Height(), path, &error)) {
        std::fprintf(stderr, "vexmold: screenshot not written to %s: %s\n", path.string().c_str(),
                     error.c_str());
        return false;
    }
    std::printf("vexmold: screenshot of %dx%d written to %s\n", context->Width(), context->Height(),
                path.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Vexmold: build a creature, then play with it."};
    std::optional<std::int64_t> frames;
    std::string dataDir;
    std::string contentDir;
    std::string screenshot;
    bool headless = false;
    cli.add_option("--frames", frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", dataDir, "Folder for saves, preferences and downloads");
    cli.add_option("--content-dir", contentDir, "Folder of the built-in content");
    cli.add_flag("--headless", headless, "Open no window, even when a display is there");
    cli.add_option("--screenshot", screenshot,
                   "After the last frame, write what the main camera sees to this PNG file");
    CLI11_PARSE(cli, argc, argv);
    if (!screenshot.empty() && !frames) frames = 1;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::RuntimeOptions options;
    options.name = "game";
    options.dataDir = dataDir;
    options.contentDir = contentDir.empty() ? std::filesystem::path(argv[0]).parent_path() / "data"
                                            : std::filesystem::path(contentDir);
    // The in-process stand-ins of the online services; declared first so they outlive the runtime.
    engine::EmbeddedServices services;
    engine::Runtime runtime(options);
    services.Connect(runtime, {.drivesClock = true});
    engine::Screen::Of(runtime).SetSize(kWidth, kHeight);

    engine::SdlWindow* window = nullptr;
    if (!headless && HasDisplay()) {
        if (auto made = engine::SdlWindow::Create("Vexmold", kWidth, kHeight)) {
            window = made.get();
            engine::RenderSystem::Of(runtime).UseContext(std::move(made));
            runtime.AddFrameHook(engine::FramePhase::EarlyUpdate,
                                 [&runtime, window] { window->PollEvents(runtime); });
            // The window's events queue up as input and are taken after the poll, in the same frame.
            auto windowInput = std::make_shared<engine::ScriptedInput>();
            window->keyChanged.AddListener([windowInput](engine::KeyCode key, bool pressed) {
                pressed ? windowInput->KeyDown(key) : windowInput->KeyUp(key);
            });
            window->textEntered.AddListener([windowInput](const std::string& text) { windowInput->Type(text); });
            window->pointerMoved.AddListener([windowInput](engine::Vec2 position) { windowInput->MoveTo(position); });
            window->pointerButton.AddListener([windowInput](int button, bool pressed) {
                const auto which = static_cast<engine::PointerButton>(button);
                pressed ? windowInput->Press(which) : windowInput->Release(which);
            });
            window->wheelScrolled.AddListener([windowInput](engine::Vec2 delta) { windowInput->Scroll(delta); });
            engine::Input::Of(runtime).SetSource(windowInput);
            engine::RenderSystem::Of(runtime).DrawEveryFrame();
        }
    }
    std::printf("vexmold: %s\n", window ? "window open" : "headless");

    vexmold::RegisterStartScene(runtime.Scenes());
    runtime.Scenes().LoadScene(vexmold::kStartSceneName);

    engine::FrameLoop loop(runtime, kFramesPerSecond);
    const std::int64_t ran = loop.Run(frames, stopRequested);
    std::printf("vexmold: ran %lld frames of scene '%s'\n", static_cast<long long>(ran),
                vexmold::kStartSceneName);
    if (!screenshot.empty() && !WriteScreenshot(runtime, screenshot)) return 1;
    return 0;
}
