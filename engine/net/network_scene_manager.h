// Networked scene loading: the server loads a registered scene and every client follows, also a
// client that joins later. A scene name that comes from the network is only ever looked up
// among the scenes registered with the runtime's scene manager.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/event/event.h"
#include "engine/scene/scene_manager.h"

namespace engine {

class NetworkManager;

enum class SceneEventType { Load, LoadComplete };

struct SceneEvent {
    SceneEventType type = SceneEventType::Load;
    std::uint64_t clientId = 0;  // the peer that loads (on the server: also each client that finished)
    std::string sceneName;
    LoadSceneMode mode = LoadSceneMode::Single;
};

enum class SceneEventProgressStatus {
    Started,
    NotListening,
    ServerOnlyAction,
    SceneManagementNotEnabled,
    SceneNotRegistered,
    SceneEventInProgress,
};

class NetworkSceneManager {
public:
    explicit NetworkSceneManager(NetworkManager& manager) : manager_(manager) {}
    NetworkSceneManager(const NetworkSceneManager&) = delete;
    NetworkSceneManager& operator=(const NetworkSceneManager&) = delete;

    // Server: loads the scene here at the end of the frame and tells every client to load it.
    SceneEventProgressStatus LoadScene(std::string_view sceneName, LoadSceneMode mode);

    // Raised when a networked load starts on this peer, when it completes here, and on the
    // server when a client reports that it completed.
    Event<const SceneEvent&> onSceneEvent;

private:
    NetworkManager& manager_;
};

}  // namespace engine
