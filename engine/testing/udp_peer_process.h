// The peer programs of the two-process network tests: a test program starts copies of itself
// (one disabled test each, chosen by environment) as a host and as clients, which follow the
// UDP session script over whatever transport their test gives them and report on their output.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/network_manager.h"
#include "engine/net/udp_transport.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/child_process.h"
#include "engine/testing/udp_session_script.h"

namespace engine::testing {

inline constexpr double kPeerDeadlineSeconds = 30.0;

enum PeerExit { kPeerSucceeded = 0, kPeerFailed = 1, kPeerRefused = 2, kPeerRelayFull = 3 };

inline std::string PeerEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

inline int PeerEnvNumber(const char* name, int fallback) {
    const std::string value = PeerEnv(name);
    return value.empty() ? fallback : std::atoi(value.c_str());
}

inline void PeerSay(const std::string& line) {
    std::printf("PEER %s\n", line.c_str());
    std::fflush(stdout);
}

[[noreturn]] inline void PeerExitWith(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

inline bool PeerStdinClosed() {
    pollfd fd{0, POLLIN, 0};
    if (::poll(&fd, 1, 0) <= 0) return false;
    char byte;
    return ::read(0, &byte, 1) <= 0;
}

// Ticks the runtime in real time until `done`; false at the deadline.
template <class F>
bool RunPeerUntil(Runtime& runtime, F&& done) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(static_cast<int>(kPeerDeadlineSeconds));
    auto last = Clock::now();
    while (!done()) {
        if (Clock::now() > deadline) return false;
        ::poll(nullptr, 0, 2);  // pace the frames; the link is serviced every frame
        const auto now = Clock::now();
        runtime.Tick(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    return true;
}

// The host's part once its transport is set: serves VEXMOLD_PEER_CLIENTS clients (1 unless named).
inline int RunHostPeer(Runtime& runtime, UdpTransport& link) {
    NetworkManager& manager = runtime.Get<NetworkManager>();
    if (!manager.StartHost()) return kPeerFailed;
    PeerSay("PORT " + std::to_string(link.Port()));
    UdpHostScript script(manager);
    const int clients = PeerEnvNumber("VEXMOLD_PEER_CLIENTS", 1);
    const bool finished = RunPeerUntil(runtime, [&] {
        script.Step();
        return script.FinishedClients() >= clients;
    });
    PeerSay("MALFORMED " + std::to_string(link.Statistics().malformedDatagrams));
    manager.Shutdown();
    return finished ? kPeerSucceeded : kPeerFailed;
}

// A client's part once its transport is set; with VEXMOLD_PEER_HOLD=1 it stays connected until
// the test closes its input.
inline int RunClientPeer(Runtime& runtime) {
    NetworkManager& manager = runtime.Get<NetworkManager>();
    bool stopped = false;
    manager.clientStopped.AddListener([&](bool) { stopped = true; });
    if (!manager.StartClient()) return kPeerFailed;
    UdpClientScript script(manager);
    RunPeerUntil(runtime, [&] {
        script.Step();
        return script.Done() || stopped;
    });
    if (!script.Done()) {
        PeerSay(script.Approved() ? "LOST" : "REFUSED");
        return script.Approved() ? kPeerFailed : kPeerRefused;
    }
    PeerSay("DONE");
    if (PeerEnv("VEXMOLD_PEER_HOLD") == "1") {
        if (!RunPeerUntil(runtime, [&] { return PeerStdinClosed() || stopped; }) || stopped)
            return kPeerFailed;
    }
    manager.Shutdown();
    return kPeerSucceeded;
}

// Starts this test program as the peer of the disabled test `peerTest` ("Suite.DISABLED_Run").
inline std::unique_ptr<ChildProcess> StartPeer(const std::string& peerTest,
                                               std::vector<std::string> environment) {
    environment.push_back("VEXMOLD_PEER=1");
    auto child = std::make_unique<ChildProcess>(
        "/proc/self/exe",
        std::vector<std::string>{"--gtest_filter=" + peerTest, "--gtest_also_run_disabled_tests"},
        environment);
    EXPECT_TRUE(child->Started());
    return child;
}

}  // namespace engine::testing
