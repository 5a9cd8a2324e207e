// The vexmold executable: one runtime, the start scene, the frame loop; a window when a display
// is there, headless otherwise.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/start_scene.h"
#include "core/utility/camera_utility.h"
#include "engine/input/input.h"
#include "engine/input/input_event_queue.h"
#include "engine/net/network_manager.h"
#include "engine/net/relay_transport.h"
#include "engine/net/udp_transport.h"
#include "engine/render/camera.h"
#include "engine/render/png_image.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sdl_window.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "engine/services/embedded_services.h"
#include "engine/services/embedded_services_client.h"
#include "engine/services/file_relay_service.h"
#include "engine/storage/data_folder.h"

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

// How this process takes part in a network session, from the command line.
struct SessionOptions {
    std::optional<int> hostPort;
    std::string bindAddress = "127.0.0.1";
    std::string join;
    bool relayHost = false;
    std::string relayJoin;
    std::string relayFolder;
    int maxPlayers = 4;

    bool Wanted() const { return hostPort || !join.empty() || relayHost || !relayJoin.empty(); }
};

std::filesystem::path RelayFolder(const SessionOptions& session, engine::Runtime& runtime) {
    return session.relayFolder.empty()
               ? engine::FileRelayService::DefaultFolder(engine::DataFolder(runtime).Path())
               : std::filesystem::path(session.relayFolder);
}

// Starts the network manager as host or client over UDP, directly or through the relay folder.
bool StartSession(const SessionOptions& session, engine::Runtime& runtime) {
    engine::NetworkManager& manager = runtime.Get<engine::NetworkManager>();
    manager.clientConnected.AddListener([&manager](std::uint64_t id) {
        if (manager.IsServer()) {
            if (id != engine::NetworkManager::ServerClientId)
                std::printf("vexmold: client %llu joined\n", static_cast<unsigned long long>(id));
        } else {
            std::printf("vexmold: joined the host as client %llu\n", static_cast<unsigned long long>(id));
        }
        std::fflush(stdout);
    });
    manager.clientDisconnected.AddListener([&manager](std::uint64_t id) {
        if (manager.IsServer()) {
            std::printf("vexmold: client %llu left\n", static_cast<unsigned long long>(id));
        } else {
            std::printf("vexmold: the session with the host ended\n");
        }
        std::fflush(stdout);
    });
    // The host counts as one player; the others take the connections.
    const int connections = std::max(1, session.maxPlayers - 1);
    try {
        if (session.hostPort) {
            manager.SetTransport(std::make_unique<engine::UdpTransport>(
                engine::UdpTransportOptions{
                    .endpoint = {session.bindAddress, static_cast<std::uint16_t>(*session.hostPort)},
                    .maxConnections = connections},
                &runtime));
            if (!manager.StartHost()) return false;
            if (auto* link = dynamic_cast<engine::UdpTransport*>(manager.Transport()))
                std::printf("vexmold: hosting on %s:%u\n", session.bindAddress.c_str(), link->Port());
        } else if (!session.join.empty()) {
            const auto endpoint = engine::UdpEndpoint::Parse(session.join);
            if (!endpoint) {
                std::fprintf(stderr, "vexmold: --join wants HOST:PORT, not '%s'\n", session.join.c_str());
                return false;
            }
            manager.SetTransport(std::make_unique<engine::UdpTransport>(
                engine::UdpTransportOptions{.endpoint = *endpoint}, &runtime));
            if (!manager.StartClient()) return false;
            std::printf("vexmold: joining %s\n", endpoint->ToString().c_str());
        } else {
            engine::FileRelayService relay(engine::FileRelayOptions{.folder = RelayFolder(session, runtime)});
            auto transport = std::make_unique<engine::RelayTransport>(&runtime);
            if (session.relayHost) {
                const engine::RelayAllocation allocation = relay.CreateAllocationAsync(connections).Result();
                const std::string code = relay.GetJoinCodeAsync(allocation.allocationId).Result();
                if (!transport->SetHostRelayData(allocation)) return false;
                manager.SetTransport(std::move(transport));
                if (!manager.StartHost()) return false;
                std::printf("vexmold: hosting on %s, join code %s\n", allocation.endpoint.c_str(),
                            code.c_str());
            } else {
                const engine::RelayJoinAllocation joined =
                    relay.JoinAllocationAsync(session.relayJoin).Result();
                if (!transport->SetClientRelayData(joined)) return false;
                manager.SetTransport(std::move(transport));
                if (!manager.StartClient()) return false;
                std::printf("vexmold: joining %s through code %s\n", joined.endpoint.c_str(),
                            session.relayJoin.c_str());
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vexmold: the relay refused: %s\n", error.what());
        return false;
    }
    std::fflush(stdout);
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
    SessionOptions session;
    auto* host =
        cli.add_option("--host", session.hostPort, "Host a session over UDP on this port (0: any free port)")
            ->check(CLI::Range(0, 65535));
    cli.add_option("--bind", session.bindAddress, "The IPv4 address a host listens on")
        ->capture_default_str();
    auto* join = cli.add_option("--join", session.join, "Join a session over UDP at HOST:PORT");
    auto* relayHost =
        cli.add_flag("--relay-host", session.relayHost, "Host a session and print its relay join code");
    auto* relayJoin =
        cli.add_option("--relay-join", session.relayJoin, "Join a session by its relay join code");
    cli.add_option(
        "--relay-folder", session.relayFolder,
        "Folder of the relay registry that the processes share (default: 'relay' in the data folder)");
    cli.add_option("--max-players", session.maxPlayers, "Players a hosted session admits, the host included")
        ->check(CLI::Range(2, 101))
        ->capture_default_str();
    host->excludes(join)->excludes(relayHost)->excludes(relayJoin);
    join->excludes(relayHost)->excludes(relayJoin);
    relayHost->excludes(relayJoin);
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
            auto windowInput = std::make_shared<engine::InputEventQueue>();
            window->keyChanged.AddListener([windowInput](engine::KeyCode key, bool pressed) {
                pressed ? windowInput->KeyDown(key) : windowInput->KeyUp(key);
            });
            window->textEntered.AddListener(
                [windowInput](const std::string& text) { windowInput->Type(text); });
            window->pointerMoved.AddListener(
                [windowInput](engine::Vec2 position) { windowInput->MoveTo(position); });
            window->pointerButton.AddListener([windowInput](int button, bool pressed) {
                const auto which = static_cast<engine::PointerButton>(button);
                pressed ? windowInput->Press(which) : windowInput->Release(which);
            });
            window->wheelScrolled.AddListener(
                [windowInput](engine::Vec2 delta) { windowInput->Scroll(delta); });
            engine::Input::Of(runtime).SetSource(windowInput);
            engine::RenderSystem::Of(runtime).DrawEveryFrame();
        }
    }
    std::printf("vexmold: %s\n", window ? "window open" : "headless");

    vexmold::RegisterStartScene(runtime.Scenes());
    runtime.Scenes().LoadScene(vexmold::kStartSceneName);

    if (session.Wanted() && !StartSession(session, runtime)) return 1;

    engine::FrameLoop loop(runtime, kFramesPerSecond);
    const std::int64_t ran = loop.Run(frames, stopRequested);
    std::printf("vexmold: ran %lld frames of scene '%s'\n", static_cast<long long>(ran),
                vexmold::kStartSceneName);
    if (!screenshot.empty() && !WriteScreenshot(runtime, screenshot)) return 1;
    return 0;
}
