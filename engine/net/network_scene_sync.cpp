/*
 * Keeps clients in the scenes of the server and gives network objects that belong to a scene a
 * key, the scene name and a position, that works on both sides. A server load is numbered,
 * announced to the clients and then run through the event queue; once the engine reports the scene
 * loaded, its objects are indexed and spawned. A client starts the load it hears of, holds back
 * later messages while a load is awaited, and sends the number back when done. The engine's report
 * ends the wait on either side; otherwise only Reset clears it.
 */
#include "engine/net/network_scene_sync.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/net/network_connections.h"
#include "engine/net/network_object.h"
#include "engine/net/network_replication.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

// The seventeenth load pushes out the first, after which a client's late report for that first
// load is dropped as unknown.
constexpr std::size_t kRememberedSceneEvents = 16;

}  // namespace

// The index of scene objects is kept: Index skips objects that already have a key and would not
// enter them again. Event ids also go on counting, so a new session never reuses one that
// sceneEvents_ still remembers.
void NetworkSceneSync::Reset() {
    awaitedScenes_.clear();
    sceneEventIds_.clear();
    sceneEventModes_.clear();
    serverLoadInFlight_ = false;
}

void NetworkSceneSync::RaiseSceneEvent(SceneEvent event) {
    context_.events.Raise([this, event = std::move(event)] { sceneManager_.onSceneEvent.Invoke(event); });
}

std::vector<std::string> NetworkSceneSync::LoadedSceneNames() const {
    std::vector<std::string> names;
    auto& scenes = context_.runtime.Scenes();
    const Scene* active = scenes.ActiveScene();
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        const Scene* scene = scenes.GetSceneAt(i);
        // An unregistered scene is left out because the name is all that goes to a client, which
        // can load only what is registered.
        if (!scene->IsLoaded() || !scenes.IsRegistered(scene->Name())) continue;
        // The active scene comes first: a client loads it as its single scene.
        if (scene == active) {
            names.insert(names.begin(), scene->Name());
        } else {
            names.push_back(scene->Name());
        }
    }
    return names;
}

void NetworkSceneSync::Index(Scene& scene) {
    if (!context_.runtime.Scenes().IsRegistered(scene.Name())) return;
    std::uint32_t index = 0;
    const auto roots = scene.GetRootGameObjects();
    for (GameObject* root : roots) {
        for (NetworkObject* object : root->GetComponentsInChildren<NetworkObject>(true)) {
            // The position is taken before the skip below, so a skipped object still uses up its
            // number. With three objects of which the second is already spawned, the others get 0
            // and 2. Peers must count alike, or a key would name different objects.
            const std::uint32_t at = index++;
            if (object->hasSceneKey_ || object->IsSpawned()) continue;
            object->hasSceneKey_ = true;
            object->isSceneObject_ = true;
            object->sceneName_ = scene.Name();
            object->sceneIndex_ = at;
            sceneObjects_[SceneKey{scene.Name(), at}] = object;
        }
    }
}

NetworkObject* NetworkSceneSync::FindSceneObject(const std::string& sceneName, std::uint32_t index) const {
    auto it = sceneObjects_.find(SceneKey{sceneName, index});
    // Null both for an unknown key and for an entry whose object is gone but has not been swept
    // out yet.
    return it == sceneObjects_.end() ? nullptr : it->second.Get();
}

void NetworkSceneSync::SpawnLoadedScenes() {
    for (const auto& name : LoadedSceneNames()) SpawnSceneObjects(name);
}

void NetworkSceneSync::SpawnSceneObjects(const std::string& sceneName) {
    if (!context_.IsServer() || !context_.IsRunning()) return;
    // Keys sort by scene name and then by position, so one scene's objects lie next to each other.
    // The walk starts at position 0 or the first one after it and ends at the next scene's name.
    for (auto it = sceneObjects_.lower_bound(SceneKey{sceneName, 0});
         it != sceneObjects_.end() && it->first.first == sceneName; ++it) {
        NetworkObject* object = it->second.Get();
        if (!object || object->IsSpawned()) continue;
        objects_.Spawn(*object, NetworkContext::ServerClientId, false, true);
    }
}

void NetworkSceneSync::OnEngineSceneLoaded(Scene& scene, LoadSceneMode mode) {
    if (!context_.runtime.Scenes().IsRegistered(scene.Name())) return;
    // Indexing comes before the offline check, so scenes loaded before a session starts already
    // have their keys when SpawnLoadedScenes runs.
    Index(scene);
    if (context_.state == NetworkConnectionState::Offline) return;
    if (context_.IsServer()) {
        SpawnSceneObjects(scene.Name());
        // A registered scene the game loads by itself gets its objects spawned too, but only the
        // scene named by Load ends the load in flight.
        if (serverLoadInFlight_ && scene.Name() == serverLoadScene_) {
            serverLoadInFlight_ = false;
            RaiseSceneEvent(
                SceneEvent{SceneEventType::LoadComplete, context_.localClientId, scene.Name(), mode});
        }
        return;
    }
    auto awaited = awaitedScenes_.find(scene.Name());
    // A scene the server did not ask for was loaded locally: it raises no scene event and sends no
    // report.
    if (awaited == awaitedScenes_.end()) return;
    awaitedScenes_.erase(awaited);
    sceneEventModes_.erase(scene.Name());
    RaiseSceneEvent(SceneEvent{SceneEventType::LoadComplete, context_.localClientId, scene.Name(), mode});
    // Only loads announced through OnSceneLoad have an id to confirm. Scenes loaded by
    // FollowServer while joining end here without a report.
    if (auto event = sceneEventIds_.find(scene.Name()); event != sceneEventIds_.end()) {
        if (NetworkLinks::Peer* server = context_.links.Server()) {
            context_.links.Enqueue(*server, NetworkDelivery::Reliable,
                                   SceneLoadedMessage{event->second, scene.Name()});
        }
        sceneEventIds_.erase(event);
    }
}

void NetworkSceneSync::OnEngineSceneUnloaded(Scene&) {
    std::erase_if(sceneObjects_, [](const auto& entry) { return !entry.second; });
}

// The first check that fails decides the answer, and nothing has changed by then. A client in a
// session gets ServerOnlyAction even when scene management is off.
SceneEventProgressStatus NetworkSceneSync::Load(const std::string& sceneName, LoadSceneMode mode) {
    if (context_.state == NetworkConnectionState::Offline) return SceneEventProgressStatus::NotListening;
    if (!context_.IsServer()) return SceneEventProgressStatus::ServerOnlyAction;
    if (!context_.config.enableSceneManagement) return SceneEventProgressStatus::SceneManagementNotEnabled;
    if (!context_.runtime.Scenes().IsRegistered(sceneName)) {
        Log::Error("Scene '{}' is not registered and cannot be loaded over the network", sceneName);
        return SceneEventProgressStatus::SceneNotRegistered;
    }
    // One name and one flag track the load, so a second one has to wait until the first completes
    // here.
    if (serverLoadInFlight_) return SceneEventProgressStatus::SceneEventInProgress;
    serverLoadInFlight_ = true;
    serverLoadScene_ = sceneName;
    const std::uint32_t eventId = nextSceneEventId_++;
    sceneEvents_.emplace_back(eventId, std::make_pair(sceneName, mode));
    if (sceneEvents_.size() > kRememberedSceneEvents) sceneEvents_.erase(sceneEvents_.begin());
    // The clients hear of the load before any object of the new scene.
    context_.links.EnqueueTo(connections_.RemoteIds(), NetworkDelivery::Reliable,
                             SceneLoadMessage{eventId, sceneName, static_cast<std::uint8_t>(mode)});
    RaiseSceneEvent(SceneEvent{SceneEventType::Load, context_.localClientId, sceneName, mode});
    context_.events.Then([this, sceneName, mode] { context_.runtime.Scenes().LoadScene(sceneName, mode); });
    return SceneEventProgressStatus::Started;
}

// The first registered name decides for the rest. If the server has A and B and this client only
// B, A is loaded as single, which drops B, so B is loaded again on top. If A is already there,
// only missing scenes are added. An unregistered name does not count as the first.
bool NetworkSceneSync::FollowServer(const std::vector<std::string>& sceneNames) {
    if (!context_.config.enableSceneManagement) return true;
    auto& scenes = context_.runtime.Scenes();
    bool firstRegistered = true;
    bool reloadAll = false;
    for (const auto& name : sceneNames) {
        if (!scenes.IsRegistered(name)) {
            Log::Warning("The server is in scene '{}', which is not registered here", name);
            continue;
        }
        const bool loaded = scenes.GetSceneByName(name) != nullptr;
        if (firstRegistered) reloadAll = !loaded;
        const bool single = firstRegistered && reloadAll;
        firstRegistered = false;
        if (loaded && !reloadAll) continue;
        const LoadSceneMode mode = single ? LoadSceneMode::Single : LoadSceneMode::Additive;
        // A load that did not start must not be awaited, since no completion would ever take it
        // off the list.
        if (!scenes.LoadScene(name, mode)) continue;
        awaitedScenes_.insert(name);
        sceneEventModes_[name] = mode;
        RaiseSceneEvent(SceneEvent{SceneEventType::Load, context_.localClientId, name, mode});
    }
    return awaitedScenes_.empty();
}

bool NetworkSceneSync::OnSceneLoad(const SceneLoadMessage& message) {
    constexpr std::uint64_t server = NetworkContext::ServerClientId;
    if (!context_.config.enableSceneManagement) {
        context_.Drop(server, MessageType::SceneLoad, "networked scene loading is off here");
        // True lets the messages that follow go on. False would make them wait for a scene that is
        // not coming.
        return true;
    }
    if (!context_.runtime.Scenes().IsRegistered(message.sceneName)) {
        context_.Drop(server, MessageType::SceneLoad,
                      fmt::format("scene '{}' is not registered here", message.sceneName));
        return true;
    }
    const auto mode = static_cast<LoadSceneMode>(message.mode);
    if (!context_.runtime.Scenes().LoadScene(message.sceneName, mode)) return true;
    awaitedScenes_.insert(message.sceneName);
    sceneEventIds_[message.sceneName] = message.eventId;
    sceneEventModes_[message.sceneName] = mode;
    RaiseSceneEvent(SceneEvent{SceneEventType::Load, context_.localClientId, message.sceneName, mode});
    // What the server sent after the load belongs to the new scene: it waits until it is there.
    return awaitedScenes_.empty();
}

void NetworkSceneSync::OnSceneLoadedByClient(std::uint64_t senderId, const SceneLoadedMessage& message) {
    auto it = std::find_if(sceneEvents_.begin(), sceneEvents_.end(),
                           [&](const auto& event) { return event.first == message.eventId; });
    // Number and name must both match a remembered load. The entry stays afterwards because each
    // client reports the same one, and the mode is taken from it, not from the client.
    if (it == sceneEvents_.end() || it->second.first != message.sceneName) {
        context_.Drop(senderId, MessageType::SceneLoaded,
                      fmt::format("no scene load {} of '{}'", message.eventId, message.sceneName));
        return;
    }
    RaiseSceneEvent(SceneEvent{SceneEventType::LoadComplete, senderId, message.sceneName, it->second.second});
}

}  // namespace engine
