// The state machine an Animator plays: parameters (float, int, bool, trigger), states with a
// length, an optional motion that poses the object, and events raised when the state's playback
// reaches its end; transitions between states on conditions of the parameters, with an exit
// time, a duration (seconds of cross-fade) and an offset into the destination. One layer.
// A controller is shared, read-only data; each Animator keeps its own parameter values and time.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    // If / IfNot for bools and triggers; the comparisons for floats and ints.
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    int destination = -1;
    std::vector<AnimatorCondition> conditions;
    // With an exit time the transition waits until the source's normalised time reaches it.
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Seconds during which both states play; 0 switches at once.
    float duration = 0.0f;
    // Normalised time the destination starts at (1 enters it at its end).
    float offset = 0.0f;
    // For transitions from any state: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;
};

// Poses the animated object for a normalised time of the state (0 start, 1 end).
using AnimatorMotion = std::function<void(GameObject& target, float normalizedTime)>;

struct AnimatorState {
    std::string name;
    // Seconds of one playback; 0 reaches the end at once.
    float length = 1.0f;
    float speed = 1.0f;
    bool loop = false;
    AnimatorMotion motion;
    // Raised (by name, to the object's animation event receivers) when the playback reaches the end.
    std::vector<std::string> endEvents;
    std::vector<AnimatorTransition> transitions;
};

class AnimatorController {
public:
    int AddParameter(AnimatorParameter parameter);
    int AddBool(std::string name, bool defaultValue = false);
    int AddTrigger(std::string name);
    int AddFloat(std::string name, float defaultValue = 0.0f);
    int AddInt(std::string name, int defaultValue = 0);

    // The first state added is the default one.
    int AddState(AnimatorState state);
    AnimatorState& State(int index) { return states_.at(static_cast<std::size_t>(index)); }
    const AnimatorState& State(int index) const { return states_.at(static_cast<std::size_t>(index)); }
    // Adds a transition from `from` (or from any state when `from` is kAnyState).
    static constexpr int kAnyState = -1;
    void AddTransition(int from, AnimatorTransition transition);

    int DefaultState() const { return defaultState_; }
    void SetDefaultState(int index) { defaultState_ = index; }

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorState>& States() const { return states_; }
    const std::vector<AnimatorTransition>& AnyStateTransitions() const { return anyState_; }

private:
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> anyState_;
    int defaultState_ = 0;
};

}  // namespace engine
