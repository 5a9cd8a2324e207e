// A loaded scene: the root objects it holds. Scenes are made and unloaded by the SceneManager.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/scene_host.h"

namespace engine {

class GameObject;

class Scene {
public:
    // The name is taken by value and moved in; the host is kept by pointer and must outlive the
    // scene.
    Scene(SceneHost& host, std::string name, int handle) : host_(&host), name_(std::move(name)), handle_(handle) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int Handle() const { return handle_; }
    bool IsLoaded() const { return loaded_; }
    Runtime& GetRuntime() const { return host_->GetRuntime(); }
    SceneHost& Host() const { return *host_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }

private:
    friend class SceneManager;
    friend class Runtime;
    friend class GameObject;
    friend class Transform;

    SceneHost* host_;
    std::string name_;
    int handle_;
    // True from construction; the manager clears it once the scene's objects are destroyed, before
    // sceneUnloaded handlers run.
    bool loaded_ = true;
    // Root objects only, not owned here. Destroying or reparenting a root changes this list, so
    // copy it before such a loop.
    std::vector<GameObject*> roots_;
};

}  // namespace engine
