/*
 * Turns chained calls into writes on the shared TweenCore, which the manager reads when it steps
 * the tween. The handle owns nothing: Live locks the weak pointer for the length of one call, and
 * a setter that gets null skips its write but still returns the handle, so a chain never breaks.
 * Pausing only flips a flag, while Kill goes through the manager, which may run callbacks.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace engine {

std::shared_ptr<TweenCore> TweenHandle::Live() const {
    auto c = core_.lock();
    // A killed core can stay in memory until the manager's next Compact, so a successful lock
    // alone does not mean the tween is active.
    if (!c || !CoreAlive(*c)) return nullptr;
    return c;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto c = Live()) c->delay = seconds;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto c = Live()) {
        // Any negative count becomes -1, the forever value. Zero is kept, and the manager plays it
        // as one loop.
        c->loops = loops < 0 ? -1 : loops;
        c->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto c = Live()) {
        c->ease = ease;
        // ApplyAt prefers curve over ease, so a curve left here would hide the new ease.
        c->curve = nullptr;
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(std::function<float(float)> curve) {
    if (auto c = Live()) c->curve = std::move(curve);
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
    if (auto c = Live()) c->unscaled = unscaledTime;
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (auto c = Live()) c->relative = relative;
    return *this;
}

TweenHandle& TweenHandle::SetTarget(Object* target) {
    if (auto c = Live()) {
        c->target = target;
        // The token is shared with the tween, so liveness can be checked after the target is
        // destroyed without touching the target pointer.
        c->life = target ? target->LifeToken() : nullptr;
        auto* comp = dynamic_cast<Component*>(target);
        c->targetObject = comp ? comp->gameObject() : dynamic_cast<GameObject*>(target);
    }
    return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> fn) {
    if (auto c = Live()) c->onStart = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
    if (auto c = Live()) c->onUpdate = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnStepComplete(std::function<void()> fn) {
    if (auto c = Live()) c->onStepComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto c = Live()) c->onComplete = std::move(fn);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    // The local shared pointer keeps the core alive even if Compact erases the manager's own
    // reference during the call.
    if (auto c = Live()) c->manager->KillCore(*c, complete);
}

void TweenHandle::Pause() {
    if (auto c = Live()) c->paused = true;
}

void TweenHandle::Play() {
    if (auto c = Live()) c->paused = false;
}

bool TweenHandle::IsActive() const {
    return Live() != nullptr;
}

bool TweenHandle::IsPlaying() const {
    auto c = Live();
    return c && !c->paused;
}

int TweenHandle::CompletedLoops() const {
    // Locks directly instead of using Live, so an ended tween still reports its count while its
    // core exists.
    auto c = core_.lock();
    return c ? c->completedLoops : 0;
}

}  // namespace engine
