// Test fixture: a host and one client linked in process, each with a player's creature that
// carries the health components; creatures float (no gravity) where the test puts them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creature/runtime/health/creature_health.h"
#include "creature/runtime/health/creature_health_components.h"
#include "creature/model/creature_template.h"
#include "creature/runtime/seams/world_mode_seam.h"
#include "engine/net/network_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/testing/loopback_session.h"

namespace vexmold::testing {

// A root object of the current runtime by name, or null.
inline engine::GameObject* FindRoot(std::string_view name) {
    auto& scenes = engine::Runtime::Current().Scenes();
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        for (engine::GameObject* root : scenes.GetSceneAt(i)->GetRootGameObjects()) {
            if (root->Name() == name) return root;
        }
    }
    return nullptr;
}

inline engine::Prefab NetworkedCreaturePrefab() {
    CreatureTemplateSettings settings;
    settings.name = "Creature";
    settings.addComponents = [](engine::GameObject& creature) {
        creature.AddComponent<engine::NetworkObject>();
        creature.AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
        creature.GetComponent<engine::Rigidbody>()->SetUseGravity(false);
        AddCreatureHealthComponents(creature);
    };
    return MakeCreatureTemplate(settings);
}

class HealthSession : public ::testing::Test {
protected:
    static constexpr int kHost = 0;
    static constexpr int kClient = 1;

    template <class F>
    decltype(auto) In(int peer, F&& work) {
        return Peer(peer).In(std::forward<F>(work));
    }

    void SetUp() override {
        for (const char* name : {"host", "client"}) {
            session.AddPeer(name, [this](engine::NetworkManager& manager) {
                manager.Config().prefabs.Add(NetworkedCreaturePrefab());
                for (const engine::Prefab& prefab : extraPrefabs) manager.Config().prefabs.Add(prefab);
            });
        }
        ASSERT_TRUE(Peer(kHost).In([&] { return Peer(kHost)->StartHost(); }));
        ASSERT_TRUE(Peer(kClient).In([&] { return Peer(kClient)->StartClient(); }));
        ASSERT_TRUE(session.StepUntil([&] { return Peer(kClient)->IsConnectedClient(); }));
        In(kHost, [&] { engine::Runtime::Current().Get<WorldModeSeam>().mode = worldMode; });
        hostCreature = SpawnCreature(Peer(kHost)->LocalClientId(), engine::Vec3(0.0f, 0.0f, -5.0f));
        clientCreature = SpawnCreature(Peer(kClient)->LocalClientId(), engine::Vec3(0.0f, 0.0f, 5.0f));
        ASSERT_TRUE(
            session.StepUntil([&] { return On(kClient, clientCreature) && On(kClient, hostCreature); }));
    }

    engine::LoopbackSession::Peer& Peer(int index) {
        return *session.Peers()[static_cast<std::size_t>(index)];
    }

    // A creature spawned by the host: a player object of `owner`, or the server's own non-player one.
    std::uint64_t SpawnCreature(std::uint64_t owner, const engine::Vec3& position, bool player = true) {
        return Peer(kHost).In([&] {
            engine::GameObject* object = engine::Instantiate(*Peer(kHost)->Config().prefabs.Find("Creature"));
            object->GetTransform()->SetPosition(position);
            auto* network = object->GetComponent<engine::NetworkObject>();
            if (player) {
                network->SpawnAsPlayerObject(owner);
            } else {
                network->Spawn();
            }
            return network->NetworkObjectId();
        });
    }

    template <class T = CreatureHealth>
    T* On(int peer, std::uint64_t creature) {
        engine::NetworkObject* object = Peer(peer)->FindSpawnedObject(creature);
        return object ? object->GetGameObject()->GetComponent<T>() : nullptr;
    }
    void Step(int frames = 1, float seconds = 1.0f / 60.0f) { session.Step(frames, seconds); }

    // The host's world; hunger stays off unless a test asks for it.
    Mode worldMode = Mode::Creative;
    // Further network templates, registered on both peers; fill before SetUp.
    std::vector<engine::Prefab> extraPrefabs;
    engine::LoopbackSession session;
    std::uint64_t hostCreature = 0;
    std::uint64_t clientCreature = 0;
};

}  // namespace vexmold::testing
