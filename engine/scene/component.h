// A component attached to a game object. Plain components have no life-cycle calls; see Behaviour.
#pragma once

#include <vector>

#include "engine/scene/object.h"

namespace engine {

class GameObject;
class Transform;
class Runtime;

class Component : public Object {
public:
    GameObject* GetGameObject() const { return gameObject_; }
    Transform* GetTransform() const;
    Runtime& GetRuntime() const;

    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    // Shortcuts to the game object's component queries (defined in game_object.h).
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

protected:
    Component() : Object("") {}

    // Life-cycle entry points used by the engine; Behaviour turns them into its virtual calls.
    virtual void EngineActivate() {}
    virtual void EngineDeactivate() {}
    virtual void EngineDestroy() {}

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* gameObject_ = nullptr;
};

}  // namespace engine
