#include "engine/runtime/runtime.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {
constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
}  // namespace

Runtime::Runtime(RuntimeOptions options) : SceneHost(*this), options_(std::move(options)) {
    if (!SceneHost::CurrentOrNull()) SetCurrent(this);
    Scope scope(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
}

Runtime::~Runtime() {
    {
        Scope scope(*this);
        DestroyAllObjects();
        // Newest first; a destructor that looks up state already gone finds nothing, not a
        // dangling entry.
        while (!slots_.empty()) {
            std::unique_ptr<SlotBase> slot = std::move(slots_.back());
            slots_.pop_back();
            slotIndex_.erase(slot->key);
            slot.reset();
        }
        scenes_.reset();
    }
    if (SceneHost::CurrentOrNull() == this) SetCurrent(nullptr);
}

Runtime& Runtime::Current() {
    Runtime* current = CurrentOrNull();
    if (!current) {
        Log::Error("No runtime is current");
        std::abort();
    }
    return *current;
}

Runtime* Runtime::CurrentOrNull() {
    SceneHost* host = SceneHost::CurrentOrNull();
    return host ? &host->GetRuntime() : nullptr;
}

Runtime::Scope::Scope(Runtime& runtime) : previous_(SceneHost::CurrentOrNull()) { SetCurrent(&runtime); }
Runtime::Scope::~Scope() { SetCurrent(previous_); }

void Runtime::MakeCurrent() { SetCurrent(this); }

std::size_t Runtime::BehaviourCount() const {
    return static_cast<std::size_t>(
        std::count_if(behaviours_.begin(), behaviours_.end(), [](Behaviour* b) { return b != nullptr; }));
}

std::size_t Runtime::BehavioursInPhase(BehaviourPhase phase) const {
    const auto& list = phases_[static_cast<std::size_t>(phase)];
    return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [](Behaviour* b) { return b != nullptr; }));
}

void Runtime::Adopt(std::unique_ptr<GameObject> object) {
    const std::uint64_t id = object->InstanceId();
    objects_.emplace(id, std::move(object));
}

namespace {

void RemoveFromList(std::vector<Behaviour*>& list, bool& hasHoles, Behaviour* behaviour, std::size_t& index) {
    if (index < list.size() && list[index] == behaviour) {
        list[index] = nullptr;
        hasHoles = true;
    }
    index = kNoIndex;
}

}  // namespace

void Runtime::RegisterBehaviour(Behaviour* behaviour) {
    behaviour->registryIndex_ = behaviours_.size();
    behaviours_.push_back(behaviour);
    // In every phase until its class shows it does not override the call (Behaviour::LeavePhase).
    for (std::size_t p = 0; p < kBehaviourPhaseCount; ++p) {
        behaviour->phaseIndex_[p] = phases_[p].size();
        phases_[p].push_back(behaviour);
    }
}

void Runtime::UnregisterBehaviour(Behaviour* behaviour) {
    RemoveFromList(behaviours_, behavioursHaveHoles_, behaviour, behaviour->registryIndex_);
    for (std::size_t p = 0; p < kBehaviourPhaseCount; ++p) {
        RemoveFromList(phases_[p], phasesHaveHoles_[p], behaviour, behaviour->phaseIndex_[p]);
    }
}

void Runtime::LeavePhase(Behaviour* behaviour, BehaviourPhase phase) {
    const auto p = static_cast<std::size_t>(phase);
    RemoveFromList(phases_[p], phasesHaveHoles_[p], behaviour, behaviour->phaseIndex_[p]);
}

void Runtime::QueueStart(Behaviour* behaviour) { startQueue_.emplace_back(behaviour); }

void Runtime::RunStartPass() {
    if (startQueue_.empty()) return;
    // Only those queued before the pass: ones enabled by a Start wait for the next pass.
    auto batch = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : batch) {
        Behaviour* behaviour = ref.Get();
        if (!behaviour || behaviour->started_) continue;
        if (!behaviour->IsActiveAndEnabled()) {
            // Start waits until it is enabled again; RunEnable queues it then.
            behaviour->startQueued_ = false;
            continue;
        }
        behaviour->started_ = true;
        behaviour->startQueued_ = false;
        behaviour->Start();
    }
}

template <class Visit>
void Runtime::ForEachStartedBehaviour(const std::vector<Behaviour*>& list, Visit visit) {
    // Index walk over the count at the start: additions wait for the next frame, removals leave holes.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = list[i];
        if (behaviour && behaviour->started_ && behaviour->IsActiveAndEnabled()) visit(behaviour);
    }
}

template <class Visit>
void Runtime::ForEachStartedBehaviour(Visit visit) {
    ForEachStartedBehaviour(behaviours_, visit);
}

template <class Visit>
void Runtime::ForEachStartedBehaviour(BehaviourPhase phase, Visit visit) {
    ForEachStartedBehaviour(phases_[static_cast<std::size_t>(phase)], visit);
}

void Runtime::RunHooks(FramePhase phase) {
    if (hooksDirty_) {
        std::stable_sort(hooks_.begin(), hooks_.end(), [](const Hook& a, const Hook& b) {
            return a.order != b.order ? a.order < b.order : a.id < b.id;
        });
        hooksDirty_ = false;
    }
    const std::vector<Hook> snapshot = hooks_;
    for (const Hook& hook : snapshot) {
        if (hook.phase != phase) continue;
        const bool stillThere =
            std::any_of(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id == hook.id; });
        if (stillThere) hook.run();
    }
}

Runtime::HookId Runtime::AddFrameHook(FramePhase phase, std::function<void()> hook, int order) {
    const HookId id = ++nextHookId_;
    hooks_.push_back({id, phase, order, std::move(hook)});
    hooksDirty_ = true;
    return id;
}

void Runtime::RemoveFrameHook(HookId id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Runtime::Tick(float unscaledSeconds) {
    Scope scope(*this);
    ticking_ = true;
    time_.BeginFrame(unscaledSeconds);
    RunHooks(FramePhase::EarlyUpdate);
    RunStartPass();
    while (time_.NextFixedStep()) {
        RunStartPass();
        ForEachStartedBehaviour(BehaviourPhase::FixedUpdate, [](Behaviour* b) { b->FixedUpdate(); });
        RunHooks(FramePhase::FixedStep);
    }
    time_.EndFixedSteps();
    RunStartPass();
    ForEachStartedBehaviour(BehaviourPhase::Update, [](Behaviour* b) { b->Update(); });
    RunHooks(FramePhase::Update);
    ForEachStartedBehaviour(BehaviourPhase::LateUpdate, [](Behaviour* b) { b->LateUpdate(); });
    RunHooks(FramePhase::LateUpdate);
    RunHooks(FramePhase::EndOfFrame);
    RunDestroyQueue();
    CompactBehaviours();
    ticking_ = false;
    scenes_->RunPendingLoads();
}

void Runtime::Step(int frames, float unscaledSeconds) {
    for (int i = 0; i < frames; ++i) Tick(unscaledSeconds);
}

void Runtime::SetApplicationFocus(bool hasFocus) {
    Scope scope(*this);
    ForEachStartedBehaviour([hasFocus](Behaviour* b) { b->OnApplicationFocus(hasFocus); });
    application_.focusChanged.Invoke(hasFocus);
}

void Runtime::SetApplicationPause(bool paused) {
    Scope scope(*this);
    ForEachStartedBehaviour([paused](Behaviour* b) { b->OnApplicationPause(paused); });
    application_.pauseChanged.Invoke(paused);
}

void Runtime::Quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    Scope scope(*this);
    ForEachStartedBehaviour([](Behaviour* b) { b->OnApplicationQuit(); });
    application_.quitting.Invoke();
}

void Runtime::Destroy(Object* object, float delaySeconds) {
    if (!object || object->IsPendingDestroy()) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("A Transform cannot be destroyed; destroy its game object instead");
        return;
    }
    if (delaySeconds > 0.0f) {
        delayedDestroys_.push_back({time_.TimeSinceStart() + delaySeconds, Ref<Object>(object)});
        return;
    }
    object->pendingDestroy_ = true;
    destroyQueue_.emplace_back(object);
}

void Runtime::DestroyImmediate(Object* object) {
    if (!object || object->destroying_) return;
    Scope scope(*this);
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObjectNow(go);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(component)) {
            Log::Error("A Transform cannot be destroyed; destroy its game object instead");
            return;
        }
        DestroyComponentNow(component);
    }
}

void Runtime::RunDestroyQueue() {
    const double now = time_.TimeSinceStart();
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (it->time <= now) {
            if (Object* target = it->target.Get(); target && !target->IsPendingDestroy()) {
                target->pendingDestroy_ = true;
                destroyQueue_.emplace_back(target);
            }
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy may destroy more: keep going until the queue stays empty.
    while (!destroyQueue_.empty()) {
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : batch) {
            if (Object* object = ref.Get()) DestroyImmediate(object);
        }
    }
}

void Runtime::MarkDestroying(GameObject* object) {
    object->destroying_ = true;
    for (const auto& c : object->components_) c->destroying_ = true;
    for (Transform* child : object->transform_->Children()) MarkDestroying(child->GetGameObject());
}

void Runtime::NotifyDisable(GameObject* object) {
    for (const auto& c : object->components_) c->EngineDeactivate();
    for (Transform* child : object->transform_->Children()) NotifyDisable(child->GetGameObject());
}

void Runtime::NotifyDestroy(GameObject* object) {
    for (const auto& c : object->components_) c->EngineDestroy();
    for (Transform* child : object->transform_->Children()) NotifyDestroy(child->GetGameObject());
}

void Runtime::FreeGameObject(GameObject* object) {
    const auto children = object->transform_->Children();
    for (Transform* child : children) FreeGameObject(child->GetGameObject());
    for (const auto& c : object->components_) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(c.get())) UnregisterBehaviour(behaviour);
        c->ClearHandle();
    }
    object->ClearHandle();
    object->transform_->children_.clear();
    objects_.erase(object->InstanceId());
}

void Runtime::DestroyGameObjectNow(GameObject* object) {
    MarkDestroying(object);
    // The calls below must see a consistent tree, so nothing is detached until they are done.
    NotifyDisable(object);
    NotifyDestroy(object);
    object->activeInHierarchy_ = false;
    object->transform_->DetachFromParent();
    FreeGameObject(object);
}

void Runtime::DestroyComponentNow(Component* component) {
    component->destroying_ = true;
    component->EngineDeactivate();
    component->EngineDestroy();
    if (auto* behaviour = dynamic_cast<Behaviour*>(component)) UnregisterBehaviour(behaviour);
    component->ClearHandle();
    auto& list = component->GetGameObject()->components_;
    std::erase_if(list, [component](const auto& c) { return c.get() == component; });
}

void Runtime::CompactBehaviours() {
    if (behavioursHaveHoles_) {
        std::erase(behaviours_, nullptr);
        for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->registryIndex_ = i;
        behavioursHaveHoles_ = false;
    }
    for (std::size_t p = 0; p < kBehaviourPhaseCount; ++p) {
        if (!phasesHaveHoles_[p]) continue;
        std::erase(phases_[p], nullptr);
        for (std::size_t i = 0; i < phases_[p].size(); ++i) phases_[p][i]->phaseIndex_[p] = i;
        phasesHaveHoles_[p] = false;
    }
}

void Runtime::DestroyAllObjects() {
    scenes_->UnloadEverything();
    // Anything left (objects of no scene) goes too.
    while (!objects_.empty()) {
        GameObject* object = objects_.begin()->second.get();
        while (object->transform_->Parent()) object = object->transform_->Parent()->GetGameObject();
        DestroyGameObjectNow(object);
    }
    CompactBehaviours();
}

void Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        go->GetRuntime().Destroy(object, delaySeconds);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        component->GetRuntime().Destroy(object, delaySeconds);
    }
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        go->GetRuntime().DestroyImmediate(object);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        component->GetRuntime().DestroyImmediate(object);
    }
}

void DontDestroyOnLoad(GameObject* object) {
    if (object) object->GetRuntime().Scenes().DontDestroyOnLoad(object);
}

}  // namespace engine
