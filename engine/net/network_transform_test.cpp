// Pose synchronisation: thresholds, blending, teleports, and owner authority.
#include "engine/net/network_transform.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/log/log.h"
#include "engine/net/network_object.h"
#include "engine/testing/loopback_session.h"

namespace engine {
namespace {

// A transform whose owner decides the pose. It counts how often a received pose was applied, and a
// blend adds one for each frame it runs.
class OwnerTransform : public NetworkTransform {
public:
    int updates = 0;

protected:
    bool OnIsServerAuthoritative() const override { return false; }
    void OnTransformUpdated() override { ++updates; }
};

// T has to be a NetworkTransform or derive from it, as its interpolationTime is set here. The
// value is pinned because the tests count rounds against a 100 ms blend.
template <class T>
Prefab MoverPrefab(std::string name) {
    return Prefab{std::move(name), [](GameObject& root) {
                      root.AddComponent<NetworkObject>();
                      auto* sync = root.AddComponent<T>();
                      sync->interpolationTime = 0.1f;
                  }};
}

class NetworkTransformTest : public ::testing::Test {
protected:
    // Peer 0 is the host, 1 is "a" and 2 is "b". All of them register the same prefabs, and each
    // client is connected before the next one starts.
    void SetUp() override {
        for (const char* name : {"host", "a", "b"}) {
            session.AddPeer(name, [](NetworkManager& manager) {
                manager.Config().tickRate = 60;
                manager.Config().prefabs.Add(MoverPrefab<NetworkTransform>("ServerMover"));
                manager.Config().prefabs.Add(MoverPrefab<OwnerTransform>("OwnerMover"));
            });
        }
        ASSERT_TRUE(Peer(0).In([&] { return Peer(0)->StartHost(); }));
        for (int i = 1; i < 3; ++i) {
            ASSERT_TRUE(Peer(i).In([&] { return Peer(i)->StartClient(); }));
            ASSERT_TRUE(session.StepUntil([&] { return Peer(i)->IsConnectedClient(); }));
        }
    }
    LoopbackSession::Peer& Peer(int index) { return *session.Peers()[static_cast<std::size_t>(index)]; }
    // Spawns on the host and returns the host's copy; the tests use its network id to find the
    // copies on other peers. The name must be one registered in SetUp.
    NetworkObject* Spawn(const char* name, std::uint64_t owner) {
        return Peer(0).In([&] {
            auto* object = Instantiate(*Peer(0)->Config().prefabs.Find(name))->GetComponent<NetworkObject>();
            object->SpawnWithOwnership(owner);
            return object;
        });
    }
    // The object must already have reached that peer, because the lookup result is used unchecked.
    // Tests step the session after Spawn for this reason.
    Transform* On(int index, const NetworkObject* object) {
        return Peer(index)->FindSpawnedObject(object->NetworkObjectId())->GetTransform();
    }

    LoopbackSession session;
};

TEST_F(NetworkTransformTest, ServerPoseIsSentPastTheThresholdAndBlendedIn) {
    NetworkObject* mover = Spawn("ServerMover", NetworkManager::ServerClientId);
    session.Step(2);
    // Half of the default positionThreshold of 0.001.
    Peer(0).In([&] { mover->GetTransform()->SetPosition(Vec3(0.0005f, 0.0f, 0.0f)); });
    session.Step(10);
    EXPECT_EQ(On(1, mover)->Position().x, 0.0f) << "a move under the threshold is not sent";

    Peer(0).In([&] { mover->GetTransform()->SetPosition(Vec3(1.0f, 0.0f, 0.0f)); });
    session.Step(1);  // the host sends; the client receives it in its own tick of this round
    const float start = On(1, mover)->Position().x;
    session.Step(3);  // 50 ms of the 100 ms blend
    const float midway = On(1, mover)->Position().x;
    EXPECT_GT(midway, start);
    EXPECT_LT(midway, 1.0f);
    // Seven rounds of about 16.7 ms since the pose arrived make some 117 ms, past the end of the
    // 100 ms blend.
    session.Step(4);
    EXPECT_FLOAT_EQ(On(1, mover)->Position().x, 1.0f);
    EXPECT_FLOAT_EQ(On(2, mover)->Position().x, 1.0f);

    Peer(0).In([&] {
        // The scale changes along with the position, so the check on LocalScale shows that the
        // whole pose makes the jump.
        mover->GetComponent<NetworkTransform>()->Teleport(Vec3(50.0f, 0.0f, 0.0f), QuatIdentity(),
                                                          Vec3(2.0f));
    });
    session.Step(1);
    EXPECT_FLOAT_EQ(On(1, mover)->Position().x, 50.0f) << "a teleport is not blended";
    EXPECT_FLOAT_EQ(On(1, mover)->LocalScale().y, 2.0f);
}

TEST_F(NetworkTransformTest, OwnerDecidesItsPoseAndOthersCannot) {
    const std::uint64_t a = Peer(1)->LocalClientId();
    NetworkObject* mover = Spawn("OwnerMover", a);
    session.Step(2);
    // Moved on the owner's copy. The pose has to travel from a to the host and from there to b, so
    // both are checked.
    Peer(1).In([&] { On(1, mover)->SetPosition(Vec3(0.0f, 4.0f, 0.0f)); });
    session.Step(10);
    EXPECT_FLOAT_EQ(On(0, mover)->Position().y, 4.0f);
    EXPECT_FLOAT_EQ(On(2, mover)->Position().y, 4.0f);
    EXPECT_GT(Peer(2)->FindSpawnedObject(mover->NetworkObjectId())->GetComponent<OwnerTransform>()->updates,
              0);

    // Moves made by anyone else stay local to them.
    Peer(0).In([&] { mover->GetTransform()->SetPosition(Vec3(9.0f, 0.0f, 0.0f)); });
    // Neither the host nor b owns the object, so CanCommitToTransform() is false for them and
    // their moves are never published. Being the server gives the host no say here.
    Peer(2).In([&] { On(2, mover)->SetPosition(Vec3(-9.0f, 0.0f, 0.0f)); });
    session.Step(10);
    EXPECT_FLOAT_EQ(On(1, mover)->Position().y, 4.0f);
    EXPECT_FLOAT_EQ(On(1, mover)->Position().x, 0.0f);

    // A non-authority teleport only restarts the local blend.
    auto* syncOnB = Peer(2)->FindSpawnedObject(mover->NetworkObjectId())->GetComponent<OwnerTransform>();
    // Takes effect on b at once, without a step, but is not sent; the owner's z stays 0.
    Peer(2).In([&] { syncOnB->Teleport(Vec3(3.0f, 3.0f, 3.0f), QuatIdentity(), Vec3(1.0f)); });
    EXPECT_FLOAT_EQ(On(2, mover)->Position().z, 3.0f);
    session.Step(3);
    EXPECT_FLOAT_EQ(On(1, mover)->Position().z, 0.0f);

    Peer(1).In([&] {
        Peer(1)
            ->FindSpawnedObject(mover->NetworkObjectId())
            ->GetComponent<OwnerTransform>()
            ->Teleport(Vec3(20.0f, 0.0f, 0.0f), QuatIdentity(), Vec3(1.0f));
    });
    session.Step(2);  // the host hears it in the second round and relays it at once
    EXPECT_FLOAT_EQ(On(0, mover)->Position().x, 20.0f);
    EXPECT_FLOAT_EQ(On(2, mover)->Position().x, 20.0f);
}

TEST_F(NetworkTransformTest, PoseThatIsNotFiniteIsRefusedAndNotRelayed) {
    const std::uint64_t a = Peer(1)->LocalClientId();
    NetworkObject* mover = Spawn("OwnerMover", a);
    session.Step(2);
    auto* sync = Peer(1)->FindSpawnedObject(mover->NetworkObjectId())->GetComponent<OwnerTransform>();
    // A valid teleport first gives the other peers a known pose, x = 5, that the refused ones must
    // leave untouched.
    Peer(1).In([&] { sync->Teleport(Vec3(5.0f, 0.0f, 0.0f), QuatIdentity(), Vec3(1.0f)); });
    session.Step(3);
    ASSERT_FLOAT_EQ(On(2, mover)->Position().x, 5.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Created after the valid teleport, so it only sees warnings from the loop below.
    LogCapture log;
    // One pass for each way a pose is sent: the tick's ordinary update, then the teleport call.
    // Each has its own check on the server.
    for (const bool teleport : {false, true}) {
        Peer(1).In([&] {
            if (teleport) {
                sync->Teleport(Vec3(nan, 0.0f, 0.0f), QuatIdentity(), Vec3(1.0f));
            } else {
                // An infinite difference is over any finite threshold, so the next tick does send
                // this pose and the host gets to refuse it.
                On(1, mover)->SetPosition(Vec3(inf, 1.0f, 0.0f));
            }
        });
        session.Step(10);
        // Peer 0 shows that the host did not apply the pose, peer 2 that it was not passed on.
        for (int peer : {0, 2}) {
            EXPECT_FLOAT_EQ(On(peer, mover)->Position().x, 5.0f)
                << "peer " << peer << ", teleport " << teleport;
        }
    }
    // At least one refusal for each of the two passes.
    EXPECT_GE(log.Count(LogLevel::Warning, "not finite"), 2);
}

}  // namespace
}  // namespace engine
