// A player's teleport as the other peers see it: one jump, never a blend across the distance.
#include <gtest/gtest.h>

#include "creature/runtime/movement/creature_mover.h"
#include "creature/runtime/movement/owner_network_transform.h"
#include "engine/input/input_event_queue.h"
#include "engine/net/network_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/loopback_session.h"

namespace vexmold {
namespace {

using engine::Vec3;

// A bare player without gravity, and no ground is built either, so only a teleport or steering can
// change its position. Interpolation is on both in the rigid body and in the network transform,
// since either of them could smear a jump.
engine::Prefab PlayerPrefab() {
    return engine::Prefab{"Player", [](engine::GameObject& root) {
                              root.AddComponent<engine::NetworkObject>();
                              auto* body = root.AddComponent<engine::Rigidbody>();
                              body->SetUseGravity(false);
                              body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
                              root.AddComponent<engine::SphereCollider>();
                              // At the test's 60 ticks per second, 0.2 seconds spans 12 ticks, so
                              // a blended teleport would show in-between positions for several
                              // frames.
                              root.AddComponent<OwnerNetworkTransform>()->interpolationTime = 0.2f;
                              root.AddComponent<CreatureMover>();
                          }};
}

TEST(CreatureMoverNetwork, OtherPeersSeeATeleportAsOneJump) {
    engine::LoopbackSession session;
    for (const char* name : {"host", "player"}) {
        session.AddPeer(name, [](engine::NetworkManager& manager) {
            manager.Config().tickRate = 60;
            manager.Config().prefabs.Add(PlayerPrefab());
        });
    }
    auto& host = *session.Peers()[0];
    auto& player = *session.Peers()[1];
    ASSERT_TRUE(host.In([&] { return host->StartHost(); }));
    ASSERT_TRUE(player.In([&] { return player->StartClient(); }));
    // The spawn below needs the client's id, so the connection has to stand first.
    ASSERT_TRUE(session.StepUntil([&] { return player->IsConnectedClient(); }));
    engine::NetworkObject* onHost = host.In([&] {
        auto* object = engine::Instantiate(*host->Config().prefabs.Find("Player"))
                           ->GetComponent<engine::NetworkObject>();
        // The client owns the creature while the host only mirrors it, so what the host shows has
        // travelled over the network.
        object->SpawnWithOwnership(player->LocalClientId());
        return object;
    });
    ASSERT_TRUE(
        session.StepUntil([&] { return player->FindSpawnedObject(onHost->NetworkObjectId()) != nullptr; }));
    auto* mover = player->FindSpawnedObject(onHost->NetworkObjectId())->GetComponent<CreatureMover>();
    session.Step(5);

    const Vec3 destination(30.0f, 0.0f, 0.0f);
    player.In([&] { mover->Teleport(destination, engine::QuatIdentity(), false, false); });
    bool arrived = false;
    for (int frame = 0; frame < 30; ++frame) {
        session.Step(1);
        const float x = host.In([&] { return onHost->GetTransform()->Position().x; });
        // Each frame has to show x close to 0 or close to 30; a blended value such as 15 fails at
        // once.
        EXPECT_TRUE(std::abs(x) < 0.01f || std::abs(x - destination.x) < 0.01f)
            << "frame " << frame << ": " << x;
        arrived = arrived || std::abs(x - destination.x) < 0.01f;
    }
    // Without this check the loop would also pass if the host's copy had stayed at 0 for all 30
    // frames.
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(player.In([&] { return mover->GetTransform()->Position().x; }), destination.x, 0.01f);

    // Keys pressed on another peer do not steer a creature it does not own.
    auto keys = host.In([&] { return engine::InputEventQueue::Install(*host.runtime); });
    // The key goes down on the host and stays down, so the host's own copy of the mover gets 30
    // steps in which it could wrongly react.
    keys->KeyDown(engine::KeyCode::W);
    session.Step(30);
    EXPECT_NEAR(host.In([&] { return onHost->GetTransform()->Position().z; }), 0.0f, 1e-3f);
    EXPECT_NEAR(player.In([&] { return mover->GetTransform()->Position().z; }), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace vexmold
