/*
 * Builds the state machine by appending parameters, states and transitions to lists, handing back
 * the position of a new parameter or state as its index. Nothing here removes or reorders entries,
 * so an index stays good as more are added. Both adding paths look the name up first and throw on
 * a duplicate. States have to be added before the transitions that lead to them.
 */
#include "engine/anim/animator_controller.h"

#include <stdexcept>

namespace engine {

int AnimatorController::AddParameter(AnimatorParameter parameter) {
    if (FindParameter(parameter.name) >= 0)
        throw std::invalid_argument("Duplicate animator parameter " + parameter.name);
    parameters_.push_back(std::move(parameter));
    return static_cast<int>(parameters_.size()) - 1;
}

int AnimatorController::AddBool(std::string name, bool defaultValue) {
    return AddParameter(
        {.name = std::move(name), .type = AnimatorParameterType::Bool, .defaultBool = defaultValue});
}
int AnimatorController::AddTrigger(std::string name) {
    return AddParameter({.name = std::move(name), .type = AnimatorParameterType::Trigger});
}
int AnimatorController::AddFloat(std::string name, float defaultValue) {
    return AddParameter(
        {.name = std::move(name), .type = AnimatorParameterType::Float, .defaultFloat = defaultValue});
}
int AnimatorController::AddInt(std::string name, int defaultValue) {
    return AddParameter(
        {.name = std::move(name), .type = AnimatorParameterType::Int, .defaultInt = defaultValue});
}

int AnimatorController::AddState(AnimatorState state) {
    if (FindState(state.name) >= 0) throw std::invalid_argument("Duplicate animator state " + state.name);
    states_.push_back(std::move(state));
    return static_cast<int>(states_.size()) - 1;
}

// The destination is checked before anything is stored, so a refused transition leaves the
// controller as it was. With three states, 0 to 2 pass, while 3 and the default destination of -1
// throw.
void AnimatorController::AddTransition(int from, AnimatorTransition transition) {
    if (transition.destination < 0 || transition.destination >= static_cast<int>(states_.size()))
        throw std::out_of_range("Animator transition to a state that does not exist");
    if (from == kAnyState) {
        anyState_.push_back(std::move(transition));
        return;
    }
    // State() checks its index, so a source that is neither kAnyState nor an existing state throws
    // std::out_of_range too.
    State(from).transitions.push_back(std::move(transition));
}

// Compares whole names, case included. Test for -1 before using the result as a transition's
// source, because -1 means any state there.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
