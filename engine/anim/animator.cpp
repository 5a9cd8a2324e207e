/*
 * Plays state machines frame by frame: a per-runtime system hooked late into the Update phase
 * advances the animators that enrolled themselves in OnEnable. One Advance picks a transition,
 * moves the playback clocks, runs the states' motions on the game object and finally hands end
 * events to the receivers. Parameters steer the transitions, while Play jumps straight to a state.
 * Playback time counts state lengths, not seconds. Rebind fills values_ in the controller's
 * parameter order, so one index serves both lists.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"

namespace engine {

namespace {

// After the behaviours' updates and the routines of the Update phase.
constexpr int kAnimatorOrder = 100;

// Holds the enrolled animators by Ref without owning them, and drives them from a single frame
// hook.
class AnimatorSystem {
public:
    explicit AnimatorSystem(Runtime& runtime) : runtime_(runtime) {
        hook_ = runtime.AddFrameHook(
            FramePhase::Update, [this] { Run(); }, kAnimatorOrder);
    }
    // The hook's lambda captures this, so it must be gone before the system is; the runtime has to
    // outlive the system.
    ~AnimatorSystem() { runtime_.RemoveFrameHook(hook_); }

    void Add(Animator* animator) { animators_.emplace_back(animator); }
    void Remove(Animator* animator) {
        // Also sweeps out entries whose animator no longer exists.
        std::erase_if(animators_, [animator](const Ref<Animator>& a) { return a.Get() == animator || !a; });
    }

private:
    void Run() {
        const Time& time = runtime_.GetTime();
        // Iterates a copy because events raised in Advance can enable or disable animators, which
        // edits animators_ mid-loop. One added during the run waits for the next frame.
        const auto snapshot = animators_;
        for (const Ref<Animator>& ref : snapshot) {
            Animator* animator = ref.Get();
            // Checked at its turn, since an animator earlier in the copy may have disabled or
            // destroyed this one.
            if (!animator || !animator->IsActiveAndEnabled()) continue;
            animator->Advance(animator->UpdateMode() == AnimatorUpdateMode::UnscaledTime
                                  ? time.UnscaledDeltaTime()
                                  : time.DeltaTime());
        }
    }

    Runtime& runtime_;
    Runtime::HookId hook_ = 0;
    std::vector<Ref<Animator>> animators_;
};

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Rebind();
}

void Animator::Awake() {
    // A controller set before Awake has already been bound; rebinding here would throw away
    // parameters or a Play made since.
    if (current_.state < 0) Rebind();
}

void Animator::OnEnable() { GetRuntime().Get<AnimatorSystem>().Add(this); }

// Disabling forgets everything: after being enabled again the animator starts from the default
// state with default parameter values.
void Animator::OnDisable() {
    GetRuntime().Get<AnimatorSystem>().Remove(this);
    Rebind();
}

void Animator::Rebind() {
    values_.clear();
    inTransition_ = false;
    next_ = Playback{};
    current_ = Playback{};
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->Parameters()) {
        // Only a Bool takes its default flag; a Trigger starts off even if defaultBool is set.
        values_.push_back(
            Value{p.defaultFloat, p.defaultInt, p.type == AnimatorParameterType::Bool && p.defaultBool});
    }
    const int states = static_cast<int>(controller_->States().size());
    if (states == 0) return;
    // An out-of-range default is pulled to the nearest state: with 3 states, 5 becomes 2 and -1
    // becomes 0.
    const int first = std::clamp(controller_->DefaultState(), 0, states - 1);
    Enter(current_, first, 0.0f);
}

// A missing name and a wrong type both warn and give -1, which turns the setters into no-ops and
// makes the getters return false or zero.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    const int index = controller_ ? controller_->FindParameter(name) : -1;
    if (index < 0 || controller_->Parameters()[static_cast<std::size_t>(index)].type != type) {
        Log::Warning("Animator '{}' has no parameter '{}' of that type", GetGameObject()->Name(), name);
        return -1;
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = Parameter(name, AnimatorParameterType::Bool); i >= 0)
        values_[static_cast<std::size_t>(i)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (const int i = Parameter(name, AnimatorParameterType::Float); i >= 0)
        values_[static_cast<std::size_t>(i)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (const int i = Parameter(name, AnimatorParameterType::Int); i >= 0)
        values_[static_cast<std::size_t>(i)].i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Int);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}
// Stays set until a transition that tests it is taken, or until ResetTrigger or Rebind clears it.
void Animator::SetTrigger(std::string_view name) {
    if (const int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0)
        values_[static_cast<std::size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (const int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0)
        values_[static_cast<std::size_t>(i)].b = false;
}
bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

// Cuts off a running transition but keeps parameters, so pending triggers can still fire on the
// next Advance. A bad layer or state name returns false before any playback changes.
bool Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    const int state = controller_ ? controller_->FindState(stateName) : -1;
    if (layer != 0 && layer != -1) {
        Log::Warning("Animator '{}' has only layer 0", GetGameObject()->Name());
        return false;
    }
    if (state < 0) {
        Log::Warning("Animator '{}' has no state '{}'", GetGameObject()->Name(), stateName);
        return false;
    }
    inTransition_ = false;
    next_ = Playback{};
    Enter(current_, state, std::isinf(normalizedTime) ? 0.0f : normalizedTime);
    return true;
}

// Starts from a blank Playback so that loopsRaised and endRaised are cleared; otherwise a
// re-entered state would not raise its end events again.
void Animator::Enter(Playback& playback, int state, float normalizedTime) {
    playback = Playback{};
    playback.state = state;
    playback.time = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
}

AnimatorStateInfo Animator::Info(const Playback& playback) const {
    if (!controller_ || playback.state < 0) return {};
    const AnimatorState& state = controller_->State(playback.state);
    return AnimatorStateInfo{state.name, playback.time, state.length, state.loop};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    return layer == 0 ? Info(current_) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    return layer == 0 && inTransition_ ? Info(next_) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const { return layer == 0 && inTransition_; }

// Conditions are joined by "and": an empty list holds, and a parameter the controller doesn't know
// blocks the transition.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& c : transition.conditions) {
        const int index = controller_->FindParameter(c.parameter);
        if (index < 0) return false;
        const AnimatorParameter& p = controller_->Parameters()[static_cast<std::size_t>(index)];
        const Value& v = values_[static_cast<std::size_t>(index)];
        const float number = p.type == AnimatorParameterType::Float ? v.f : static_cast<float>(v.i);
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = number == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = number != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Clears just the triggers named by the taken transition; others stay pending.
void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const AnimatorCondition& c : transition.conditions) {
        const int index = controller_->FindParameter(c.parameter);
        if (index >= 0 &&
            controller_->Parameters()[static_cast<std::size_t>(index)].type == AnimatorParameterType::Trigger)
            values_[static_cast<std::size_t>(index)].b = false;
    }
}

// Any-state transitions win over the current state's own, and within each list the first match
// wins, so list order is priority.
const AnimatorTransition* Animator::PickTransition() const {
    for (const AnimatorTransition& t : controller_->AnyStateTransitions()) {
        if (t.destination == current_.state && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t)) return &t;
    }
    for (const AnimatorTransition& t : controller_->State(current_.state).transitions) {
        // Compares the time reached by the previous Advance. That time isn't wrapped, so a loop
        // that has passed exitTime 0.75 once stays eligible in later rounds.
        if (t.hasExitTime && current_.time < t.exitTime) continue;
        if (ConditionsHold(t)) return &t;
    }
    return nullptr;
}

void Animator::AdvancePlayback(Playback& playback, float seconds, std::vector<std::string>& events) {
    const AnimatorState& state = controller_->State(playback.state);
    if (state.length <= 0.0f) {
        playback.time = 1.0f;
    } else {
        // With length 2, both speeds 1 and a step of 0.5 seconds, time grows by 0.25.
        playback.time += seconds * state.speed * speed_ / state.length;
    }
    if (state.loop) {
        // Raises one batch per completed round, even when a long step covers several: going from
        // 0.9 to 2.1 with none raised gives two.
        const int loops = static_cast<int>(std::floor(playback.time));
        for (; playback.loopsRaised < loops; ++playback.loopsRaised)
            events.insert(events.end(), state.endEvents.begin(), state.endEvents.end());
        return;
    }
    if (!playback.endRaised && playback.time >= 1.0f) {
        playback.endRaised = true;
        events.insert(events.end(), state.endEvents.begin(), state.endEvents.end());
    }
}

void Animator::Advance(float seconds) {
    if (!controller_ || current_.state < 0) return;
    std::vector<std::string> events;
    // No transition is picked while one is running, so triggers set meanwhile wait for it to end.
    if (!inTransition_) {
        if (const AnimatorTransition* t = PickTransition()) {
            const AnimatorTransition transition = *t;
            ConsumeTriggers(transition);
            if (transition.duration <= 0.0f) {
                Enter(current_, transition.destination, transition.offset);
            } else {
                Enter(next_, transition.destination, transition.offset);
                inTransition_ = true;
                transitionDuration_ = transition.duration;
                transitionElapsed_ = 0.0f;
            }
        }
    }
    // Runs after the pick, so a state entered this frame already receives the full step. During a
    // transition the outgoing state keeps running and can still raise its end events.
    AdvancePlayback(current_, seconds, events);
    if (inTransition_) {
        AdvancePlayback(next_, seconds, events);
        transitionElapsed_ += seconds;
        // The picking frame counts too: a duration of 0.25 in steps of 0.1 ends on the third
        // frame.
        if (transitionElapsed_ >= transitionDuration_) {
            // Copies the raised-event marks along with the time, so events already sent during the
            // transition aren't repeated.
            current_ = next_;
            next_ = Playback{};
            inTransition_ = false;
        }
    }

    GameObject& target = *GetGameObject();
    const auto sample = [&](const Playback& p) {
        const AnimatorState& state = controller_->State(p.state);
        if (!state.motion) return;
        // A loop at 2.25 samples 0.25, while a one-shot at 1.3 holds its last pose at 1.
        const float t = state.loop ? p.time - std::floor(p.time) : std::clamp(p.time, 0.0f, 1.0f);
        state.motion(target, t);
    };
    sample(current_);
    // Runs second, so where both motions write the same property the incoming state's value
    // stands.
    if (inTransition_) sample(next_);

    if (events.empty()) return;
    // Receivers may change this animator (or destroy it); the events go out last.
    Ref<GameObject> object(&target);
    // Works on local data only, as a receiver may have destroyed this animator; the object is
    // checked again before each event.
    for (const std::string& name : events) {
        if (!object) return;
        for (IAnimationEventReceiver* receiver : object->GetComponents<IAnimationEventReceiver>()) {
            receiver->OnAnimationEvent(name);
        }
    }
}

}  // namespace engine
