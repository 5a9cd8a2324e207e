// Two processes on 127.0.0.1: this test program starts copies of itself as a host and as
// clients (the peer below, chosen by environment), directly over UDP or through a join code of
// the relay stand-in that shares a registry folder. The peers report on their output.
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/relay_transport.h"
#include "engine/net/udp_transport.h"
#include "engine/runtime/runtime.h"
#include "engine/services/file_relay_service.h"
#include "engine/services/service_error.h"
#include "engine/testing/child_process.h"
#include "engine/testing/temporary_folder.h"
#include "engine/testing/udp_session_script.h"

namespace engine {
namespace {

using testing::ChildProcess;

constexpr double kDeadlineSeconds = 30.0;

enum PeerExit { kSucceeded = 0, kFailed = 1, kRefused = 2, kRelayFull = 3 };

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void Say(const std::string& line) {
    std::printf("PEER %s\n", line.c_str());
    std::fflush(stdout);
}

[[noreturn]] void Exit(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

bool StdinClosed() {
    pollfd fd{0, POLLIN, 0};
    if (::poll(&fd, 1, 0) <= 0) return false;
    char byte;
    return ::read(0, &byte, 1) <= 0;
}

// Ticks the runtime in real time until `done`; false at the deadline.
template <class F>
bool RunUntil(Runtime& runtime, F&& done) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(static_cast<int>(kDeadlineSeconds));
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

int RunHost() {
    Runtime runtime(RuntimeOptions{.name = "udp-host"});
    Runtime::Scope scope(runtime);
    NetworkManager& manager = runtime.Get<NetworkManager>();
    testing::ConfigureUdpSession(manager, true);
    const int limit = Env("VEXMOLD_PEER_LIMIT").empty() ? 4 : std::atoi(Env("VEXMOLD_PEER_LIMIT").c_str());
    const std::string relayFolder = Env("VEXMOLD_PEER_RELAY");
    UdpTransport* link = nullptr;
    if (relayFolder.empty()) {
        auto transport = std::make_unique<UdpTransport>(
            UdpTransportOptions{.endpoint = {"127.0.0.1", 0}, .maxConnections = limit}, &runtime);
        link = transport.get();
        manager.SetTransport(std::move(transport));
    } else {
        FileRelayService relay(FileRelayOptions{.folder = relayFolder});
        const RelayAllocation allocation = relay.CreateAllocationAsync(limit).Result();
        const std::string code = relay.GetJoinCodeAsync(allocation.allocationId).Result();
        auto transport = std::make_unique<RelayTransport>(&runtime);
        if (!transport->SetHostRelayData(allocation)) return kFailed;
        link = &transport->Link();
        manager.SetTransport(std::move(transport));
        Say("CODE " + code);
    }
    if (!manager.StartHost()) return kFailed;
    Say("PORT " + std::to_string(link->Port()));
    testing::UdpHostScript script(manager);
    const int clients =
        Env("VEXMOLD_PEER_CLIENTS").empty() ? 1 : std::atoi(Env("VEXMOLD_PEER_CLIENTS").c_str());
    const bool finished = RunUntil(runtime, [&] {
        script.Step();
        return script.FinishedClients() >= clients;
    });
    Say("MALFORMED " + std::to_string(link->Statistics().malformedDatagrams));
    manager.Shutdown();
    return finished ? kSucceeded : kFailed;
}

int RunClient() {
    Runtime runtime(RuntimeOptions{.name = "udp-client"});
    Runtime::Scope scope(runtime);
    NetworkManager& manager = runtime.Get<NetworkManager>();
    testing::ConfigureUdpSession(manager, false);
    const std::string code = Env("VEXMOLD_PEER_CODE");
    if (code.empty()) {
        const auto endpoint = UdpEndpoint::Parse(Env("VEXMOLD_PEER_JOIN"));
        if (!endpoint) return kFailed;
        manager.SetTransport(
            std::make_unique<UdpTransport>(UdpTransportOptions{.endpoint = *endpoint}, &runtime));
    } else {
        FileRelayService relay(FileRelayOptions{.folder = Env("VEXMOLD_PEER_RELAY")});
        auto join = relay.JoinAllocationAsync(code);
        if (join.IsFaulted()) {
            try {
                join.Result();
            } catch (const ServiceError& error) {
                if (error.Kind() == ServiceErrorKind::Full) {
                    Say("RELAY FULL");
                    return kRelayFull;
                }
            }
            return kFailed;
        }
        auto transport = std::make_unique<RelayTransport>(&runtime);
        if (!transport->SetClientRelayData(join.Result())) return kFailed;
        manager.SetTransport(std::move(transport));
    }
    bool stopped = false;
    manager.clientStopped.AddListener([&](bool) { stopped = true; });
    if (!manager.StartClient()) return kFailed;
    testing::UdpClientScript script(manager);
    RunUntil(runtime, [&] {
        script.Step();
        return script.Done() || stopped;
    });
    if (!script.Done()) {
        Say(script.Approved() ? "LOST" : "REFUSED");
        return script.Approved() ? kFailed : kRefused;
    }
    Say("DONE");
    if (Env("VEXMOLD_PEER_HOLD") == "1") {
        // Stays connected until the test closes its input.
        if (!RunUntil(runtime, [&] { return StdinClosed() || stopped; }) || stopped) return kFailed;
    }
    manager.Shutdown();
    return kSucceeded;
}

// Not a test of its own: the peer program the tests below start.
TEST(UdpPeerProcess, DISABLED_Run) {
    const std::string role = Env("VEXMOLD_PEER_ROLE");
    if (role == "host") Exit(RunHost());
    if (role == "client") Exit(RunClient());
    GTEST_SKIP() << "run by the two-process tests";
}

std::unique_ptr<ChildProcess> StartPeer(std::vector<std::string> environment) {
    environment.push_back("VEXMOLD_PEER=1");
    auto child =
        std::make_unique<ChildProcess>("/proc/self/exe",
                                       std::vector<std::string>{"--gtest_filter=UdpPeerProcess.DISABLED_Run",
                                                                "--gtest_also_run_disabled_tests"},
                                       environment);
    EXPECT_TRUE(child->Started());
    return child;
}

void SendGarbage(std::uint16_t port) {
    const ENetSocket raw = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    ASSERT_NE(raw, ENET_SOCKET_NULL);
    ENetAddress to{};
    enet_address_set_host_ip(&to, "127.0.0.1");
    to.port = port;
    char garbage[] = "\xff\xff\xff not a datagram of the link";
    ENetBuffer buffer;
    buffer.data = garbage;
    buffer.dataLength = sizeof garbage;
    EXPECT_GT(enet_socket_send(raw, &to, &buffer, 1), 0);
    enet_socket_destroy(raw);
}

TEST(UdpProcessTest, HostAndClientTalkOverUdpAndAMalformedDatagramIsDropped) {
    auto host = StartPeer({"VEXMOLD_PEER_ROLE=host"});
    const auto port = host->WaitForLine("PEER PORT ", kDeadlineSeconds);
    ASSERT_TRUE(port) << host->Output();
    SendGarbage(static_cast<std::uint16_t>(std::stoi(*port)));

    auto client = StartPeer({"VEXMOLD_PEER_ROLE=client", "VEXMOLD_PEER_JOIN=127.0.0.1:" + *port});
    EXPECT_EQ(client->WaitForExit(kDeadlineSeconds), kSucceeded) << client->Output();
    EXPECT_EQ(host->WaitForExit(kDeadlineSeconds), kSucceeded) << host->Output();
    EXPECT_NE(host->Output().find("Dropped a malformed datagram"), std::string::npos) << host->Output();
    EXPECT_TRUE(host->WaitForLine("PEER MALFORMED ", 0).value_or("") == "1") << host->Output();
    EXPECT_NE(client->Output().find("PEER DONE"), std::string::npos);
    EXPECT_EQ(host->Output().find("timed out"), std::string::npos) << "the client left cleanly";
}

TEST(UdpProcessTest, AJoinCodeOfTheSharedRelayFolderReachesTheHostWithinItsLimit) {
    TemporaryFolder relay;
    const std::string folder = "VEXMOLD_PEER_RELAY=" + relay.Path().string();
    auto host = StartPeer({"VEXMOLD_PEER_ROLE=host", "VEXMOLD_PEER_LIMIT=1", folder});
    const auto code = host->WaitForLine("PEER CODE ", kDeadlineSeconds);
    const auto port = host->WaitForLine("PEER PORT ", kDeadlineSeconds);
    ASSERT_TRUE(code && port) << host->Output();

    auto first =
        StartPeer({"VEXMOLD_PEER_ROLE=client", "VEXMOLD_PEER_HOLD=1", folder, "VEXMOLD_PEER_CODE=" + *code});
    ASSERT_TRUE(first->WaitForLine("PEER DONE", kDeadlineSeconds)) << first->Output();

    // Over the allocation's limit: the relay refuses the code, and the host refuses the link.
    auto second = StartPeer({"VEXMOLD_PEER_ROLE=client", folder, "VEXMOLD_PEER_CODE=" + *code});
    EXPECT_EQ(second->WaitForExit(kDeadlineSeconds), kRelayFull) << second->Output();
    auto third = StartPeer({"VEXMOLD_PEER_ROLE=client", "VEXMOLD_PEER_JOIN=127.0.0.1:" + *port});
    EXPECT_EQ(third->WaitForExit(kDeadlineSeconds), kRefused) << third->Output();
    EXPECT_NE(third->Output().find("it is full"), std::string::npos) << third->Output();

    first->CloseStdin();
    EXPECT_EQ(first->WaitForExit(kDeadlineSeconds), kSucceeded) << first->Output();
    EXPECT_EQ(host->WaitForExit(kDeadlineSeconds), kSucceeded) << host->Output();
}

}  // namespace
}  // namespace engine
