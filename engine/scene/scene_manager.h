// Scenes by name from registered builders. Loading a single scene unloads the others and
// destroys their objects, except those marked to persist across scene loads.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event/event.h"

namespace engine {

class GameObject;
class Scene;
class SceneHost;

enum class LoadSceneMode { Single, Additive };
using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    explicit SceneManager(SceneHost& host);
    ~SceneManager();

    void Register(std::string name, SceneBuilder builder);
    bool IsRegistered(std::string_view name) const;

    // Loads a registered scene: during a frame, at the end of that frame; otherwise at once.
    // False (and an error logged) for a name that is not registered.
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's objects at once. False when no loaded scene has the name.
    bool UnloadScene(std::string_view name);

    Scene* ActiveScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(std::string_view name) const;
    // Loaded scenes, without the persistent one.
    int SceneCount() const;
    // The loaded scene at `index` (0 to SceneCount() - 1), in load order; null out of range.
    Scene* GetSceneAt(int index) const;
    Scene& PersistentScene() { return *persistent_; }
    // Moves a root object (and what it carries) to the persistent scene.
    void DontDestroyOnLoad(GameObject* object);

    Event<Scene&, LoadSceneMode> sceneLoaded;
    Event<Scene&> sceneUnloaded;
    Event<Scene*, Scene*> activeSceneChanged;

private:
    friend class Runtime;
    friend class GameObject;
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
    };
    void LoadNow(const std::string& name, LoadSceneMode mode);
    void UnloadNow(Scene* scene);
    void RunPendingLoads();
    void UnloadEverything();
    // The scene new root objects go to, made when every scene was unloaded.
    Scene& SceneForNewObjects();

    SceneHost& host_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<PendingLoad> pending_;
    int nextHandle_ = 1;
};

}  // namespace engine
