/*
 * Owns the loaded scenes and swaps them by running registered builders. LoadScene either queues a
 * request while the host ticks or goes straight to LoadNow, and RunPendingLoads later works off
 * the queue. The active scene decides where new root objects land, so LoadNow points it at the new
 * scene while the builder runs. Unloading destroys the roots through the host, which owns the
 * objects.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_host.h"

namespace engine {

SceneManager::SceneManager(SceneHost& host) : host_(host) {
    // Held apart from scenes_, so counting, lookup by name and single loads pass it by. It takes
    // handle 0; other scenes count up from 1.
    persistent_ = std::make_unique<Scene>(host, "DontDestroyOnLoad", 0);
    // An untitled scene is active from the start, so objects can be made before any load.
    scenes_.push_back(std::make_unique<Scene>(host, "Untitled", nextHandle_++));
    active_ = scenes_.back().get();
}

// Defined here because the header only declares Scene, and unique_ptr needs the full type to
// delete it.
SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, SceneBuilder builder) {
    builders_.insert_or_assign(std::move(name), std::move(builder));
}

bool SceneManager::IsRegistered(std::string_view name) const { return builders_.find(name) != builders_.end(); }

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '{}' is not registered", name);
        return false;
    }
    if (host_.IsTicking()) {
        // The name is copied since the caller's view may be gone by the time the queue runs. A
        // queued load also returns true.
        pending_.push_back({std::string(name), mode});
    } else {
        LoadNow(std::string(name), mode);
    }
    return true;
}

bool SceneManager::UnloadScene(std::string_view name) {
    Scene* scene = GetSceneByName(name);
    if (!scene) return false;
    UnloadNow(scene);
    return true;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    // The persistent scene can't be made active, so new objects don't land there by default.
    if (!scene || !scene->IsLoaded() || scene == persistent_.get()) return false;
    if (scene == active_) return true;
    Scene* previous = active_;
    active_ = scene;
    activeSceneChanged.Invoke(previous, scene);
    return true;
}

// With two loaded scenes of one name, the one loaded first is found.
Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& scene : scenes_) {
        if (scene->Name() == name) return scene.get();
    }
    return nullptr;
}

int SceneManager::SceneCount() const { return static_cast<int>(scenes_.size()); }

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= SceneCount()) return nullptr;
    return scenes_[static_cast<std::size_t>(index)].get();
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Only roots carry a scene_ and stand in a roots_ list, so a child can't be moved alone.
    if (object->GetTransform()->Parent()) {
        Log::Warning("DontDestroyOnLoad works on root objects; '{}' has a parent", object->Name());
        return;
    }
    Scene* from = object->scene_;
    if (from == persistent_.get()) return;
    if (from) std::erase(from->roots_, object);
    object->scene_ = persistent_.get();
    persistent_->roots_.push_back(object);
}

void SceneManager::LoadNow(const std::string& name, LoadSceneMode mode) {
    auto builder = builders_.find(name);
    if (builder == builders_.end()) return;
    if (mode == LoadSceneMode::Single) {
        while (!scenes_.empty()) UnloadNow(scenes_.back().get());
    }
    scenes_.push_back(std::make_unique<Scene>(host_, name, nextHandle_++));
    Scene* scene = scenes_.back().get();
    // After a single load this is null, as the old scenes are already gone.
    Scene* previous = active_;
    if (mode == LoadSceneMode::Single || !active_) {
        active_ = scene;
        activeSceneChanged.Invoke(previous, scene);
    }
    // Objects the builder makes land in the new scene.
    Scene* keepActive = active_;
    active_ = scene;
    builder->second(*scene);
    // An additive load gives the active role back before sceneLoaded, so handlers see the lasting
    // active scene.
    active_ = keepActive;
    sceneLoaded.Invoke(*scene, mode);
}

void SceneManager::UnloadNow(Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& s) { return s.get() == scene; });
    if (it == scenes_.end()) return;
    // Copied because destroying objects edits roots_. The Refs cover a root destroyed as a side
    // effect of an earlier one: Get then returns null and it is skipped.
    const auto roots = scene->roots_;
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (const auto& ref : refs) {
        if (GameObject* object = ref.Get()) host_.DestroyImmediate(object);
    }
    scene->loaded_ = false;
    // Taken out of the list but kept alive to the end of the call, so sceneUnloaded handlers can
    // still read the scene.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
    sceneUnloaded.Invoke(*owned);
}

Scene& SceneManager::SceneForNewObjects() {
    if (!active_) {
        scenes_.push_back(std::make_unique<Scene>(host_, "Untitled", nextHandle_++));
        active_ = scenes_.back().get();
    }
    return *active_;
}

void SceneManager::RunPendingLoads() {
    // Emptied before the loop, so a load queued by a builder or handler waits for the next call
    // and doesn't alter the list being walked.
    auto pending = std::move(pending_);
    pending_.clear();
    for (const auto& load : pending) LoadNow(load.name, load.mode);
}

void SceneManager::UnloadEverything() {
    while (!scenes_.empty()) UnloadNow(scenes_.back().get());
    // Persistent objects go last, after every other scene; the persistent scene itself stays.
    const auto roots = persistent_->roots_;
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (const auto& ref : refs) {
        if (GameObject* object = ref.Get()) host_.DestroyImmediate(object);
    }
}

}  // namespace engine
