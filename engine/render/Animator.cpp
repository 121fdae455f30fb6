/*
 * Drives one animated object through the states of its controller. Tick picks the clock and calls
 * Advance, which moves the state's time, fires the clip's events, tries the transitions and then
 * poses the objects. Bind runs ahead of playing, parameter access and advancing, and resets
 * everything when the controller field has changed. Enter is where a state begins; it raises
 * generation_, by which Advance notices that an event handler or a transition has switched states
 * during the step.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Animator::Animator(const Animator& o)
    : Component(o),
      runtimeAnimatorController(o.runtimeAnimatorController),
      speed(o.speed),
      updateMode(o.updateMode),
      keepAnimatorStateOnDisable(o.keepAnimatorStateOnDisable) {}

void Animator::Awake() {
    if (auto* sys = RenderSystem::Get()) sys->Add(this);
}

void Animator::OnEnable() {
    // The first enable always binds. Later ones reset only after a disable, and OnDisable merely
    // sets the mark, so the old state stays in place until then.
    if (!initialized_ || (needsReset_ && !keepAnimatorStateOnDisable)) Rebind();
    needsReset_ = false;
}

void Animator::OnDisable() { needsReset_ = true; }

void Animator::Rebind() {
    // With a controller set, this makes the shortcut in Bind fail, which forces the full reset.
    bound_ = nullptr;
    Bind();
}

// Follows the controller field: a new controller starts from its defaults.
bool Animator::Bind() {
    const AnimatorController* c = runtimeAnimatorController.get();
    // Nothing to do while the controller is the same and the current index still fits. The size
    // test catches states removed from a bound controller, which would leave state_ past the end.
    if (c == bound_ && initialized_ && (!c || state_ < static_cast<int>(c->states.size()))) return c && state_ >= 0;
    bound_ = c;
    initialized_ = true;
    params_.clear();
    state_ = -1;
    if (!c) return false;
    for (auto& p : c->parameters) params_[p.name] = {p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
    int d = c->DefaultStateIndex();
    if (d >= 0) Enter(d, 0);
    return state_ >= 0;
}

// The result is above zero, so callers can divide by it.
double Animator::StateLength(const AnimatorState& s) const {
    // A state without a clip runs as if its clip lasted one second.
    return s.motion && s.motion->length > 0 ? s.motion->length : 1.0;
}

// The index must be valid in bound_. Starting at 0.25 in a two-second clip sets time_ to 0.5.
// fresh_ stays set until an advance has passed without a change of state, so that things lying
// exactly on the start time still count.
void Animator::Enter(int stateIndex, float normalizedTime) {
    state_ = stateIndex;
    const AnimatorState& s = bound_->states[static_cast<size_t>(stateIndex)];
    time_ = normalizedTime * StateLength(s);
    fresh_ = true;
    ++generation_;
}

void Animator::Play(std::string_view stateName, int, float normalizedTime) {
    Bind();
    // The full name is tried first, so a state with a dot in its own name wins over the part after
    // the dot.
    int idx = bound_ ? bound_->StateIndex(stateName) : -1;
    if (idx < 0 && bound_) {
        // "Base Layer.Run" names the same state as "Run".
        auto dot = stateName.rfind('.');
        if (dot != std::string_view::npos) idx = bound_->StateIndex(stateName.substr(dot + 1));
    }
    if (idx < 0) {
        Debug::LogWarning(Cat("Animator.GotoState: State could not be found: '", stateName, "' on '",
                              gameObject() ? gameObject()->name : "", "'"));
        return;
    }
    Enter(idx, std::isfinite(normalizedTime) ? normalizedTime : 0.f);
}

void Animator::CrossFade(std::string_view stateName, float, int layer, float normalizedTime) {
    Play(stateName, layer, normalizedTime);
}

bool Animator::HasState(int, std::string_view stateName) const {
    return runtimeAnimatorController && runtimeAnimatorController->StateIndex(stateName) >= 0;
}

// Binds first, so the parameters of a controller assigned a moment ago are found. The pointer
// lasts until the next Bind that resets, which clears the map; what is the calling method's name,
// for the warning.
Animator::Param* Animator::FindParam(std::string_view name, const char* what) {
    Bind();
    auto it = params_.find(name);
    if (it == params_.end()) {
        Debug::LogWarning(Cat("Animator.", what, ": Parameter '", name, "' does not exist."));
        return nullptr;
    }
    return &it->second;
}

namespace {
bool TypeIs(const char* what, std::string_view name, AnimatorControllerParameterType have,
            AnimatorControllerParameterType want) {
    if (have == want) return true;
    Debug::LogWarning(Cat("Animator.", what, ": Parameter '", name, "' is of another type."));
    return false;
}
}  // namespace

void Animator::SetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, "SetTrigger");
        p && TypeIs("SetTrigger", name, p->type, AnimatorControllerParameterType::Trigger))
        p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, "ResetTrigger");
        p && TypeIs("ResetTrigger", name, p->type, AnimatorControllerParameterType::Trigger))
        p->b = false;
}
void Animator::SetBool(std::string_view name, bool v) {
    if (Param* p = FindParam(name, "SetBool");
        p && TypeIs("SetBool", name, p->type, AnimatorControllerParameterType::Bool))
        p->b = v;
}
bool Animator::GetBool(std::string_view name) {
    // The type is not checked on reading: a trigger reads true while it is set.
    Param* p = FindParam(name, "GetBool");
    return p && p->b;
}
void Animator::SetInteger(std::string_view name, int v) {
    if (Param* p = FindParam(name, "SetInteger");
        p && TypeIs("SetInteger", name, p->type, AnimatorControllerParameterType::Int))
        p->i = v;
}
int Animator::GetInteger(std::string_view name) {
    Param* p = FindParam(name, "GetInteger");
    return p ? p->i : 0;
}
void Animator::SetFloat(std::string_view name, float v) {
    if (Param* p = FindParam(name, "SetFloat");
        p && TypeIs("SetFloat", name, p->type, AnimatorControllerParameterType::Float))
        p->f = v;
}
float Animator::GetFloat(std::string_view name) {
    Param* p = FindParam(name, "GetFloat");
    return p ? p->f : 0.f;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) {
    AnimatorStateInfo info;
    if (!Bind()) return info;
    const AnimatorState& s = bound_->states[static_cast<size_t>(state_)];
    double len = StateLength(s);
    info.name = s.name;
    info.tag = s.tag;
    // Not wrapped: 3 seconds into a two-second clip gives 1.5, one full pass and a half.
    info.normalizedTime = static_cast<float>(time_ / len);
    info.speed = s.speed;
    // A two-second clip at state speed 2 or -2 reports 1 second. Speed 0 would divide by zero and
    // reports the plain length; the animator's own speed is not counted in.
    info.length = static_cast<float>(s.speed != 0 ? len / std::fabs(s.speed) : len);
    info.loop = s.motion && s.motion->isLooping();
    return info;
}

// All conditions must hold, so an empty list passes. A condition on an unknown parameter fails
// without a warning.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) {
    for (auto& c : t.conditions) {
        auto it = params_.find(c.parameter);
        if (it == params_.end()) return false;
        const Param& p = it->second;
        float v = p.type == AnimatorControllerParameterType::Int ? static_cast<float>(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = p.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !p.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Any-state transitions come before the state's own, each list in order, and the first one taken
// ends the search. The times are turned into passes of the clip, where 1.5 is halfway through the
// second.
bool Animator::TryTransitions(double prevTime, double curTime) {
    const AnimatorState& s = bound_->states[static_cast<size_t>(state_)];
    double len = StateLength(s);
    double prevN = prevTime / len, curN = curTime / len;
    bool looping = s.motion && s.motion->isLooping();
    auto exitReached = [&](const AnimatorStateTransition& t) {
        if (!t.hasExitTime) return true;
        if (curN < t.exitTime) return false;
        // Without looping the transition stays open once the exit time is reached, so its
        // conditions may come true later.
        if (!looping) return true;
        // Looping: only in the frame that passes exitTime + k.
        double point = t.exitTime + std::floor(curN - t.exitTime);
        // With exitTime 0.75, a frame from 1.7 to 1.8 gives the point 1.75 and fires; the next,
        // from 1.8 to 1.9, gives 1.75 again and does not. A state entered exactly on the point has
        // not passed it before, so fresh_ lets it count.
        return prevN < point || (fresh_ && prevN == point);
    };
    auto take = [&](const AnimatorStateTransition& t) {
        int dest = bound_->StateIndex(t.destinationState);
        if (dest < 0) {
            Debug::LogWarning(Cat("Animator: transition to unknown state '", t.destinationState, "'"));
            return false;
        }
        // Uses up just the triggers this transition tests, and only once the destination is known
        // to exist; a failed lookup leaves them set.
        for (auto& c : t.conditions)
            if (auto it = params_.find(c.parameter);
                it != params_.end() && it->second.type == AnimatorControllerParameterType::Trigger)
                it->second.b = false;
        Enter(dest, t.offset);
        return true;
    };
    for (auto& t : bound_->anyStateTransitions) {
        if (!t.canTransitionToSelf && bound_->StateIndex(t.destinationState) == state_) continue;
        // take comes last because it changes state. If it fails on an unknown destination, the
        // next transition gets its chance.
        if (ConditionsHold(t) && exitReached(t) && take(t)) return true;
    }
    for (auto& t : s.transitions)
        if (ConditionsHold(t) && exitReached(t) && take(t)) return true;
    return false;
}

void Animator::Sample() {
    if (!bound_ || state_ < 0) return;
    auto clip = bound_->states[static_cast<size_t>(state_)].motion;
    // time_ keeps growing over the passes, so the clip maps it to a time of its own before
    // sampling.
    if (clip) clip->SampleAnimation(gameObject(), clip->WrapTime(time_));
}

void Animator::Advance(float dt) {
    if (!Bind()) return;
    auto controller = runtimeAnimatorController;  // held while handlers run
    const AnimatorState& s = controller->states[static_cast<size_t>(state_)];
    auto clip = s.motion;
    double prev = time_;
    // The speeds multiply: dt 0.02 with animator speed 2 and state speed 3 moves the state by 0.12
    // seconds.
    time_ = prev + static_cast<double>(dt) * speed * s.speed;
    // Taken before the events fire, since a handler may call Play and change both members.
    bool fresh = fresh_;
    unsigned gen = generation_;
    auto life = LifeToken();
    if (clip)
        clip->FireEvents(gameObject(), prev, time_, fresh, clip->isLooping(), [&] {
            // Asked while events are being delivered. A handler can destroy this animator, so the
            // life token is tested before any member is read; a new state or controller also ends
            // the delivery.
            return life->alive && generation_ == gen && runtimeAnimatorController.get() == bound_;
        });
    // Bound again because a handler may have swapped the controller.
    if (!life->alive || !Bind()) return;
    // Skipped when a handler changed the state: prev belongs to the old one and time_ to the new.
    if (generation_ == gen) {
        TryTransitions(prev, time_);
        // After a transition the flag must stay set for the new state's first advance.
        if (generation_ == gen) fresh_ = false;
    }
    // Poses whichever state is current now, so a cut shows its destination in the same frame.
    Sample();
}

void Animator::Tick() {
    Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

}  // namespace engine
