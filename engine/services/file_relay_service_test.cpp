// The file-backed relay stand-in: allocations shared through a registry folder, and the
// registry file's parser.
#include "engine/services/file_relay_service.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/log/log.h"
#include "engine/net/relay_transport.h"
#include "engine/services/service_error.h"
#include "engine/storage/text_file.h"
#include "engine/testing/temporary_folder.h"

namespace engine {
namespace {

template <class T>
ServiceError ErrorOf(const Task<T>& task) {
    try {
        task.Result();
    } catch (const ServiceError& error) {
        return error;
    }
    ADD_FAILURE() << "the task did not fail with a service error";
    return ServiceError::Unavailable(ServiceId::Relay, "none");
}

class FileRelayServiceTest : public ::testing::Test {
protected:
    FileRelayService Service(const std::string& player) {
        return FileRelayService(FileRelayOptions{.folder = folder.Path() / "relay", .playerId = player});
    }
    TemporaryFolder folder;
};

TEST_F(FileRelayServiceTest, ProcessesShareAllocationsThroughTheFolder) {
    FileRelayService host = Service("host");
    const RelayAllocation allocation = host.CreateAllocationAsync(2).Result();
    EXPECT_EQ(allocation.maxConnections, 2);
    const auto endpoint = UdpEndpoint::Parse(allocation.endpoint);
    ASSERT_TRUE(endpoint) << allocation.endpoint;
    EXPECT_EQ(endpoint->host, "127.0.0.1");
    const std::string code = host.GetJoinCodeAsync(allocation.allocationId).Result();
    EXPECT_EQ(host.GetJoinCodeAsync(allocation.allocationId).Result(), code) << "one code per allocation";

    // Other services on the same folder stand for other processes.
    FileRelayService a = Service("a"), b = Service("b"), c = Service("c");
    const RelayJoinAllocation joined = a.JoinAllocationAsync(code).Result();
    EXPECT_EQ(joined.endpoint, allocation.endpoint);
    EXPECT_EQ(joined.hostAllocationId, allocation.allocationId);
    EXPECT_EQ(a.JoinAllocationAsync(code).Result().allocationId, joined.allocationId)
        << "a rejoin keeps its place";
    EXPECT_TRUE(b.JoinAllocationAsync(code).IsCompleted());
    EXPECT_EQ(ErrorOf(c.JoinAllocationAsync(code)).Kind(), ServiceErrorKind::Full);

    EXPECT_EQ(ErrorOf(a.JoinAllocationAsync("NOSUCH")).Reason(),
              static_cast<int>(ServiceReason::RelayJoinCodeNotFound));
    EXPECT_EQ(ErrorOf(a.GetJoinCodeAsync(allocation.allocationId)).Reason(),
              static_cast<int>(ServiceReason::InvalidArgument))
        << "only the host asks for the code";
    EXPECT_EQ(ErrorOf(host.CreateAllocationAsync(0)).Reason(),
              static_cast<int>(ServiceReason::InvalidArgument));
    EXPECT_EQ(ErrorOf(host.CreateAllocationAsync(RelayRegistry::kMaxConnections + 1)).Reason(),
              static_cast<int>(ServiceReason::InvalidArgument));
}

TEST_F(FileRelayServiceTest, ABrokenRegistryFallsBackToItsBackupAndIsNeverTrusted) {
    FileRelayService host = Service("host");
    const RelayAllocation first = host.CreateAllocationAsync(1).Result();
    const std::string code = host.GetJoinCodeAsync(first.allocationId).Result();
    host.CreateAllocationAsync(1).Result();  // the backup now holds the first allocation and its code

    LogCapture log;
    WriteTextFileDurably(host.RegistryFile(), "{ not json");
    EXPECT_EQ(Service("a").JoinAllocationAsync(code).Result().endpoint, first.endpoint);
    EXPECT_TRUE(log.Contains("was not used"));

    // Neither file usable: the stand-in starts over instead of failing.
    WriteTextFileDurably(host.RegistryFile(), "[]");
    WriteTextFileDurably(host.RegistryFile().string() + ".bak",
                         std::string(RelayRegistry::kMaxFileBytes + 1, ' '));
    EXPECT_EQ(ErrorOf(Service("b").JoinAllocationAsync(code)).Reason(),
              static_cast<int>(ServiceReason::RelayJoinCodeNotFound));
    EXPECT_TRUE(host.CreateAllocationAsync(1).IsCompleted());
}

TEST(RelayRegistryTest, AcceptsOnlyAValidRegistry) {
    RelayRegistry registry;
    RelayRegistryEntry entry;
    entry.allocation = RelayAllocation{"abc123", "host", 2, "local", "127.0.0.1:4000"};
    entry.joinCode = "ABC234";
    entry.joined = {{"p1", "def456"}};
    entry.created = 1000;
    registry.Entries().push_back(entry);
    const std::string text = registry.Serialize();
    const auto back = RelayRegistry::Parse(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Entries().size(), 1u);
    EXPECT_EQ(back->Entries()[0].allocation.endpoint, "127.0.0.1:4000");
    EXPECT_EQ(back->Entries()[0].joined, entry.joined);
    EXPECT_EQ(back->Serialize(), text);

    auto with = [&](const std::string& from, const std::string& to) {
        std::string changed = text;
        const auto at = changed.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return changed.replace(at, from.size(), to);
    };
    const struct {
        std::string text;
        const char* why;
    } bad[] = {
        {"", "not JSON"},
        {"[]", "not an object"},
        {with("\"version\": 1", "\"version\": 2"), "out of range"},
        {with("\"maxConnections\": 2", "\"maxConnections\": 0"), "out of range"},
        {with("\"maxConnections\": 2", "\"maxConnections\": 18446744073709551615"), "out of range"},
        {with("\"maxConnections\": 2", "\"maxConnections\": \"2\""), "wrong type"},
        {with("\"endpoint\": \"127.0.0.1:4000\"", "\"endpoint\": \"127.0.0.1:0\""), "endpoint"},
        {with("\"allocationId\": \"abc123\"", "\"allocationId\": \"../x\""), "allocation id"},
        {with("\"joinCode\": \"ABC234\",", ""), "missing"},
        {with("\"p1\": \"def456\"", "\"p1\": \"def456\", \"p2\": \"a\", \"p3\": \"b\""), "more clients"},
        {with("\"created\": 1000", "\"created\": -1"), "out of range"},
        {std::string(RelayRegistry::kMaxFileBytes + 1, ' '), "larger"},
    };
    for (const auto& [input, why] : bad) {
        std::string error;
        EXPECT_FALSE(RelayRegistry::Parse(input, &error)) << why;
        EXPECT_NE(error.find(why), std::string::npos) << why << ": " << error;
    }
    registry.Entries().push_back(entry);
    std::string error;
    EXPECT_FALSE(RelayRegistry::Parse(registry.Serialize(), &error));
    EXPECT_NE(error.find("twice"), std::string::npos) << error;
}

TEST(RelayTransportTest, StartsOnlyWithUsableRelayData) {
    RelayTransport transport;
    EXPECT_FALSE(transport.StartServer());
    EXPECT_FALSE(transport.StartClient());
    EXPECT_FALSE(transport.SetHostRelayData(RelayAllocation{"a", "host", 1, "local", ""}));
    EXPECT_FALSE(transport.SetHostRelayData(RelayAllocation{"a", "host", 0, "local", "127.0.0.1:5000"}));
    EXPECT_FALSE(transport.SetClientRelayData(RelayJoinAllocation{"b", "a", "local", "nowhere"}));

    const std::uint16_t port = PickFreeUdpPort();
    ASSERT_NE(port, 0);
    ASSERT_TRUE(transport.SetHostRelayData(
        RelayAllocation{"a", "host", 3, "local", UdpEndpoint{"127.0.0.1", port}.ToString()}));
    EXPECT_FALSE(transport.StartClient()) << "a host's allocation does not make a client";
    ASSERT_TRUE(transport.StartServer());
    EXPECT_EQ(transport.Link().Port(), port);
    EXPECT_EQ(transport.Link().Options().maxConnections, 3);
}

}  // namespace
}  // namespace engine
