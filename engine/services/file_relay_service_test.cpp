// The file-backed relay stand-in: allocations shared through a registry folder, given back or
// expired, and the registry file's parser.
#include "engine/services/file_relay_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/log/log.h"
#include "engine/net/relay_transport.h"
#include "engine/runtime/runtime.h"
#include "engine/services/file_relay_lease.h"
#include "engine/services/service_error.h"
#include "engine/storage/text_file.h"
#include "engine/testing/temporary_folder.h"

namespace engine {
namespace {

// Returns the service error a task failed with. A task that succeeds is reported as a test failure
// and yields a made-up error, so the caller's comparison still has something to read; an exception
// of another type passes through.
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

// Gives a test its own folder and clock, on which it builds services that act as separate
// processes. The folder and the clock must outlive them, which they do as members of the fixture.
class FileRelayServiceTest : public ::testing::Test {
protected:
    // Every service of the fixture reads the same hand-turned clock.
    FileRelayService Service(const std::string& player) {
        // The clock is read through this at each call, so moving now moves time for services made
        // earlier too.
        return FileRelayService(FileRelayOptions{
            .folder = folder.Path() / "relay", .playerId = player, .now = [this] { return now; }});
    }
    // A host of `places` clients with its join code.
    std::pair<RelayAllocation, std::string> Host(FileRelayService& host, int places) {
        const RelayAllocation allocation = host.CreateAllocationAsync(places).Result();
        return {allocation, host.GetJoinCodeAsync(allocation.allocationId).Result()};
    }
    TemporaryFolder folder;
    std::int64_t now = 1'700'000'000;
};

// Follows one allocation for two clients through the folder: the host makes it, a and b take the
// places, c is turned away. The last checks cover the refusals for an unknown code, a player who
// is not the host, and limits just outside the range.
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
    // The same player gets the same place id, so this rejoin uses no second place and b still gets
    // in below.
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
    // Three saves have run by now: the allocation, its code, then the second allocation. The
    // backup is one save behind the main file, so it has the code but not this second allocation.
    host.CreateAllocationAsync(1).Result();  // the backup now holds the first allocation and its code

    LogCapture log;
    WriteTextFileDurably(host.RegistryFile(), "{ not json");
    // The join is served from the backup and then saved, which writes a readable main file again,
    // so the next part has to damage it anew.
    EXPECT_EQ(Service("a").JoinAllocationAsync(code).Result().endpoint, first.endpoint);
    EXPECT_TRUE(log.Contains("was not used"));

    // Neither file usable: the stand-in starts over instead of failing.
    WriteTextFileDurably(host.RegistryFile(), "[]");
    // One byte over the size cap; the main file above is valid JSON but not an object.
    WriteTextFileDurably(host.RegistryFile().string() + ".bak",
                         std::string(RelayRegistry::kMaxFileBytes + 1, ' '));
    EXPECT_EQ(ErrorOf(Service("b").JoinAllocationAsync(code)).Reason(),
              static_cast<int>(ServiceReason::RelayJoinCodeNotFound));
    EXPECT_TRUE(host.CreateAllocationAsync(1).IsCompleted());
}

TEST_F(FileRelayServiceTest, AHostThatStopsOrVanishesGivesItsAllocationBack) {
    // The unseen time is 6 * 30 = 180 seconds, so the table tests both sides of the edge: 180
    // seconds of silence keep the allocation, 181 lose it. The cases share the folder, so each
    // host has a name of its own and cannot refresh a holding of an earlier case.
    const struct {
        const char* how;
        bool hostRefreshes;
        std::int64_t silence;  // seconds the clock moves on
        bool stops;
        bool codeStillJoins;
    } cases[] = {
        {"released when it stops", false, 0, true, false},
        {"not seen for too long", false, kRelayUnseenSeconds + 1, false, false},
        {"seen just often enough", false, kRelayUnseenSeconds, false, true},
        {"refreshing for an hour", true, 60 * 60, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        FileRelayService host = Service(std::string("host ") + c.how);
        const auto [allocation, code] = Host(host, 2);
        for (std::int64_t passed = 0; passed < c.silence;) {
            // The last step is cut to what remains: 181 seconds pass as six steps of 30 and one of
            // 1.
            const std::int64_t step = std::min<std::int64_t>(c.silence - passed, kRelayRefreshSeconds);
            now += step;
            passed += step;
            if (c.hostRefreshes) {
                EXPECT_TRUE(host.RefreshAsync().Result());
            }
        }
        if (c.stops) {
            EXPECT_TRUE(host.ReleaseAllocationAsync(allocation.allocationId).IsCompleted());
        }
        // For a silent host this join is the first access after the clock moved, so its own Update
        // drops the allocation before looking up the code.
        auto join = Service("guest").JoinAllocationAsync(code);
        if (c.codeStillJoins) {
            EXPECT_EQ(join.Result().hostAllocationId, allocation.allocationId);
        } else {
            EXPECT_EQ(ErrorOf(join).Reason(), static_cast<int>(ServiceReason::RelayJoinCodeNotFound));
            EXPECT_FALSE(host.RefreshAsync().Result()) << "nothing is left to refresh";
        }
    }
}

TEST_F(FileRelayServiceTest, HostRunsWithoutEndDoNotFillTheFolder) {
    FileRelayService host = Service("host");
    // Four runs more than the registry can hold, so a release that left its entry behind would
    // fail here.
    for (std::size_t run = 0; run < RelayRegistry::kMaxAllocations + 4; ++run) {
        const auto [allocation, code] = Host(host, 1);
        ASSERT_TRUE(host.ReleaseAllocationAsync(allocation.allocationId).IsCompleted()) << run;
    }
    // Crashed hosts: their allocations go once they have not been seen for a while.
    for (std::size_t run = 0; run < RelayRegistry::kMaxAllocations; ++run) Host(host, 1);
    EXPECT_EQ(ErrorOf(host.CreateAllocationAsync(1)).Kind(), ServiceErrorKind::Full);
    // They were last seen at the same second, so one second past the limit clears them together.
    now += kRelayUnseenSeconds + 1;
    EXPECT_TRUE(host.CreateAllocationAsync(1).IsCompleted());
    // The allocation is made first, as the argument of the release; the other player then fails on
    // the host check, not on a missing allocation.
    EXPECT_EQ(
        ErrorOf(Service("other").ReleaseAllocationAsync(host.CreateAllocationAsync(1).Result().allocationId))
            .Reason(),
        static_cast<int>(ServiceReason::InvalidArgument))
        << "only the host releases its allocation";
}

TEST_F(FileRelayServiceTest, AClientsPlaceIsFreeAgainOnceItLeavesOrVanishes) {
    const struct {
        const char* how;
        bool leaves;
        bool refreshes;
        std::int64_t silence;
        bool placeFreed;
    } cases[] = {
        {"leaves", true, false, 0, true},
        {"not seen for too long", false, false, kRelayUnseenSeconds + 1, true},
        {"stays and refreshes", false, true, kRelayUnseenSeconds * 4, false},
        {"stays, seen just often enough", false, false, kRelayUnseenSeconds, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        FileRelayService host = Service(std::string("host ") + c.how);
        const auto [allocation, code] = Host(host, 1);
        FileRelayService first = Service("first");
        const RelayJoinAllocation place = first.JoinAllocationAsync(code).Result();
        for (std::int64_t passed = 0; passed < c.silence; passed += kRelayRefreshSeconds) {
            // The counter may overshoot, but the clock does not: for 181 seconds the seventh step
            // adds 181 - 180 = 1.
            now += std::min(kRelayRefreshSeconds, c.silence - passed);
            // The host stays seen throughout, so only the client's place can expire. Its refresh
            // runs Update too, and that is where an overdue place is dropped.
            EXPECT_TRUE(host.RefreshAsync().Result());
            if (c.refreshes) {
                EXPECT_TRUE(first.RefreshAsync().Result());
            }
        }
        if (c.leaves) {
            EXPECT_TRUE(first.LeaveAllocationAsync(place).IsCompleted());
        }
        auto second = Service("second").JoinAllocationAsync(code);
        if (c.placeFreed) {
            EXPECT_TRUE(second.IsCompleted());
        } else {
            EXPECT_EQ(ErrorOf(second).Kind(), ServiceErrorKind::Full);
        }
    }
}

TEST_F(FileRelayServiceTest, ClientsThatComeAndGoNeverFillAnEmptyHost) {
    FileRelayService host = Service("host");
    const auto [allocation, code] = Host(host, 3);
    // Ten clients pass through three places, so the fourth would be refused if leaving did not
    // free a place.
    for (int client = 0; client < 10; ++client) {
        FileRelayService guest = Service("guest " + std::to_string(client));
        const RelayJoinAllocation place = guest.JoinAllocationAsync(code).Result();
        ASSERT_TRUE(guest.LeaveAllocationAsync(place).IsCompleted()) << client;
        EXPECT_TRUE(guest.LeaveAllocationAsync(place).IsCompleted()) << "leaving twice is harmless";
    }
}

TEST_F(FileRelayServiceTest, JoinCodesAreReadInAnyCase) {
    FileRelayService host = Service("host");
    const auto [allocation, code] = Host(host, 3);
    std::string lower = code, mixed = code;
    for (std::size_t i = 0; i < code.size(); ++i) {
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
        if (i % 2 == 0) mixed[i] = lower[i];
    }
    // The player name contains the typed text, so the different spellings join as different
    // players, for which the host has three places.
    for (const std::string& typed : {code, lower, mixed}) {
        EXPECT_EQ(Service("guest " + typed).JoinAllocationAsync(typed).Result().hostAllocationId,
                  allocation.allocationId)
            << typed;
    }
}

// Two leases driven by one runtime hold the allocation and its only place for ten unseen times,
// then end one after the other.
TEST_F(FileRelayServiceTest, ALeaseKeepsItsHoldWhileTheRuntimeRunsAndGivesItBackAtTheEnd) {
    FileRelayService host = Service("host");
    const auto [allocation, code] = Host(host, 1);
    FileRelayService guest = Service("guest");
    const RelayJoinAllocation place = guest.JoinAllocationAsync(code).Result();
    Runtime runtime(RuntimeOptions{.name = "lease"});
    {
        // The leases take copies of the services, which keep the player id and the test's clock.
        // The inner block ends them before the runtime, whose frame hook they remove in their
        // destructors.
        auto hostLease = std::make_unique<FileRelayLease>(host, allocation.allocationId, &runtime);
        auto guestLease = std::make_unique<FileRelayLease>(guest, place, &runtime);
        // Ten unseen times pass in frames of a second, the relay's clock with them.
        for (std::int64_t second = 0; second < 10 * kRelayUnseenSeconds; ++second) {
            // The relay's clock moves before the tick, so a refresh in this frame records the new
            // second. The loop runs 10 * 180 = 1800 frames, with a refresh about every 30.
            ++now;
            runtime.Tick(1.0f);
        }
        // Full proves both leases at once: had the host's lapsed, the code would be unknown, and
        // had the guest's lapsed, this join would succeed.
        EXPECT_EQ(ErrorOf(Service("late").JoinAllocationAsync(code)).Kind(), ServiceErrorKind::Full)
            << "the guest still holds the only place";
        guestLease.reset();
        EXPECT_EQ(Service("later").JoinAllocationAsync(code).Result().hostAllocationId,
                  allocation.allocationId);
    }
    EXPECT_EQ(ErrorOf(guest.JoinAllocationAsync(code)).Reason(),
              static_cast<int>(ServiceReason::RelayJoinCodeNotFound));
}

// Checks that a registry survives writing and reading, then feeds Parse broken texts and expects
// it to refuse them with a fitting reason.
TEST(RelayRegistryTest, AcceptsOnlyAValidRegistry) {
    RelayRegistry registry;
    RelayRegistryEntry entry;
    entry.allocation = RelayAllocation{"abc123", "host", 2, "local", "127.0.0.1:4000"};
    entry.joinCode = "ABC234";
    entry.joined = {{"p1", "def456"}};
    entry.created = 1000;
    entry.lastSeen = 1500;
    entry.joinedSeen = {{"p1", 1400}};
    registry.Entries().push_back(entry);
    const std::string text = registry.Serialize();
    const auto back = RelayRegistry::Parse(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Entries().size(), 1u);
    EXPECT_EQ(back->Entries()[0].allocation.endpoint, "127.0.0.1:4000");
    EXPECT_EQ(back->Entries()[0].joined, entry.joined);
    EXPECT_EQ(back->Entries()[0].joinedSeen, entry.joinedSeen);
    EXPECT_EQ(back->Entries()[0].lastSeen, 1500);
    EXPECT_EQ(back->Serialize(), text);

    // A file of an older build has no last-seen times: each counts from the allocation's creation.
    auto old = nlohmann::json::parse(text);
    old["allocations"][0].erase("lastSeen");
    old["allocations"][0].erase("joinedSeen");
    const auto older = RelayRegistry::Parse(old.dump());
    ASSERT_TRUE(older);
    EXPECT_EQ(older->Entries()[0].lastSeen, 1000);
    EXPECT_EQ(older->Entries()[0].joinedSeen, (std::map<std::string, std::int64_t>{{"p1", 1000}}));

    // Replaces the first match in the valid text. The patterns depend on the exact spacing
    // Serialize writes, so the check reports a pattern that no longer matches.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string changed = text;
        const auto at = changed.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return changed.replace(at, from.size(), to);
    };
    // The second column must appear in the parser's message, so a row has to be refused for its
    // own kind of reason. 18446744073709551615 is 2^64 - 1, which would turn into -1 if forced
    // into a signed number. Three joined clients against a limit of 2 break the entry's own limit.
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
        {with("\"lastSeen\": 1500", "\"lastSeen\": \"soon\""), "wrong type"},
        {with("\"p1\": 1400", "\"p1\": -5"), "out of range"},
        {with("\"p1\": 1400", "\"p9\": 1400"), "names no joined player"},
        {std::string(RelayRegistry::kMaxFileBytes + 1, ' '), "larger"},
    };
    for (const auto& [input, why] : bad) {
        std::string error;
        EXPECT_FALSE(RelayRegistry::Parse(input, &error)) << why;
        EXPECT_NE(error.find(why), std::string::npos) << why << ": " << error;
    }
    // The same entry again, sound in itself, so only the repetition can be refused.
    registry.Entries().push_back(entry);
    std::string error;
    EXPECT_FALSE(RelayRegistry::Parse(registry.Serialize(), &error));
    EXPECT_NE(error.find("twice"), std::string::npos) << error;
}

TEST(RelayTransportTest, StartsOnlyWithUsableRelayData) {
    RelayTransport transport;
    EXPECT_FALSE(transport.StartServer());
    EXPECT_FALSE(transport.StartClient());
    // One defect per line: an empty endpoint, a limit of 0 and, for the client, an endpoint that
    // is no host and port.
    EXPECT_FALSE(transport.SetHostRelayData(RelayAllocation{"a", "host", 1, "local", ""}));
    EXPECT_FALSE(transport.SetHostRelayData(RelayAllocation{"a", "host", 0, "local", "127.0.0.1:5000"}));
    EXPECT_FALSE(transport.SetClientRelayData(RelayJoinAllocation{"b", "a", "local", "nowhere"}));

    // The server opens this port below, so it has to be a free one and not a fixed number.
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
