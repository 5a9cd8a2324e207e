// Prefabs are builder functions: Instantiate makes an inactive root, lets the builder fill it,
// then activates it, so every component of the prefab exists before any of them wakes.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/math/math.h"

namespace engine {

class GameObject;
class SceneHost;
class Transform;

struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
    bool activeOnInstantiate = true;
};

// The clone is named "<name>(Clone)": a root of the host's active scene (a runtime is a host), or
// a child of `parent` whose local pose starts at identity. Without a host or parent, the clone goes
// to the current runtime, as GameObject::Create's shorthand does (entry points and tests).
GameObject* Instantiate(const Prefab& prefab, SceneHost& host);
GameObject* Instantiate(const Prefab& prefab, SceneHost& host, const Vec3& position, const Quat& rotation);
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
