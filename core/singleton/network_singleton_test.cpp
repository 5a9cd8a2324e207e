/*
 * Checks the singleton rule on network behaviours, first in a bare runtime and then on a host in a
 * loopback session. The first test covers registration and duplicates; the second covers the order
 * of steps when a spawned manager is destroyed. The two manager types share objects, which shows
 * that losing one component leaves the other in place.
 */
#include "core/singleton/network_singleton.h"

#include <gtest/gtest.h>

#include "engine/net/network_object.h"
#include "engine/testing/loopback_session.h"

namespace vexmold {
namespace {

using engine::GameObject;
using engine::NetworkManager;
using engine::NetworkObject;
using engine::Ref;

class StatsManager : public NetworkSingleton<StatsManager> {
public:
    // Where to note what the instance slot held when the networked clean-up ran.
    StatsManager** seen = nullptr;

protected:
    void OnNetworkDespawn() override {
        // Reads the slot during the despawn callback, before the base class clears it.
        if (seen) *seen = Instance();
    }
};
class ChatManager : public NetworkSingleton<ChatManager> {};

engine::Prefab ManagersPrefab() {
    return engine::Prefab{"Managers", [](GameObject& root) {
                              root.AddComponent<NetworkObject>();
                              root.AddComponent<StatsManager>();
                              root.AddComponent<ChatManager>();
                          }};
}

TEST(NetworkSingletonTest, FirstRegistersADuplicateLosesOnlyItsComponent) {
    engine::Runtime runtime;
    engine::Runtime::Scope scope(runtime);
    auto* first = GameObject::Create("first")->AddComponent<StatsManager>();
    GameObject* second = GameObject::Create("second");
    auto* chat = second->AddComponent<ChatManager>();
    Ref<StatsManager> duplicate(second->AddComponent<StatsManager>());
    // A duplicate is only marked for destruction when it awakes; the tick carries that out.
    runtime.Tick(0.0f);
    EXPECT_EQ(StatsManager::Instance(), first);
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(ChatManager::Instance(), chat) << "another type is not a duplicate";
    EXPECT_EQ(second->GetComponent<ChatManager>(), chat);
}

TEST(NetworkSingletonTest, NetworkedCleanUpRunsBeforeTheRegistrationIsCleared) {
    engine::LoopbackSession session;
    auto& host = session.AddPeer(
        "host", [](NetworkManager& manager) { manager.Config().prefabs.Add(ManagersPrefab()); });
    ASSERT_TRUE(host.In([&] { return host->StartHost(); }));
    // A marker that is never dereferenced. It tells a callback that did not run from one that
    // found the slot null.
    StatsManager* seen = reinterpret_cast<StatsManager*>(1);
    StatsManager* stats = host.In([&] {
        GameObject* root = engine::Instantiate(*host->Config().prefabs.Find("Managers"));
        root->GetComponent<NetworkObject>()->Spawn();
        auto* manager = root->GetComponent<StatsManager>();
        manager->seen = &seen;
        return manager;
    });
    // Instance() looks in the current runtime, so the checks are made inside the host's.
    host.In([&] { EXPECT_EQ(StatsManager::Instance(), stats); });
    // Destroys the component alone, so the object and its ChatManager remain.
    host.In([&] { engine::Destroy(stats); });
    session.Step(1);
    EXPECT_EQ(seen, stats) << "despawned while still registered";
    host.In([&] {
        EXPECT_EQ(StatsManager::Instance(), nullptr);
        EXPECT_NE(ChatManager::Instance(), nullptr);
    });
}

}  // namespace
}  // namespace vexmold
