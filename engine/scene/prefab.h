// Prefabs are builder functions: Instantiate makes an inactive root, lets the builder fill it,
// then activates it, so every component of the prefab exists before any of them wakes.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/math/math.h"

namespace engine {

class GameObject;
class Transform;

struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
    bool activeOnInstantiate = true;
};

// The clone is named "<name>(Clone)". With a parent, its local pose starts at identity.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);

// Prefabs by name, per runtime (content loaders add and remove them).
class PrefabRegistry {
public:
    void Register(Prefab prefab);
    bool Remove(const std::string& name);
    const Prefab* Find(const std::string& name) const;

private:
    std::map<std::string, Prefab, std::less<>> prefabs_;
};

}  // namespace engine
