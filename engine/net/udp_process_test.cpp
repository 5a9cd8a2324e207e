// Two processes on 127.0.0.1 directly over UDP: this test program starts copies of itself as a
// host and as a client (the peer below, chosen by environment).
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/net/udp_transport.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/udp_peer_process.h"

namespace engine {
namespace {

using namespace engine::testing;

// The test filter for the child process, so it must match the suite and test name below. The
// DISABLED_ prefix keeps that test out of ordinary runs.
constexpr const char* kPeerTest = "UdpPeerProcess.DISABLED_Run";

int RunHost() {
    Runtime runtime(RuntimeOptions{.name = "udp-host"});
    Runtime::Scope scope(runtime);
    NetworkManager& manager = runtime.Get<NetworkManager>();
    ConfigureUdpSession(manager, true);
    // Port 0 lets the system choose a free one, so parallel runs do not collide. The parent learns
    // the number from the host's "PEER PORT " line.
    auto transport = std::make_unique<UdpTransport>(
        UdpTransportOptions{.endpoint = {"127.0.0.1", 0},
                            .maxConnections = PeerEnvNumber("VEXMOLD_PEER_LIMIT", 4)},
        &runtime);
    // Taken before the pointer is moved into the manager. The transport itself stays where it is,
    // so the reference remains valid while the manager keeps it.
    UdpTransport& link = *transport;
    manager.SetTransport(std::move(transport));
    return RunHostPeer(runtime, link);
}

int RunClient() {
    Runtime runtime(RuntimeOptions{.name = "udp-client"});
    Runtime::Scope scope(runtime);
    NetworkManager& manager = runtime.Get<NetworkManager>();
    ConfigureUdpSession(manager, false);
    const auto endpoint = UdpEndpoint::Parse(PeerEnv("VEXMOLD_PEER_JOIN"));
    // A missing or unusable address ends the client with a failing exit code, which the parent
    // checks.
    if (!endpoint) return kPeerFailed;
    manager.SetTransport(
        std::make_unique<UdpTransport>(UdpTransportOptions{.endpoint = *endpoint}, &runtime));
    return RunClientPeer(runtime);
}

// Not a test of its own: the peer program the tests start (the relay's tests, too).
TEST(UdpPeerProcess, DISABLED_Run) {
    const std::string role = PeerEnv("VEXMOLD_PEER_ROLE");
    if (role == "host") PeerExitWith(RunHost());
    if (role == "client") PeerExitWith(RunClient());
    GTEST_SKIP() << "run by the two-process tests";
}

// Uses a bare socket with no ENet host behind it, so the bytes arrive exactly as written.
void SendGarbage(std::uint16_t port) {
    const ENetSocket raw = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    ASSERT_NE(raw, ENET_SOCKET_NULL);
    ENetAddress to{};
    enet_address_set_host_ip(&to, "127.0.0.1");
    to.port = port;
    // The leading 0xFF bytes set every flag in the peer field, among them the one for compression,
    // so CheckDatagram refuses the datagram there.
    char garbage[] = "\xff\xff\xff not a datagram of the link";
    ENetBuffer buffer;
    buffer.data = garbage;
    buffer.dataLength = sizeof garbage;
    EXPECT_GT(enet_socket_send(raw, &to, &buffer, 1), 0);
    enet_socket_destroy(raw);
}

TEST(UdpProcessTest, HostAndClientTalkOverUdpAndAMalformedDatagramIsDropped) {
    auto host = StartPeer(kPeerTest, {"VEXMOLD_PEER_ROLE=host"});
    // The line shows that the host is listening; sending earlier could lose the datagram.
    const auto port = host->WaitForLine("PEER PORT ", kPeerDeadlineSeconds);
    ASSERT_TRUE(port) << host->Output();
    // Sent before the client starts, so the session that follows also shows that the host carries
    // on after the bad datagram.
    SendGarbage(static_cast<std::uint16_t>(std::stoi(*port)));

    auto client = StartPeer(kPeerTest, {"VEXMOLD_PEER_ROLE=client", "VEXMOLD_PEER_JOIN=127.0.0.1:" + *port});
    // The client is awaited first, then the host. A failure prints the child's output, the only
    // view into that process.
    EXPECT_EQ(client->WaitForExit(kPeerDeadlineSeconds), kPeerSucceeded) << client->Output();
    EXPECT_EQ(host->WaitForExit(kPeerDeadlineSeconds), kPeerSucceeded) << host->Output();
    EXPECT_NE(host->Output().find("Dropped a malformed datagram"), std::string::npos) << host->Output();
    // Exactly one: the client's own datagrams must not be counted as malformed.
    EXPECT_TRUE(host->WaitForLine("PEER MALFORMED ", 0).value_or("") == "1") << host->Output();
    EXPECT_NE(client->Output().find("PEER DONE"), std::string::npos);
    EXPECT_EQ(host->Output().find("timed out"), std::string::npos) << "the client left cleanly";
}

}  // namespace
}  // namespace engine
