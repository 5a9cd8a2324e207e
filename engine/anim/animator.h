// Plays an AnimatorController on its game object: holds the parameter values, the current state
// of layer 0 with its normalised time and the transition in progress, poses the object through
// the states' motions, and raises the states' end events to the object's IAnimationEventReceiver
// components. Enabled animators advance once per frame, after the behaviours' updates and the
// routines (scaled time, or unscaled with UpdateMode::UnscaledTime).
// Disabling an animator (or deactivating its object) sends it back to the default state with
// the default parameter values; values set while it is disabled are kept for the next enabling.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/scene/behaviour.h"

namespace engine {

// Receives animation events by name (the function a state's end event names).
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const std::string& name) = 0;
};

struct AnimatorStateInfo {
    std::string name;
    // 0 at the start, 1 at the end of one playback; looping states count on past 1.
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;
    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator final : public Behaviour {
public:
    // Plays from the given normalised time; without one, from the start.
    static constexpr float kFromStart = -std::numeric_limits<float>::infinity();

    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }
    // Sets the controller and rebinds.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    AnimatorUpdateMode UpdateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // Unknown names (or the wrong type) log a warning and change nothing; reads give the default.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // Jumps to the named state of layer 0 at `normalizedTime` (0 when kFromStart), ending any
    // transition. False (and a warning) for an unknown state or layer.
    bool Play(std::string_view stateName, int layer = 0, float normalizedTime = kFromStart);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination of the transition in progress; empty name when there is none.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // Back to the default state and the default parameter values.
    void Rebind();

    // Advances by `seconds` (the frame does it for enabled animators).
    void Advance(float seconds);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playback {
        int state = -1;
        float time = 0.0f;  // normalised
        bool endRaised = false;
        int loopsRaised = 0;
    };
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    int Parameter(std::string_view name, AnimatorParameterType type) const;
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void ConsumeTriggers(const AnimatorTransition& transition);
    const AnimatorTransition* PickTransition() const;
    void Enter(Playback& playback, int state, float normalizedTime);
    void AdvancePlayback(Playback& playback, float seconds, std::vector<std::string>& events);
    AnimatorStateInfo Info(const Playback& playback) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    Playback current_;
    Playback next_;
    float transitionDuration_ = 0.0f;
    float transitionElapsed_ = 0.0f;
    bool inTransition_ = false;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    float speed_ = 1.0f;
};

}  // namespace engine
