#pragma once
// A weak handle on a tween. Setters chain: Tween::Move(t, p, 1).SetEase(Ease::Linear).OnComplete(f).
// Every call on a handle whose tween has ended (completed, killed, target died) does nothing.
// Delay, loops, relative and start values apply when the tween starts (after its delay).
#include <functional>
#include <memory>

#include "engine/tween/TweenCore.h"

namespace engine {

class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<TweenCore> core) : core_(core) {}

    TweenHandle& SetDelay(float seconds);
    // loops: number of plays, -1 forever. Yoyo plays back on every second loop;
    // Incremental adds the change of one loop each time.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetEase(std::function<float(float)> curve);  // custom curve (AnimationCurve etc.)
    TweenHandle& SetUpdate(bool unscaledTime);                // true: real time, ignores timeScale
    TweenHandle& SetRelative(bool relative = true);           // end value is an offset from the start
    TweenHandle& SetTarget(Object* target);                   // kill/query key; dropped when it dies
    TweenHandle& OnStart(std::function<void()> fn);
    TweenHandle& OnUpdate(std::function<void()> fn);
    TweenHandle& OnStepComplete(std::function<void()> fn);  // end of each loop
    TweenHandle& OnComplete(std::function<void()> fn);

    // complete: jump to the end value and run OnComplete first.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    bool IsActive() const;   // not yet ended
    bool IsPlaying() const;  // active and not paused
    int CompletedLoops() const;
    explicit operator bool() const { return IsActive(); }

  private:
    friend class TweenSequence;
    std::shared_ptr<TweenCore> Live() const;
    std::weak_ptr<TweenCore> core_;
};

}  // namespace engine
