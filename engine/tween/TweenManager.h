#pragma once
// The tween manager: an engine system updated once a frame in Phase::Tweens
// (after Update and coroutines). Tweens update in creation order, so when two
// tweens write the same value the later one wins. A tween made during a frame
// starts counting time from the next frame; zero and negative durations
// complete on the next update.
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class TweenManager : public EngineSystem {
  public:
    explicit TweenManager(Engine& engine);
    ~TweenManager() override;
    // The current engine's manager (made on first use); null without an engine.
    static TweenManager* Current();

    Ease defaultEase = Ease::OutQuad;

    TweenHandle Add(std::shared_ptr<TweenCore> core);
    void Update();

    // Matching a target: the tween's target itself, or, for a GameObject, any
    // tween whose target is one of its components (its Transform ...).
    int Kill(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    int Pause(const Object* target);
    int Play(const Object* target);
    int PauseAll();
    int PlayAll();
    bool IsTweening(const Object* target, bool alsoCheckPlaying = false) const;
    int ActiveCount() const;
    int PlayingCount() const;

    // Engine-internal, for handles and sequences.
    void KillCore(TweenCore& core, bool complete);
    void StepNested(TweenCore& core, double dt);
    bool IsLive(const TweenCore& core) const { return Live(core); }

  private:
    bool Live(const TweenCore& c) const;
    static bool Matches(const TweenCore& c, const Object* target);
    void Step(TweenCore& c, double dt);
    void Start(TweenCore& c);
    void ApplyAt(TweenCore& c, double position, int loop);
    void Finish(TweenCore& c);
    void Call(TweenCore& c, const std::function<void()>& fn, const char* what);
    void Compact();

    Engine& engine_;
    int hook_ = 0;
    int nextId_ = 0;
    int updating_ = 0;
    std::vector<std::shared_ptr<TweenCore>> tweens_;
};

}  // namespace engine
