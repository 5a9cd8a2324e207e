// What scenes and their objects need from the game instance that owns them. The runtime is the
// implementation; code in the scene folder reaches its runtime only through this.
#pragma once

#include <memory>

namespace engine {

class Behaviour;
class GameObject;
class Object;
class Runtime;
class SceneManager;

enum class BehaviourPhase : unsigned char;

class SceneHost {
public:
    SceneHost(const SceneHost&) = delete;
    SceneHost& operator=(const SceneHost&) = delete;

    // The runtime this host is; scene code only hands it on.
    Runtime& GetRuntime() const { return runtime_; }
    virtual SceneManager& Scenes() = 0;
    virtual bool IsTicking() const = 0;
    virtual void DestroyImmediate(Object* object) = 0;

    // The host whose code is running: the runtime ticking or the one a Runtime::Scope made
    // current. For entry points and tests only (see GameObject::Create).
    static SceneHost* CurrentOrNull();

protected:
    explicit SceneHost(Runtime& runtime) : runtime_(runtime) {}
    ~SceneHost() = default;
    static void SetCurrent(SceneHost* host);

private:
    friend class GameObject;
    friend class Behaviour;
    // Takes ownership of a new game object.
    virtual void Adopt(std::unique_ptr<GameObject> object) = 0;
    virtual void RegisterBehaviour(Behaviour* behaviour) = 0;
    virtual void QueueStart(Behaviour* behaviour) = 0;
    // Called by a behaviour whose class does not override the phase's call.
    virtual void LeavePhase(Behaviour* behaviour, BehaviourPhase phase) = 0;

    Runtime& runtime_;
};

}  // namespace engine
