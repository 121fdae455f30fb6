#pragma once
// The state machine an Animator runs (one layer): states with a clip and a
// speed, parameters, and transitions from a state or from any state.
// A transition fires when all its conditions hold and, with hasExitTime, the
// state's normalised time has reached exitTime (in a looping state: has
// passed exitTime + k for some pass k this frame). Triggers stay set until a
// transition that tests them fires. Transitions are cuts: the destination
// starts at once (duration is kept for the renderer, not blended).
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/AnimationClip.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorStateTransition {
    std::string destinationState;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.f;  // normalised
    float duration = 0;
    float offset = 0;                 // normalised start time in the destination
    bool canTransitionToSelf = true;  // any-state transitions only

    AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, float threshold, std::string parameter) {
        conditions.push_back({mode, std::move(parameter), threshold});
        return *this;
    }
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> motion;
    float speed = 1.f;
    std::string tag;
    std::deque<AnimatorStateTransition> transitions;  // tested in order

    AnimatorStateTransition& AddTransition(std::string destination) {
        transitions.push_back({});
        transitions.back().destinationState = std::move(destination);
        return transitions.back();
    }
    // A transition after the clip has played once through (exit time 1).
    AnimatorStateTransition& AddExitTransition(std::string destination, float exitTime = 1.f) {
        auto& t = AddTransition(std::move(destination));
        t.hasExitTime = true;
        t.exitTime = exitTime;
        return t;
    }
};

class AnimatorController {
public:
    std::string name;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorControllerParameter> parameters;
    std::deque<AnimatorState> states;
    std::deque<AnimatorStateTransition> anyStateTransitions;

    AnimatorState& AddState(std::string stateName, std::shared_ptr<AnimationClip> clip = nullptr, float speed = 1.f);
    AnimatorControllerParameter& AddParameter(std::string paramName, AnimatorControllerParameterType type);
    AnimatorStateTransition& AddAnyStateTransition(std::string destination);

    const AnimatorState* FindState(std::string_view stateName) const;
    int StateIndex(std::string_view stateName) const;  // -1 when unknown
    int DefaultStateIndex() const;                     // -1 without states
    // Every distinct clip of the states, in state order.
    std::vector<std::shared_ptr<AnimationClip>> animationClips() const;
};

}  // namespace engine
