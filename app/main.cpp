// The vexmold executable: one runtime, the start scene, the frame loop.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/start_scene.h"
#include "engine/runtime/runtime.h"
#include "engine/services/embedded_services_client.h"
#include "engine/services/embedded_services.h"
#include "engine/time/frame_loop.h"

namespace {

std::atomic<bool> stopRequested{false};

void OnSignal(int) { stopRequested.store(true); }

constexpr double kFramesPerSecond = 60.0;

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Vexmold: build a creature, then play with it."};
    std::optional<std::int64_t> frames;
    std::string dataDir;
    std::string contentDir;
    cli.add_option("--frames", frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", dataDir, "Folder for saves, preferences and downloads");
    cli.add_option("--content-dir", contentDir, "Folder of the built-in content");
    CLI11_PARSE(cli, argc, argv);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::RuntimeOptions options;
    options.name = "game";
    options.dataDir = dataDir;
    options.contentDir = contentDir.empty()
                             ? std::filesystem::path(argv[0]).parent_path() / "data"
                             : std::filesystem::path(contentDir);
    // The in-process stand-ins of the online services; declared first so they outlive the runtime.
    engine::EmbeddedServices services;
    engine::Runtime runtime(options);
    services.Connect(runtime, {.drivesClock = true});
    vexmold::RegisterStartScene(runtime.Scenes());
    runtime.Scenes().LoadScene(vexmold::kStartSceneName);

    engine::FrameLoop loop(runtime, kFramesPerSecond);
    const std::int64_t ran = loop.Run(frames, stopRequested);
    std::printf("vexmold: ran %lld frames of scene '%s'\n", static_cast<long long>(ran), vexmold::kStartSceneName);
    return 0;
}
