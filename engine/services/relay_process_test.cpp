// Two processes on 127.0.0.1 through a join code of the relay stand-in that shares a registry
// folder: this test program starts copies of itself as a host and as clients (the relay peer
// below, and the direct UDP peer of the transport's tests), chosen by environment.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/net/relay_transport.h"
#include "engine/runtime/runtime.h"
#include "engine/services/file_relay_service.h"
#include "engine/services/service_error.h"
#include "engine/testing/temporary_folder.h"
#include "engine/testing/udp_peer_process.h"

namespace engine {
namespace {

using namespace engine::testing;

// Must match the suite and test name of the peer test below. The DISABLED_ prefix keeps GoogleTest
// from running that test in an ordinary run.
constexpr const char* kRelayPeerTest = "RelayPeerProcess.DISABLED_Run";
constexpr const char* kUdpPeerTest = "UdpPeerProcess.DISABLED_Run";

// The host publishes its allocation before it runs as a peer: allocate, get a join code, hand the
// allocation to the transport, announce the code. The limit is 4 connections unless the
// environment sets another, as the test below does with 1.
int RunHost() {
    Runtime runtime(RuntimeOptions{.name = "relay-host"});
    Runtime::Scope scope(runtime);
    NetworkManager& manager = runtime.Get<NetworkManager>();
    ConfigureUdpSession(manager, true);
    FileRelayService relay(FileRelayOptions{.folder = PeerEnv("VEXMOLD_PEER_RELAY")});
    const RelayAllocation allocation =
        relay.CreateAllocationAsync(PeerEnvNumber("VEXMOLD_PEER_LIMIT", 4)).Result();
    const std::string code = relay.GetJoinCodeAsync(allocation.allocationId).Result();
    auto transport = std::make_unique<RelayTransport>(&runtime);
    if (!transport->SetHostRelayData(allocation)) return kPeerFailed;
    // Taken before the move on the next line, which leaves `transport` null.
    UdpTransport& link = transport->Link();
    manager.SetTransport(std::move(transport));
    // The test waits for this code before it reads the port, and no relay client can be started
    // without it.
    PeerSay("CODE " + code);
    return RunHostPeer(runtime, link);
}

// A join that fails for lack of room gets its own exit code, so the test can tell a refusal by the
// relay from any other failure, which ends in kPeerFailed.
int RunClient() {
    Runtime runtime(RuntimeOptions{.name = "relay-client"});
    Runtime::Scope scope(runtime);
    NetworkManager& manager = runtime.Get<NetworkManager>();
    ConfigureUdpSession(manager, false);
    FileRelayService relay(FileRelayOptions{.folder = PeerEnv("VEXMOLD_PEER_RELAY")});
    auto join = relay.JoinAllocationAsync(PeerEnv("VEXMOLD_PEER_CODE"));
    if (join.IsFaulted()) {
        try {
            join.Result();
        } catch (const ServiceError& error) {
            if (error.Kind() == ServiceErrorKind::Full) {
                PeerSay("RELAY FULL");
                return kPeerRelayFull;
            }
        }
        return kPeerFailed;
    }
    auto transport = std::make_unique<RelayTransport>(&runtime);
    if (!transport->SetClientRelayData(join.Result())) return kPeerFailed;
    manager.SetTransport(std::move(transport));
    return RunClientPeer(runtime);
}

// Not a test of its own: the peer program the tests below start.
TEST(RelayPeerProcess, DISABLED_Run) {
    // With neither role set, for example when disabled tests are run by hand, the test skips
    // instead of failing.
    const std::string role = PeerEnv("VEXMOLD_PEER_ROLE");
    if (role == "host") PeerExitWith(RunHost());
    if (role == "client") PeerExitWith(RunClient());
    GTEST_SKIP() << "run by the two-process tests";
}

// With a limit of 1, the first client takes the only place and holds it while two more try to get
// in by different routes.
TEST(RelayProcessTest, AJoinCodeOfTheSharedRelayFolderReachesTheHostWithinItsLimit) {
    TemporaryFolder relay;
    const std::string folder = "VEXMOLD_PEER_RELAY=" + relay.Path().string();
    auto host = StartPeer(kRelayPeerTest, {"VEXMOLD_PEER_ROLE=host", "VEXMOLD_PEER_LIMIT=1", folder});
    const auto code = host->WaitForLine("PEER CODE ", kPeerDeadlineSeconds);
    const auto port = host->WaitForLine("PEER PORT ", kPeerDeadlineSeconds);
    // Must be an ASSERT, since the lines below dereference both values.
    ASSERT_TRUE(code && port) << host->Output();

    auto first = StartPeer(kRelayPeerTest, {"VEXMOLD_PEER_ROLE=client", "VEXMOLD_PEER_HOLD=1", folder,
                                            "VEXMOLD_PEER_CODE=" + *code});
    // Wait until the first client is done connecting. Started earlier, the second could win the
    // only place and the expected exit codes would swap.
    ASSERT_TRUE(first->WaitForLine("PEER DONE", kPeerDeadlineSeconds)) << first->Output();

    // Over the allocation's limit: the relay refuses the code, and the host refuses the link.
    auto second =
        StartPeer(kRelayPeerTest, {"VEXMOLD_PEER_ROLE=client", folder, "VEXMOLD_PEER_CODE=" + *code});
    EXPECT_EQ(second->WaitForExit(kPeerDeadlineSeconds), kPeerRelayFull) << second->Output();
    // This peer gets the host's port and no join code or relay folder, so the refusal can only
    // come from the host itself.
    auto third =
        StartPeer(kUdpPeerTest, {"VEXMOLD_PEER_ROLE=client", "VEXMOLD_PEER_JOIN=127.0.0.1:" + *port});
    EXPECT_EQ(third->WaitForExit(kPeerDeadlineSeconds), kPeerRefused) << third->Output();
    EXPECT_NE(third->Output().find("it is full"), std::string::npos) << third->Output();

    // Release the first client only after both refusals have been seen, because a freed place
    // could let a later peer in.
    first->CloseStdin();
    EXPECT_EQ(first->WaitForExit(kPeerDeadlineSeconds), kPeerSucceeded) << first->Output();
    EXPECT_EQ(host->WaitForExit(kPeerDeadlineSeconds), kPeerSucceeded) << host->Output();
}

}  // namespace
}  // namespace engine
