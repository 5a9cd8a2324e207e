// A game object: a named node of a scene that owns its components (the first is its Transform).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene_host.h"
#include "engine/scene/transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    // A new root object of `scene`.
    static GameObject* Create(Scene& scene, std::string name = "GameObject");
    // A new root object of the host's active scene (a runtime is a host).
    static GameObject* Create(SceneHost& host, std::string name = "GameObject");
    // A new object under `parent`, in its runtime. Without a parent, a root of the active scene
    // of the current runtime: a shorthand for entry points and tests, which have one runtime in
    // hand; other code names the scene or host.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* GetTransform() const { return transform_; }
    Runtime& GetRuntime() const { return host_->GetRuntime(); }
    SceneHost& Host() const { return *host_; }
    Scene* GetScene() const;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // This object or an ancestor is being destroyed: its behaviours get no more frame calls.
    bool IsDestroyedInHierarchy() const;

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    // Adds a component; on an active object a behaviour gets Awake and OnEnable before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* component = owned.get();
        Attach(std::move(owned));
        return component;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->IsPendingDestroy()) continue;
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (c->IsPendingDestroy()) continue;
            if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
        }
        return found;
    }
    // Depth first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_) {
            if (T* own = GetComponent<T>()) return own;
        }
        for (Transform* child : transform_->Children()) {
            if (T* found = child->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go;) {
            if (includeInactive || go->activeInHierarchy_) {
                if (T* own = go->GetComponent<T>()) return own;
            }
            Transform* parent = go->transform_->Parent();
            go = parent ? parent->GetGameObject() : nullptr;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // The name of the prefab this root was instantiated from; empty for objects made otherwise.
    // The network layer tells peers which template to build by it.
    const std::string& PrefabName() const { return prefabName_; }

private:
    friend class Runtime;
    friend struct PrefabAccess;
    friend class Transform;
    friend class SceneManager;
    GameObject(SceneHost& host, std::string name);
    // A root of `scene`, not yet activated.
    static GameObject* Make(SceneHost& host, Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    // Brings activeInHierarchy in line with the parent and runs enable/disable calls below.
    void RefreshActive();

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (includeInactive || activeInHierarchy_) {
            for (T* c : GetComponents<T>()) found.push_back(c);
        }
        for (Transform* child : transform_->Children()) {
            child->GetGameObject()->CollectInChildren<T>(found, includeInactive);
        }
    }

    SceneHost* host_;
    Scene* scene_ = nullptr;  // set on roots; children take their root's
    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    std::string prefabName_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
