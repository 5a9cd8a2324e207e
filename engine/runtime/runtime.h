// One game instance: its scenes, clock, objects, per-runtime state and frame loop. Several
// runtimes in one process share nothing (a host and its clients in one test).
//
// Frame order, Tick(dt):
//   1. the clock advances; EarlyUpdate hooks (posted completions, input)
//   2. Start for every behaviour enabled since the last start pass
//   3. as many fixed steps as the accumulator allows, each: start pass, FixedUpdate,
//      FixedStep hooks (physics and its callbacks)
//   4. start pass, Update, Update hooks (routines)
//   5. LateUpdate, LateUpdate hooks (network send)
//   6. EndOfFrame hooks, then deferred destruction, then deferred scene loads
// Behaviours are visited in creation order; ones created during a phase are first visited in
// the next frame's phases. A behaviour is updated only once it has started, and only in the
// phases its class overrides (FixedUpdate, Update, LateUpdate): the first visit to a call the
// class leaves out drops the behaviour from that phase for good.
//
// Life cycle of a behaviour: Awake (once, when first on an active object), OnEnable (each time
// it becomes enabled and active), Start (once, before its first update), OnDisable, OnDestroy
// (once, if it woke). Destroy takes effect at the end of the frame: OnDisable and OnDestroy run
// then and every reference reads as empty from then on. DestroyImmediate does all of it at once.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/event/event.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/layers.h"
#include "engine/scene/object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene_host.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;

enum class FramePhase { EarlyUpdate, FixedStep, Update, LateUpdate, EndOfFrame };

struct RuntimeOptions {
    std::string name = "runtime";
    std::filesystem::path dataDir;     // persistent data (saves, preferences); may be empty in tests
    std::filesystem::path contentDir;  // read-only built-in content
};

struct ApplicationEvents {
    Event<bool> focusChanged;
    Event<bool> pauseChanged;
    Event<> quitting;
};

class Runtime final : public SceneHost {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime whose code is running: the one ticking, or the one a Scope made current.
    // A new runtime becomes current when none is.
    static Runtime& Current();
    static Runtime* CurrentOrNull();

    class Scope {
    public:
        explicit Scope(Runtime& runtime);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        SceneHost* previous_;
    };
    void MakeCurrent();

    const std::string& Name() const { return options_.name; }
    const RuntimeOptions& Options() const { return options_; }
    Time& GetTime() { return time_; }
    SceneManager& Scenes() override { return *scenes_; }
    LayerTable& Layers() { return layers_; }
    PrefabRegistry& Prefabs() { return prefabs_; }
    ApplicationEvents& Application() { return application_; }

    // Per-runtime state of type T (what would be a static elsewhere), made on first use,
    // destroyed with the runtime in reverse order of creation. T is made from Runtime& when it can be.
    template <class T>
    T& Get() {
        const std::type_index key(typeid(T));
        if (auto it = slotIndex_.find(key); it != slotIndex_.end()) return *static_cast<T*>(it->second);
        std::unique_ptr<SlotBase> holder;
        if constexpr (std::is_constructible_v<T, Runtime&>) {
            holder = std::make_unique<Slot<T>>(*this);
        } else {
            holder = std::make_unique<Slot<T>>();
        }
        T* value = &static_cast<Slot<T>*>(holder.get())->value;
        holder->key = key;
        slots_.push_back(std::move(holder));
        slotIndex_.emplace(key, value);
        return *value;
    }
    template <class T>
    T* Find() {
        auto it = slotIndex_.find(std::type_index(typeid(T)));
        return it == slotIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Runs one frame of `unscaledSeconds`.
    void Tick(float unscaledSeconds);
    // Runs `frames` frames of `unscaledSeconds` each.
    void Step(int frames, float unscaledSeconds = 1.0f / 60.0f);
    bool IsTicking() const override { return ticking_; }

    using HookId = std::uint64_t;
    // Hooks of one phase run by ascending order, then by registration.
    HookId AddFrameHook(FramePhase phase, std::function<void()> hook, int order = 0);
    void RemoveFrameHook(HookId id);

    void SetApplicationFocus(bool hasFocus);
    void SetApplicationPause(bool paused);
    // Tells behaviours and listeners that the game is quitting; the frame loop stops.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }

    // Objects and behaviours alive in this runtime.
    std::size_t ObjectCount() const { return objects_.size(); }
    std::size_t BehaviourCount() const;
    // Behaviours the frame loop still visits in a phase: all but those whose class is known to
    // leave the call out.
    std::size_t BehavioursInPhase(BehaviourPhase phase) const;

    // Destruction, used by the free functions below.
    void Destroy(Object* object, float delaySeconds = 0.0f);
    void DestroyImmediate(Object* object) override;

private:
    struct SlotBase {
        virtual ~SlotBase() = default;
        std::type_index key{typeid(void)};
    };
    template <class T>
    struct Slot final : SlotBase {
        template <class... A>
        explicit Slot(A&&... args) : value(std::forward<A>(args)...) {}
        T value;
    };
    struct Hook {
        HookId id;
        FramePhase phase;
        int order;
        std::function<void()> run;
    };
    struct DelayedDestroy {
        double time;
        Ref<Object> target;
    };

    void Adopt(std::unique_ptr<GameObject> object) override;
    void RegisterBehaviour(Behaviour* behaviour) override;
    void UnregisterBehaviour(Behaviour* behaviour);
    void QueueStart(Behaviour* behaviour) override;
    void LeavePhase(Behaviour* behaviour, BehaviourPhase phase) override;
    void RunStartPass();
    template <class Visit>
    void ForEachStartedBehaviour(const std::vector<Behaviour*>& list, Visit visit);
    template <class Visit>
    void ForEachStartedBehaviour(Visit visit);
    template <class Visit>
    void ForEachStartedBehaviour(BehaviourPhase phase, Visit visit);
    void RunHooks(FramePhase phase);
    void RunDestroyQueue();
    void DestroyGameObjectNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void MarkDestroying(GameObject* object);
    void NotifyDisable(GameObject* object);
    void NotifyDestroy(GameObject* object);
    void FreeGameObject(GameObject* object);
    void CompactBehaviours();
    void DestroyAllObjects();

    RuntimeOptions options_;
    Time time_;
    LayerTable layers_;
    PrefabRegistry prefabs_;
    ApplicationEvents application_;
    std::unique_ptr<SceneManager> scenes_;

    std::unordered_map<std::uint64_t, std::unique_ptr<GameObject>> objects_;
    // Every behaviour, and per phase those not known to leave the call out; both in creation order.
    std::vector<Behaviour*> behaviours_;
    bool behavioursHaveHoles_ = false;
    std::array<std::vector<Behaviour*>, kBehaviourPhaseCount> phases_;
    std::array<bool, kBehaviourPhaseCount> phasesHaveHoles_{};
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Hook> hooks_;
    HookId nextHookId_ = 0;
    bool hooksDirty_ = false;

    std::vector<std::unique_ptr<SlotBase>> slots_;
    std::unordered_map<std::type_index, void*> slotIndex_;

    bool ticking_ = false;
    bool quitRequested_ = false;
};

// Destroys a game object (with its children and components) or a component at the end of the
// frame, or after `delaySeconds` of scaled time.
void Destroy(Object* object, float delaySeconds = 0.0f);
void DestroyImmediate(Object* object);
// Keeps a root object across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
