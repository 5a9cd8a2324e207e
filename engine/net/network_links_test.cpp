// Batching per peer and channel, the transport's size limit, and closing a link.
#include "engine/net/network_links.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/log/log.h"

namespace engine {
namespace {

// Records what is sent; payloads may be at most `limit` bytes.
class RecordingTransport final : public NetworkTransport {
public:
    // Owns a copy of the payload, because Send gets a view of an outbox that NetworkLinks clears
    // right after the call.
    struct Sent {
        std::uint64_t transportId;
        NetworkDelivery channel;
        std::vector<std::uint8_t> payload;
    };

    explicit RecordingTransport(std::size_t limit) : limit_(limit) {}
    bool StartServer() override { return true; }
    bool StartClient() override { return true; }
    void Shutdown() override {}
    void Send(std::uint64_t transportId, std::span<const std::uint8_t> payload,
              NetworkDelivery channel) override {
        sent.push_back(Sent{transportId, channel, {payload.begin(), payload.end()}});
    }
    bool PollEvent(TransportEvent&) override { return false; }
    void DisconnectRemoteClient(std::uint64_t transportId) override {
        closed.push_back(transportId);
        // The number of sends made before this close, which lets a test check that a flush came
        // ahead of the disconnect.
        closedAfterSends.push_back(sent.size());
    }
    void DisconnectLocalClient() override {}
    // A fixed id, so a peer added with transport id 99 is the one that Server() finds.
    std::uint64_t ServerTransportId() const override { return 99; }
    std::size_t MaxPayloadSize(NetworkDelivery) const override { return limit_; }

    std::vector<Sent> sent;
    std::vector<std::uint64_t> closed;
    std::vector<std::size_t> closedAfterSends;

private:
    std::size_t limit_;
};

class NetworkLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<RecordingTransport>(64);
        // The raw pointer is taken before the move, since links owns the transport afterwards; it
        // stays valid for as long as links keeps that transport.
        transport = owned.get();
        links.SetTransport(std::move(owned));
    }
    // Enqueue treats a frame as plain bytes, so a run of one value is enough, and different fills
    // tell frames apart.
    static std::vector<std::uint8_t> Frame(std::size_t size, std::uint8_t fill) {
        return std::vector<std::uint8_t>(size, fill);
    }

    NetworkStatistics statistics;
    // Declared after the statistics it holds a reference to, so it is destroyed before them.
    NetworkLinks links{statistics};
    RecordingTransport* transport = nullptr;
};

TEST_F(NetworkLinksTest, FramesGoOutAsOneBatchPerPeerAndChannelAndAFullBatchLeavesEarly) {
    // Peers live in a std::map, which keeps references to its entries valid while others are
    // added, so this one stays usable after the next Add.
    NetworkLinks::Peer& a = links.Add(10, 1);
    NetworkLinks::Peer& b = links.Add(20, 2);
    links.Enqueue(a, NetworkDelivery::Reliable, Frame(30, 1));
    links.Enqueue(a, NetworkDelivery::Unreliable, Frame(5, 2));
    links.Enqueue(b, NetworkDelivery::Reliable, Frame(10, 3));
    links.Enqueue(a, NetworkDelivery::Reliable, Frame(30, 4));
    EXPECT_TRUE(transport->sent.empty()) << "nothing leaves before a flush while the batches fit";

    links.Enqueue(a, NetworkDelivery::Reliable, Frame(10, 5));  // 70 > 64: the first two leave
    ASSERT_EQ(transport->sent.size(), 1u);
    EXPECT_EQ(transport->sent[0].transportId, 10u);
    EXPECT_EQ(transport->sent[0].payload.size(), 60u);

    links.FlushAll();
    // The early batch of 60 bytes is followed by three from the flush: 10 reliable and 5
    // unreliable for the first peer, 10 reliable for the second. Together that is 85 bytes.
    ASSERT_EQ(transport->sent.size(), 4u);
    std::size_t total = 0;
    for (const auto& sent : transport->sent) total += sent.payload.size();
    EXPECT_EQ(total, 85u);
    EXPECT_EQ(statistics.bytesSent, 85u);
    // Counts frames, not payloads: five were queued, though only four batches left.
    EXPECT_EQ(statistics.messagesSent, 5u);
    links.FlushAll();
    EXPECT_EQ(transport->sent.size(), 4u) << "a flushed batch is empty";
}

TEST_F(NetworkLinksTest, AFrameOverTheLimitIsRefusedAndTheBatchGoesOn) {
    NetworkLinks::Peer& a = links.Add(10, 1);
    LogCapture log;
    // One byte over the fixture's limit of 64. The refusal leaves the outbox untouched, so the
    // 8-byte frame after it goes out alone.
    links.Enqueue(a, NetworkDelivery::Reliable, Frame(65, 1));
    links.Enqueue(a, NetworkDelivery::Reliable, Frame(8, 2));
    links.FlushAll();
    EXPECT_EQ(log.Count(LogLevel::Warning, "over the transport's limit"), 1);
    ASSERT_EQ(transport->sent.size(), 1u);
    EXPECT_EQ(transport->sent[0].payload, Frame(8, 2));
}

TEST_F(NetworkLinksTest, LinksAreFoundBothWaysAndClosingSendsWhatIsQueuedFirst) {
    NetworkLinks::Peer& a = links.Add(10, 1);
    links.Add(99, 0);
    EXPECT_EQ(links.ByClient(1), &a);
    EXPECT_EQ(links.ByTransport(10), &a);
    EXPECT_EQ(links.Server()->transportId, 99u);

    links.Enqueue(a, NetworkDelivery::Reliable, Frame(4, 7));
    // Flushes the 4 queued bytes before closing, so the close finds one send already recorded. The
    // map entry behind the reference is gone after this, so the checks below look it up by id
    // only.
    links.Remove(1, true);
    EXPECT_EQ(transport->closed, std::vector<std::uint64_t>{10});
    EXPECT_EQ(transport->closedAfterSends, std::vector<std::size_t>{1}) << "the last words went first";
    EXPECT_EQ(links.ByClient(1), nullptr);
    EXPECT_EQ(links.ByTransport(10), nullptr);
    EXPECT_FALSE(links.HasClient(1));

    links.Add(30, 3);
    // Without closing, the transport is not called, and the only recorded close remains that of
    // transport id 10.
    links.Remove(3, false);
    EXPECT_EQ(transport->closed.size(), 1u) << "a link that went down by itself is only forgotten";
}

}  // namespace
}  // namespace engine
