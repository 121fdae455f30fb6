/*
 * Advances tweens once a frame from an engine hook. Update walks the list in order, and Step takes
 * one tween through its delay, Start, loop counting and ApplyAt, or into Finish at the end.
 * Callbacks can kill tweens or destroy targets, so liveness is checked again between calls. While
 * updating_ is above zero dead tweens stay in the list, which keeps indices valid; Compact erases
 * them once the outermost pass is over.
 */
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

namespace {
// Frame times are floats: sixty frames of 1/60 s must complete a 1 s tween.
constexpr double kSlack = 1e-6;
}  // namespace

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(Phase::Tweens, [this] { Update(); });
}

TweenManager::~TweenManager() {
    // The hook's lambda captures this, so it must be gone before the manager is.
    engine_.RemoveHook(hook_);
}

TweenManager* TweenManager::Current() {
    Engine* e = Engine::Current();
    return e ? &e->System<TweenManager>() : nullptr;
}

TweenHandle TweenManager::Add(std::shared_ptr<TweenCore> core) {
    core->manager = this;
    core->id = ++nextId_;
    // Update compares this with the current frame to give a new tween zero time in the frame that
    // made it.
    core->createdFrame = Time::frameCount;
    tweens_.push_back(core);
    return TweenHandle(core);
}

bool TweenManager::Live(const TweenCore& c) const {
    return CoreAlive(c);
}

bool TweenManager::Matches(const TweenCore& c, const Object* target) {
    // Without this, a null target would match tweens that have no target.
    if (!target) return false;
    return c.target == target || (c.targetObject && c.targetObject == target);
}

// Runs user code and logs whatever it throws, so one failing callback neither stops the other
// tweens nor leaves updating_ raised.
void TweenManager::Call(TweenCore& c, const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        // The callback may have destroyed the object before throwing, so its name is read only
        // while the life token says alive.
        std::string who = c.targetObject && c.life && c.life->alive ? c.targetObject->name : "";
        Debug::LogError(Cat("Exception in tween ", what, " on '", who, "': ", e.what()));
    } catch (...) {
        Debug::LogError(Cat("Exception in tween ", what));
    }
}

void TweenManager::Start(TweenCore& c) {
    // Set before setup runs, so a sequence already refuses additions from within its own start
    // callbacks.
    c.started = true;
    Call(c, c.setup, "start");
    if (Live(c)) Call(c, c.onStart, "OnStart");
}

void TweenManager::ApplyAt(TweenCore& c, double position, int loop) {
    // A zero or negative duration counts as fully played, which also avoids the division.
    float t = c.duration > 0 ? static_cast<float>(std::clamp(position / c.duration, 0.0, 1.0)) : 1.f;
    // Odd loops run backwards. The flip comes before easing, so the way back retraces the same
    // eased values.
    if (c.loopType == LoopType::Yoyo && (loop % 2) == 1) t = 1.f - t;
    // If the curve throws, e keeps this value and the tween goes on with linear progress.
    float e = t;
    if (c.curve) {
        Call(
            c, [&] { e = c.curve(t); }, "ease");
    } else {
        e = Easing::Evaluate(c.ease, t);
    }
    int increment = c.loopType == LoopType::Incremental ? loop : 0;
    if (c.apply)
        Call(
            c, [&] { c.apply(e, increment); }, "update");
}

// Applies the final value, then runs OnUpdate, OnStepComplete and OnComplete in that order,
// stopping the callbacks if one of them ends the tween. The tween still counts as live inside
// OnComplete, because killed is set last.
void TweenManager::Finish(TweenCore& c) {
    // The final value depends on the index of the last loop: a Yoyo tween with 2 loops ends on
    // loop 1, which is reversed, so it lands on its start value. An endless tween finishes on the
    // loop it is in.
    int last = c.loops > 0 ? c.loops - 1 : c.completedLoops;
    c.completedLoops = last;
    ApplyAt(c, c.duration, last);
    if (Live(c)) Call(c, c.onUpdate, "OnUpdate");
    c.completedLoops = last + 1;
    if (Live(c)) Call(c, c.onStepComplete, "OnStepComplete");
    if (Live(c)) Call(c, c.onComplete, "OnComplete");
    c.killed = true;
}

void TweenManager::Step(TweenCore& c, double dt) {
    if (!Live(c) || c.paused) return;
    if (c.delayElapsed < c.delay) {
        c.delayElapsed += dt;
        if (c.delayElapsed + kSlack < c.delay) return;
        // Time past the delay is carried into the tween: with a delay of 0.5 and 0.48 elapsed, a
        // 0.05 step leaves 0.03 to play.
        dt = std::max(0.0, c.delayElapsed - c.delay);
        c.delayElapsed = c.delay;
    }
    if (!c.started) {
        Start(c);
        if (!Live(c)) return;
    }
    if (c.duration <= 0) {
        Finish(c);
        return;
    }
    c.position += dt;
    if (c.position + kSlack >= c.duration) {
        // A long frame can cross several loops. With duration 0.5 and position 1.2, n is 2 and 0.2
        // is carried into the next loop; OnStepComplete then runs once for both.
        int n = static_cast<int>(std::floor((c.position + kSlack) / c.duration));
        // A loop count of 0 is treated as 1 here; endless tweens have -1 and never take this exit.
        if (c.loops >= 0 && c.completedLoops + n >= std::max(c.loops, 1)) {
            Finish(c);
            return;
        }
        c.completedLoops += n;
        c.position = std::max(0.0, c.position - n * static_cast<double>(c.duration));
        Call(c, c.onStepComplete, "OnStepComplete");
        if (!Live(c)) return;
    }
    ApplyAt(c, c.position, c.completedLoops);
    if (Live(c)) Call(c, c.onUpdate, "OnUpdate");
}

void TweenManager::Update() {
    ++updating_;
    const int frame = Time::frameCount;
    // Index loop: callbacks may add tweens, which run in this pass with no time yet.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // This copy keeps the core alive and reachable even if a callback adds a tween and the
        // vector reallocates.
        std::shared_ptr<TweenCore> c = tweens_[i];
        if (c->nested) continue;  // its sequence steps it
        double dt =
            c->createdFrame == frame ? 0.0 : (c->unscaled ? Time::unscaledDeltaTime : Time::deltaTime);
        Step(*c, dt);
    }
    --updating_;
    Compact();
}

void TweenManager::StepNested(TweenCore& c, double dt) {
    // A sequence can also be advanced outside Update, by a completing kill, so the guard is raised
    // here as well.
    ++updating_;
    Step(c, dt);
    --updating_;
}

void TweenManager::Compact() {
    if (updating_ > 0) return;
    // Also drops tweens whose target died and nested tweens whose sequence has ended, since Live
    // covers both.
    std::erase_if(tweens_, [this](const std::shared_ptr<TweenCore>& c) { return !Live(*c); });
}

void TweenManager::KillCore(TweenCore& c, bool complete) {
    if (!Live(c)) return;
    if (complete) {
        // An unstarted tween must run setup first, because Finish applies an end value computed
        // from the start values.
        if (!c.started) Start(c);
        if (Live(c)) Finish(c);
    }
    c.killed = true;
    Compact();
}

int TweenManager::Kill(const Object* target, bool complete) {
    int n = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        auto c = tweens_[i];
        if (Live(*c) && Matches(*c, target)) {
            // Holds back the Compact inside KillCore, which would shift later tweens down and make
            // the loop skip one.
            ++updating_;
            KillCore(*c, complete);
            --updating_;
            ++n;
        }
    }
    Compact();
    return n;
}

int TweenManager::KillAll(bool complete) {
    int n = 0;
    // Only the tweens alive now: completion callbacks may start new ones.
    size_t count = tweens_.size();
    ++updating_;
    for (size_t i = 0; i < count; ++i) {
        auto c = tweens_[i];
        if (!Live(*c)) continue;
        KillCore(*c, complete);
        ++n;
    }
    --updating_;
    Compact();
    return n;
}

int TweenManager::Pause(const Object* target) {
    int n = 0;
    // No user code runs in this loop, so the list cannot change under the iterator. Tweens already
    // paused are left out of the result.
    for (auto& c : tweens_)
        if (Live(*c) && Matches(*c, target) && !c->paused) {
            c->paused = true;
            ++n;
        }
    return n;
}

int TweenManager::Play(const Object* target) {
    int n = 0;
    for (auto& c : tweens_)
        if (Live(*c) && Matches(*c, target) && c->paused) {
            c->paused = false;
            ++n;
        }
    return n;
}

int TweenManager::PauseAll() {
    int n = 0;
    for (auto& c : tweens_)
        if (Live(*c) && !c->paused) {
            c->paused = true;
            ++n;
        }
    return n;
}

int TweenManager::PlayAll() {
    int n = 0;
    for (auto& c : tweens_)
        if (Live(*c) && c->paused) {
            c->paused = false;
            ++n;
        }
    return n;
}

bool TweenManager::IsTweening(const Object* target, bool alsoCheckPlaying) const {
    for (auto& c : tweens_)
        if (Live(*c) && Matches(*c, target) && (!alsoCheckPlaying || !c->paused)) return true;
    return false;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    // Paused, delayed and nested tweens count too: a live sequence holding three live tweens adds
    // four.
    for (auto& c : tweens_) n += Live(*c) ? 1 : 0;
    return n;
}

int TweenManager::PlayingCount() const {
    int n = 0;
    for (auto& c : tweens_) n += Live(*c) && !c->paused ? 1 : 0;
    return n;
}

}  // namespace engine
