/*
 * Builds live objects from prefabs and keeps prefabs by name. The Instantiate overloads each
 * create a root, switch it off, set a pose when one is given, then hand over to Fill, which runs
 * the builder and sets the final active state. The registry only stores and looks up prefabs; a
 * caller passes what Find returns to Instantiate.
 */
#include "engine/scene/prefab.h"

#include "engine/scene/game_object.h"

namespace engine {

struct PrefabAccess {
    static void MarkInstance(GameObject& root, const Prefab& prefab) { root.prefabName_ = prefab.name; }
};

namespace {

// Fills an inactive root, then activates it, so every component exists before any wakes.
GameObject* Fill(GameObject* root, const Prefab& prefab) {
    // The root keeps the bare prefab name: prefab "Orc" gives an object named "Orc(Clone)" marked
    // "Orc". It is marked first, so the builder can already rely on it.
    PrefabAccess::MarkInstance(*root, prefab);
    // A prefab without a builder is allowed and yields a bare root.
    if (prefab.build) prefab.build(*root);
    root->SetActive(prefab.activeOnInstantiate);
    return root;
}

GameObject* Inactive(GameObject* root) {
    root->SetActive(false);
    return root;
}

}  // namespace

GameObject* Instantiate(const Prefab& prefab, SceneHost& host) {
    return Fill(Inactive(GameObject::Create(host, prefab.name + "(Clone)")), prefab);
}

GameObject* Instantiate(const Prefab& prefab, SceneHost& host, const Vec3& position, const Quat& rotation) {
    GameObject* root = Inactive(GameObject::Create(host, prefab.name + "(Clone)"));
    root->GetTransform()->SetPositionAndRotation(position, rotation);
    return Fill(root, prefab);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return Fill(Inactive(GameObject::Create(prefab.name + "(Clone)", parent)), prefab);
}

GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
    GameObject* root = Inactive(GameObject::Create(prefab.name + "(Clone)", parent));
    // Position and rotation are world values even under a parent, and are set before the builder
    // runs.
    root->GetTransform()->SetPositionAndRotation(position, rotation);
    return Fill(root, prefab);
}

void PrefabRegistry::Register(Prefab prefab) {
    // Copied first, because moving the name out of the prefab would leave the stored prefab
    // nameless.
    std::string name = prefab.name;
    prefabs_.insert_or_assign(std::move(name), std::move(prefab));
}

bool PrefabRegistry::Remove(const std::string& name) { return prefabs_.erase(name) > 0; }

// The pointer leads into the map: Remove ends it, and registering the same name again changes what
// it shows.
const Prefab* PrefabRegistry::Find(const std::string& name) const {
    auto it = prefabs_.find(name);
    return it == prefabs_.end() ? nullptr : &it->second;
}

}  // namespace engine
