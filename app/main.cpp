// The vexmold executable: one runtime, the start scene, the frame loop; a window when a display
// is there, headless otherwise.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <variant>

#include "app/command_line_options.h"
#include "app/content_folder.h"
#include "core/utility/camera_utility.h"
#include "creature/model/catalogue/item_catalogue.h"
#include "engine/input/input.h"
#include "engine/input/input_event_queue.h"
#include "engine/net/network_manager.h"
#include "engine/net/relay_transport.h"
#include "engine/net/udp_transport.h"
#include "engine/render/camera.h"
#include "engine/render/png_image.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_window.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "engine/services/embedded_services.h"
#include "engine/services/embedded_services_client.h"
#include "engine/services/file_relay_lease.h"
#include "engine/services/file_relay_service.h"
#include "engine/services/service_error.h"
#include "engine/storage/data_folder.h"
#include "engine/view/screen.h"
#include "world/start_scene.h"

namespace {

// Only a lock-free atomic may be touched from a signal handler.
std::atomic<bool> stopRequested{false};
// Stops the build where the atomic would need a lock: a handler that interrupts the lock's holder
// would wait forever.
static_assert(std::atomic<bool>::is_always_lock_free);
// Set when this client's attempt to join ends before it is in the session.
std::atomic<bool> joinFailed{false};

// The first interrupt asks for a stop after the current frame; a second one, for a stop that does
// not come, ends the process at once, as the signal would by default. Async-signal-safe only.
void OnSignal(int signal) {
    // exchange sets the flag and reads its old value in one step, so a second signal cannot miss
    // the first. FailJoin sets the same flag, so after a failed join even the first interrupt
    // takes this branch.
    if (stopRequested.exchange(true)) {
        // With the default action restored, the raised signal ends the process as a signal death,
        // which a parent can tell from an ordinary exit code.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    constexpr char kNote[] = "vexmold: stopping; interrupt again to end at once\n";
    // write may be called from a handler, printf may not. The length leaves out the terminating
    // null, and a failed write is ignored because nothing useful can follow it here.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kNote, sizeof kNote - 1);
}

constexpr double kFramesPerSecond = 60.0;
// Used for both the logical screen and the window, so layout has the same size with a window and
// without.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A variable that is set but empty counts as no display.
bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Draws what the main camera sees onto the screen and writes it as a PNG.
bool WriteScreenshot(engine::Runtime& runtime, const std::filesystem::path& path) {
    // Runs after the frame loop has ended, so it renders once more itself instead of relying on a
    // frame already drawn. Each failure prints its own reason and returns false, which main turns
    // into exit code 1.
    engine::Camera* camera = vexmold::CameraUtility::FindMainCamera(runtime);
    if (!camera) {
        std::fprintf(stderr, "vexmold: no main camera for the screenshot\n");
        return false;
    }
    engine::RenderSystem& render = engine::RenderSystem::Of(runtime);
    camera->Render();
    const std::vector<std::uint8_t> pixels = render.ReadScreen();
    engine::GraphicsContext* context = render.Context();
    // The context is tested as well as the pixels because its width and height describe the pixel
    // data to WritePng below.
    if (pixels.empty() || !context) {
        std::fprintf(stderr, "vexmold: nothing could be drawn for the screenshot\n");
        return false;
    }
    std::error_code folderError;
    // A bare file name such as "shot.png" has no parent, and asking to create an empty path would
    // be an error. A folder that already exists is not one.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), folderError);
    if (folderError) {
        std::fprintf(stderr, "vexmold: screenshot not written to %s: its folder cannot be made: %s\n",
                     path.string().c_str(), folderError.message().c_str());
        return false;
    }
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

using vexmold::SessionOptions;

// A host and its clients meet only if they arrive at the same folder. The default lies under the
// data folder, so processes with different data folders need the same --relay-folder.
std::filesystem::path RelayFolder(const SessionOptions& session, engine::Runtime& runtime) {
    return session.relayFolder.empty()
               ? engine::FileRelayService::DefaultFolder(engine::DataFolder(runtime).Path())
               : std::filesystem::path(session.relayFolder);
}

// Why a host could not start, from its transport (a socket's reason is the system's).
void PrintHostFailure(engine::NetworkManager& manager, const std::string& endpoint) {
    // A relayed session runs over a UDP link inside the relay transport, so that link is the one
    // to ask. With any other transport, or none, the pointer stays null and the general reason is
    // printed.
    const engine::UdpTransport* link = dynamic_cast<engine::UdpTransport*>(manager.Transport());
    if (auto* relayed = dynamic_cast<engine::RelayTransport*>(manager.Transport())) link = &relayed->Link();
    const std::string reason =
        link && !link->StartError().empty() ? link->StartError() : "the session did not start";
    std::fprintf(stderr, "vexmold: could not host on %s: %s\n", endpoint.c_str(), reason.c_str());
}

// Why the host let this client go before it was in the session, in words for a player.
std::string JoinFailure(engine::NetworkManager& manager) {
    // Goes from the most specific reason to the least: the manager's own text, then the close code
    // of the UDP link, unwrapped from the relay transport if need be, then a general phrase.
    if (!manager.DisconnectReason().empty()) return manager.DisconnectReason();
    engine::NetworkTransport* transport = manager.Transport();
    if (auto* relayed = dynamic_cast<engine::RelayTransport*>(transport)) transport = &relayed->Link();
    if (auto* link = dynamic_cast<engine::UdpTransport*>(transport))
        return std::string(engine::DescribeCloseCode(link->LastCloseCode()));
    return "the connection closed";
}

// Why the relay gave no place for a join code, in words for a player.
std::string RelayJoinFailure(const std::exception& error) {
    // Only two refusals get wording of their own; other exceptions fall through to their own text.
    // "the host is full" is the answer the join tests expect over a direct link too, so keep the
    // two in step.
    if (const auto* refusal = dynamic_cast<const engine::ServiceError*>(&error)) {
        if (refusal->Is(engine::ServiceReason::RelayJoinCodeNotFound))
            return "no running host has that join code";
        if (refusal->Kind() == engine::ServiceErrorKind::Full) return "the host is full";
    }
    return error.what();
}

// Stops the frame loop with the reason; main then exits non-zero.
void FailJoin(const std::string& target, const std::string& why) {
    std::fprintf(stderr, "vexmold: could not join %s: %s\n", target.c_str(), why.c_str());
    std::fflush(stderr);
    // Set before the stop request, so that whoever sees the stop also finds the failure recorded.
    // StartSession calls this before the loop runs, and the disconnect listener calls it later.
    joinFailed.store(true);
    stopRequested.store(true);
}

// Starts the network manager as host or client over UDP, directly or through the relay folder;
// what this process holds in the relay folder goes into `relayLease`.
bool StartSession(const SessionOptions& session, engine::Runtime& runtime,
                  std::unique_ptr<engine::FileRelayLease>& relayLease) {
    // Expects session.Wanted() to be true: when there is no host port and no join address, the
    // last branch takes the relay, and without relayHost it joins by code. True means that the
    // host or client was started, not that a client has been let in.
    engine::NetworkManager& manager = runtime.Get<engine::NetworkManager>();
    const bool joining = !session.join.empty() || !session.relayJoin.empty();
    const std::string target = session.join.empty() ? "with code " + session.relayJoin : session.join;
    // Shared because the two listeners outlive this function: the connect listener sets it and the
    // disconnect listener reads it.
    auto joined = std::make_shared<bool>(false);
    // Both listeners are added before the manager starts, so no event of the start can slip past
    // them.
    manager.clientConnected.AddListener([&manager, joined](std::uint64_t id) {
        if (manager.IsServer()) {
            // The host is announced as a client of its own session under this id; it is not a
            // player who joined.
            if (id != engine::NetworkManager::ServerClientId)
                std::printf("vexmold: client %llu joined\n", static_cast<unsigned long long>(id));
        } else {
            *joined = true;
            std::printf("vexmold: joined the host as client %llu\n", static_cast<unsigned long long>(id));
        }
        std::fflush(stdout);
    });
    manager.clientDisconnected.AddListener([&manager, joined, joining, target](std::uint64_t id) {
        // For a client, the meaning depends on `joined`: before it is set, the attempt has failed
        // and the loop is stopped; afterwards the session has merely ended, which is printed
        // without stopping the loop.
        if (manager.IsServer()) {
            std::printf("vexmold: client %llu left\n", static_cast<unsigned long long>(id));
        } else if (joining && !*joined) {
            FailJoin(target, JoinFailure(manager));
        } else {
            std::printf("vexmold: the session with the host ended\n");
        }
        std::fflush(stdout);
    });
    // The host counts as one player; the others take the connections.
    const int connections = std::max(1, session.maxPlayers - 1);
    // The relay branch reports trouble by exceptions, which end here; a refused join code is
    // caught closer to its call so that it reads as a failed join.
    try {
        if (session.hostPort) {
            // The command line check has kept the port within 0 to 65535, so narrowing it loses
            // nothing.
            manager.SetTransport(std::make_unique<engine::UdpTransport>(
                engine::UdpTransportOptions{
                    .endpoint = {session.bindAddress, static_cast<std::uint16_t>(*session.hostPort)},
                    .maxConnections = connections},
                &runtime));
            if (!manager.StartHost()) {
                PrintHostFailure(manager, session.bindAddress + ":" + std::to_string(*session.hostPort));
                return false;
            }
            // The port is read back from the link because `--host 0` leaves the choice to the
            // system. The join tests pass what follows "hosting on " straight to --join, so the
            // line must end with the address.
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
            // A successful start only means the attempt is under way. Whether the host answers is
            // known later, through the listeners, while frames run.
            if (!manager.StartClient()) {
                FailJoin(target, "the link could not start");
                return false;
            }
            std::printf("vexmold: joining %s\n", endpoint->ToString().c_str());
        } else {
            engine::FileRelayService relay(engine::FileRelayOptions{.folder = RelayFolder(session, runtime),
                                                                    .hostAddress = session.bindAddress});
            auto transport = std::make_unique<engine::RelayTransport>(&runtime);
            if (session.relayHost) {
                // Takes the connection count, not the player count: `--max-players 2` asks for a
                // single place.
                const engine::RelayAllocation allocation = relay.CreateAllocationAsync(connections).Result();
                // Taken as soon as the allocation exists. The lease belongs to main, so if a later
                // step returns or throws, the allocation is still given back.
                relayLease =
                    std::make_unique<engine::FileRelayLease>(relay, allocation.allocationId, &runtime);
                const std::string code = relay.GetJoinCodeAsync(allocation.allocationId).Result();
                // The relay data goes in before the transport is handed over; after the move
                // below, this pointer is null.
                if (!transport->SetHostRelayData(allocation)) return false;
                manager.SetTransport(std::move(transport));
                if (!manager.StartHost()) {
                    PrintHostFailure(manager, allocation.endpoint);
                    return false;
                }
                // The code stays the last word of the line, since the join tests take everything
                // after the last space as the code.
                std::printf("vexmold: hosting on %s, join code %s\n", allocation.endpoint.c_str(),
                            code.c_str());
            } else {
                engine::RelayJoinAllocation place;
                // Without this inner catch, a wrong code would be printed as "the relay refused"
                // and would not name the target that could not be joined.
                try {
                    place = relay.JoinAllocationAsync(session.relayJoin).Result();
                } catch (const std::exception& error) {
                    FailJoin(target, RelayJoinFailure(error));
                    return false;
                }
                relayLease = std::make_unique<engine::FileRelayLease>(relay, place, &runtime);
                if (!transport->SetClientRelayData(place)) return false;
                manager.SetTransport(std::move(transport));
                if (!manager.StartClient()) {
                    FailJoin(target, "the link could not start");
                    return false;
                }
                std::printf("vexmold: joining %s through code %s\n", place.endpoint.c_str(),
                            session.relayJoin.c_str());
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vexmold: the relay refused: %s\n", error.what());
        return false;
    }
    // Output to a pipe is held in a buffer, so without the flush a parent waiting for the "hosting
    // on" line would not see it while the loop runs.
    std::fflush(stdout);
    return true;
}

}  // namespace

// Sets up the runtime, catalogue, optional window, scene and session in that order, then runs
// frames. Unusable input, a failed session start, a failed join or an unwritten screenshot gives
// 1. An ordinary end gives 0, and so does a stop by a first interrupt.
int main(int argc, char** argv) {
    const auto parsed = vexmold::ParseCommandLine(argc, argv);
    // The int is present only when the help or a refusal has already been printed, so there is
    // nothing to add; past this line the variant must hold the options.
    if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
    const vexmold::CommandLineOptions& command = std::get<vexmold::CommandLineOptions>(parsed);
    const SessionOptions& session = command.session;

    // Installed before the slow loading steps, so that an early interrupt is remembered in the
    // flag instead of killing the process halfway.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::RuntimeOptions options;
    options.name = "game";
    options.dataDir = command.dataDir;
    options.contentDir = command.contentDir.empty() ? vexmold::DefaultContentFolder(argv[0])
                                                    : std::filesystem::path(command.contentDir);
    // The in-process stand-ins of the online services; declared first so they outlive the runtime.
    engine::EmbeddedServices services;
    engine::Runtime runtime(options);
    // What this process holds in a relay folder; given back before the runtime goes.
    std::unique_ptr<engine::FileRelayLease> relayLease;
    services.Connect(runtime, {.drivesClock = true});
    engine::Screen::Of(runtime).SetSize(kWidth, kHeight);

    // The creature is made of the catalogue's parts: without the catalogue there is nothing to show.
    const std::filesystem::path cataloguePath = options.contentDir / vexmold::ItemCatalogue::kFileName;
    auto catalogue =
        std::make_shared<const vexmold::ItemCatalogue>(vexmold::ItemCatalogue::LoadFile(cataloguePath));
    // Loading reports a bad document through this issue, so it must be asked before the catalogue
    // is used. Doing so here also ends the run before a window appears.
    if (const vexmold::CatalogueIssue* issue = catalogue->DocumentIssue()) {
        std::fprintf(stderr, "vexmold: the item catalogue %s cannot be used: %s\n", cataloguePath.c_str(),
                     issue->message.c_str());
        return 1;
    }

    // Does not own the window: the render system takes ownership below. Null means headless, which
    // is also the outcome when a display is there but the window cannot be created.
    engine::SdlWindow* window = nullptr;
    if (!command.headless && HasDisplay()) {
        if (auto made = engine::SdlWindow::Create("Vexmold", kWidth, kHeight)) {
            window = made.get();
            engine::RenderSystem::Of(runtime).UseContext(std::move(made));
            runtime.AddFrameHook(engine::FramePhase::EarlyUpdate,
                                 [&runtime, window] { window->PollEvents(runtime); });
            // The window's events queue up as input and are taken after the poll, in the same frame.
            auto windowInput = std::make_shared<engine::InputEventQueue>();
            // Each listener holds its own share of the queue, so the queue lives on after this
            // block ends.
            window->keyChanged.AddListener([windowInput](engine::KeyCode key, bool pressed) {
                pressed ? windowInput->KeyDown(key) : windowInput->KeyUp(key);
            });
            window->textEntered.AddListener(
                [windowInput](const std::string& text) { windowInput->Type(text); });
            window->pointerMoved.AddListener(
                [windowInput](engine::Vec2 position) { windowInput->MoveTo(position); });
            window->pointerButton.AddListener([windowInput](int button, bool pressed) {
                // The cast relies on the window's button numbers matching the values of
                // PointerButton; change them together.
                const auto which = static_cast<engine::PointerButton>(button);
                pressed ? windowInput->Press(which) : windowInput->Release(which);
            });
            window->wheelScrolled.AddListener(
                [windowInput](engine::Vec2 delta) { windowInput->Scroll(delta); });
            engine::Input::Of(runtime).SetSource(windowInput);
            // Asked for only with a window; the screenshot makes its own Render call and so does
            // not depend on this.
            engine::RenderSystem::Of(runtime).DrawEveryFrame();
        }
    }
    std::printf("vexmold: %s\n", window ? "window open" : "headless");
    std::fflush(stdout);

    // The scene is registered first because LoadScene finds it by name. The catalogue is moved
    // away here, so `catalogue` is null from now on.
    vexmold::RegisterStartScene(runtime.Scenes(), std::move(catalogue));
    runtime.Scenes().LoadScene(vexmold::kStartSceneName);

    // Returning from main, instead of calling exit, runs the destructors, so a lease taken before
    // the failure is given back.
    if (session.Wanted() && !StartSession(session, runtime, relayLease)) return 1;

    engine::FrameLoop loop(runtime, kFramesPerSecond);
    // Without a frame count, the run lasts until stopRequested is set, by a signal or by a failed
    // join.
    const std::int64_t ran = loop.Run(command.frames, stopRequested);
    std::printf("vexmold: ran %lld frames of scene '%s'\n", static_cast<long long>(ran),
                vexmold::kStartSceneName);
    // Tested before the screenshot, so a client that never got in leaves no picture behind.
    if (joinFailed) return 1;
    if (!command.screenshot.empty() && !WriteScreenshot(runtime, command.screenshot)) return 1;
    return 0;
}
