/*
 * Builds a state machine and looks its states up by name. Transitions hold their destination as a
 * string that is resolved through StateIndex when needed, so states may be added in any order.
 */
#include "engine/render/AnimatorController.h"

#include <algorithm>

namespace engine {

AnimatorState& AnimatorController::AddState(std::string stateName, std::shared_ptr<AnimationClip> clip, float speed) {
    // states is a deque, so adding one leaves references returned earlier valid.
    states.push_back({});
    AnimatorState& s = states.back();
    s.name = std::move(stateName);
    s.motion = std::move(clip);
    s.speed = speed;
    return s;
}

AnimatorControllerParameter& AnimatorController::AddParameter(std::string paramName,
                                                              AnimatorControllerParameterType type) {
    parameters.push_back({std::move(paramName), type});
    // parameters is a vector: this reference may dangle after the next AddParameter, so finish
    // with it first.
    return parameters.back();
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(std::string destination) {
    anyStateTransitions.push_back({});
    anyStateTransitions.back().destinationState = std::move(destination);
    return anyStateTransitions.back();
}

int AnimatorController::StateIndex(std::string_view stateName) const {
    // With duplicate names the first state wins.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
    int i = StateIndex(stateName);
    return i < 0 ? nullptr : &states[static_cast<size_t>(i)];
}

int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    int i = defaultState.empty() ? 0 : StateIndex(defaultState);
    // A default name that matches no state falls back to the first state.
    return i < 0 ? 0 : i;
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> out;
    // States can share a clip, so it is added only if not yet listed; states without a clip are
    // skipped.
    for (auto& s : states)
        if (s.motion && std::find(out.begin(), out.end(), s.motion) == out.end()) out.push_back(s.motion);
    return out;
}

}  // namespace engine
