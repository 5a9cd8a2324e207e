#include "engine/scene/prefab.h"

#include "engine/scene/game_object.h"

namespace engine {

struct PrefabAccess {
    static void MarkInstance(GameObject& root, const Prefab& prefab) { root.prefabName_ = prefab.name; }
};

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    GameObject* root = GameObject::Create(prefab.name + "(Clone)", parent);
    root->SetActive(false);
    PrefabAccess::MarkInstance(*root, prefab);
    if (prefab.build) prefab.build(*root);
    root->SetActive(prefab.activeOnInstantiate);
    return root;
}

GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
    GameObject* root = GameObject::Create(prefab.name + "(Clone)", parent);
    root->SetActive(false);
    root->GetTransform()->SetPositionAndRotation(position, rotation);
    PrefabAccess::MarkInstance(*root, prefab);
    if (prefab.build) prefab.build(*root);
    root->SetActive(prefab.activeOnInstantiate);
    return root;
}

void PrefabRegistry::Register(Prefab prefab) {
    std::string name = prefab.name;
    prefabs_.insert_or_assign(std::move(name), std::move(prefab));
}

bool PrefabRegistry::Remove(const std::string& name) { return prefabs_.erase(name) > 0; }

const Prefab* PrefabRegistry::Find(const std::string& name) const {
    auto it = prefabs_.find(name);
    return it == prefabs_.end() ? nullptr : &it->second;
}

}  // namespace engine
