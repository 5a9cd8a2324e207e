/*
 * Builds game objects and keeps activeInHierarchy_ in step with an object's own flag, its parent
 * and its destruction. Creation goes through Make, which leaves the object inactive, and
 * RefreshActive then wakes it. Attach and RefreshActive split the activation of components between
 * them: Attach handles those added to an active object, RefreshActive those already there when the
 * state flips.
 */
#include "engine/scene/game_object.h"

#include <cstdlib>

#include "engine/log/log.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace engine {

GameObject* GameObject::Make(SceneHost& host, Scene& scene, std::string name) {
    // The constructor is private, so std::make_unique could not reach it.
    auto owned = std::unique_ptr<GameObject>(new GameObject(host, std::move(name)));
    GameObject* object = owned.get();
    host.Adopt(std::move(owned));
    auto transform = std::make_unique<Transform>();
    object->transform_ = transform.get();
    // activeInHierarchy_ is still false here, so attaching the transform activates nothing.
    object->Attach(std::move(transform));
    object->scene_ = &scene;
    scene.roots_.push_back(object);
    return object;
}

GameObject* GameObject::Create(Scene& scene, std::string name) {
    SceneHost& host = scene.Host();
    Scene* into = &scene;
    if (!scene.IsLoaded()) {
        Log::Error("Scene '{}' is unloaded; '{}' goes to the active scene", scene.Name(), name);
        into = &host.Scenes().SceneForNewObjects();
    }
    GameObject* object = Make(host, *into, std::move(name));
    object->RefreshActive();
    return object;
}

GameObject* GameObject::Create(SceneHost& host, std::string name) {
    GameObject* object = Make(host, host.Scenes().SceneForNewObjects(), std::move(name));
    object->RefreshActive();
    return object;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    if (!parent) {
        SceneHost* host = SceneHost::CurrentOrNull();
        if (!host) {
            Log::Error("No runtime is current to make '{}' in", name);
            std::abort();
        }
        return Create(*host, std::move(name));
    }
    // The parent's host decides, whichever runtime is current. The object starts as a root and no
    // RefreshActive follows, so its activation has to come out of SetParent.
    SceneHost& host = parent->GetGameObject()->Host();
    GameObject* object = Make(host, host.Scenes().SceneForNewObjects(), std::move(name));
    object->transform_->SetParent(parent, false);
    return object;
}

GameObject::GameObject(SceneHost& host, std::string name) : Object(std::move(name)), host_(&host) {}

GameObject::~GameObject() = default;

Scene* GameObject::GetScene() const {
    // scene_ counts on roots alone, so a child's own value is not consulted.
    const GameObject* root = this;
    while (root->transform_->Parent()) root = root->transform_->Parent()->GetGameObject();
    return root->scene_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

bool GameObject::IsDestroyedInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->Parent()) {
        if (t->GetGameObject()->IsPendingDestroy()) return true;
    }
    return false;
}

void GameObject::SetLayer(int layer) {
    // Accepts 0 to 31; for 32 or -1 the object keeps its former layer.
    if (layer < 0 || layer >= LayerTable::kCount) {
        Log::Error("Layer {} is out of range for '{}'", layer, Name());
        return;
    }
    layer_ = layer;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner is set and the component stored before EngineActivate, so an Awake run from there
    // can already query its siblings and find itself.
    raw->gameObject_ = this;
    raw->SetName(Name());
    components_.push_back(std::move(component));
    if (auto* behaviour = dynamic_cast<Behaviour*>(raw)) host_->RegisterBehaviour(behaviour);
    if (activeInHierarchy_) raw->EngineActivate();
}

void GameObject::RefreshActive() {
    const Transform* parent = transform_->Parent();
    // A child with activeSelf_ set under an inactive parent yields false, and waits for the
    // parent's own refresh to reach it.
    const bool shouldBeActive =
        activeSelf_ && !destroying_ && (!parent || parent->GetGameObject()->activeInHierarchy_);
    if (shouldBeActive == activeInHierarchy_) return;
    // Set before any call goes out: a component added during the walk is not in the snapshot, and
    // Attach activates it because it sees the new flag.
    activeInHierarchy_ = shouldBeActive;

    // Calls may add, remove or destroy components and children: walk snapshots.
    std::vector<Ref<Component>> components;
    components.reserve(components_.size());
    for (const auto& c : components_) components.emplace_back(c.get());
    for (const auto& ref : components) {
        Component* c = ref.Get();
        if (!c || c->GetGameObject() != this) continue;
        if (shouldBeActive) {
            // Tested again for each component, since an earlier one's call may have deactivated
            // the object in a nested refresh.
            if (activeInHierarchy_) c->EngineActivate();
        } else {
            c->EngineDeactivate();
        }
    }
    std::vector<Ref<GameObject>> children;
    children.reserve(transform_->Children().size());
    for (Transform* child : transform_->Children()) children.emplace_back(child->GetGameObject());
    for (const auto& ref : children) {
        // Skips children destroyed or moved away meanwhile. A child whose state does not change
        // ends the descent there.
        if (GameObject* child = ref.Get(); child && child->transform_->Parent() == transform_) child->RefreshActive();
    }
}

}  // namespace engine
