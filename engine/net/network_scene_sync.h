// Networked scenes on the wire: indexes the network objects that are part of registered scenes,
// spawns them on the server, makes a client follow the server's loads (holding back what the
// server sent after a load until the scene is there) and reports completed loads.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/network_context.h"
#include "engine/net/network_message.h"
#include "engine/net/network_scene_manager.h"
#include "engine/scene/object.h"

namespace engine {

class NetworkConnections;
class NetworkObject;
class NetworkReplication;
class Scene;

class NetworkSceneSync {
public:
    NetworkSceneSync(NetworkContext& context, NetworkReplication& objects, NetworkConnections& connections,
                     NetworkSceneManager& sceneManager)
        : context_(context), objects_(objects), connections_(connections), sceneManager_(sceneManager) {}

    void Index(Scene& scene);
    NetworkObject* FindSceneObject(const std::string& sceneName, std::uint32_t index) const;
    // Registered loaded scenes, the active one first.
    std::vector<std::string> LoadedSceneNames() const;
    void SpawnLoadedScenes();
    // Server: a load it started has not completed here yet (approvals wait for it).
    bool LoadInFlight() const { return serverLoadInFlight_; }
    // Client: loads the server asked for are not done yet.
    bool Awaiting() const { return !awaitedScenes_.empty(); }
    void Reset();

    SceneEventProgressStatus Load(const std::string& sceneName, LoadSceneMode mode);
    void OnEngineSceneLoaded(Scene& scene, LoadSceneMode mode);
    void OnEngineSceneUnloaded(Scene& scene);
    // Client: follows the scenes of the server it joined, or one it loads; false while a load is awaited.
    bool FollowServer(const std::vector<std::string>& scenes);
    bool OnSceneLoad(const SceneLoadMessage& message);
    // Server: a client reports a load complete.
    void OnSceneLoadedByClient(std::uint64_t senderId, const SceneLoadedMessage& message);

private:
    using SceneKey = std::pair<std::string, std::uint32_t>;

    void SpawnSceneObjects(const std::string& sceneName);
    void RaiseSceneEvent(SceneEvent event);

    NetworkContext& context_;
    NetworkReplication& objects_;
    NetworkConnections& connections_;
    NetworkSceneManager& sceneManager_;
    std::map<SceneKey, Ref<NetworkObject>> sceneObjects_;
    std::set<std::string> awaitedScenes_;                 // client: loads the server asked for, not done yet
    std::map<std::string, std::uint32_t> sceneEventIds_;  // client: scene → event to confirm
    std::map<std::string, LoadSceneMode> sceneEventModes_;
    bool serverLoadInFlight_ = false;
    std::string serverLoadScene_;
    std::uint32_t nextSceneEventId_ = 1;
    std::vector<std::pair<std::uint32_t, std::pair<std::string, LoadSceneMode>>>
        sceneEvents_;  // server: recent loads
};

}  // namespace engine
