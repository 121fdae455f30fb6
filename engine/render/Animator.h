#pragma once
// Runs an AnimatorController on its object: advances in the animators phase by
// game time x speed (unscaled time with UpdateMode::UnscaledTime), calls the
// events of the current state's clip met on the way, takes at most one
// transition, then poses the objects from the clip. Play(state) starts a state
// at once from normalizedTime (0: the start, so playing the current state
// restarts it); its events at that time fire on the next advance.
// Enabling the animator again (or its object) starts over in the default state
// with default parameters, unless keepAnimatorStateOnDisable.
// Unknown state or parameter names log a warning and change nothing.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/render/AnimatorController.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
    std::string name;
    std::string tag;
    float normalizedTime = 0;  // whole part: passes completed
    float length = 0;          // seconds of one pass at the state's speed
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
    bool IsTag(std::string_view t) const { return tag == t; }
};

class Animator : public Component {
public:
    Animator() = default;
    Animator(const Animator& o);  // fields only; the copy starts in its default state

    std::shared_ptr<AnimatorController> runtimeAnimatorController;
    float speed = 1.f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepAnimatorStateOnDisable = false;

    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    void CrossFade(std::string_view stateName, float duration, int layer = -1, float normalizedTime = 0);
    bool HasState(int layer, std::string_view stateName) const;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool v);
    bool GetBool(std::string_view name);
    void SetInteger(std::string_view name, int v);
    int GetInteger(std::string_view name);
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    bool IsInTransition(int) const { return false; }
    int layerCount() const { return 1; }

    // Back to the default state and parameter defaults.
    void Rebind();
    // Steps the state machine by dt seconds (before speeds), as the animators phase does.
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Tick();  // animators phase

private:
    struct Param {
        AnimatorControllerParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    bool Bind();
    Param* FindParam(std::string_view name, const char* what);
    void Enter(int stateIndex, float normalizedTime);
    bool ConditionsHold(const AnimatorStateTransition& t);
    bool TryTransitions(double prevTime, double curTime);
    double StateLength(const AnimatorState& s) const;
    void Sample();

    const AnimatorController* bound_ = nullptr;
    std::map<std::string, Param, std::less<>> params_;
    int state_ = -1;
    double time_ = 0;  // seconds since the state began, at the state's speed
    bool fresh_ = true;
    bool initialized_ = false;
    bool needsReset_ = false;
    unsigned generation_ = 0;
};

}  // namespace engine
