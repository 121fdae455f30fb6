#pragma once
// A tween sequence: tweens, waits and callbacks on one timeline, driven by one handle.
//   TweenSequence seq = Tween::Sequence(this);  // ends when this component dies
//   seq.Append(Tween::LocalMoveY(t, -0.1f, 0.07f))
//       .AppendInterval(0.3f)
//       .Append(Tween::LocalMoveY(t, 0, 0.07f)).Join(Tween::Fade(img, 0, 0.07f))
//       .AppendCallback([h = Ref(this)] { if (h) h->Done(); });
//   seq.OnComplete(...); seq.Pause(); seq.Kill();
// Rules:
// - Append places a tween after everything so far, Join starts it together with the
//   last one placed, Insert at a time from the sequence's start. A tween's own delay
//   and loops count in its length (endless loops play once): set them before adding it.
// - Each tween reads its start values when its turn comes; its OnComplete runs at its end.
// - The handle acts on the whole: delay, ease (of the timeline, linear by default),
//   game or real time, pause, kill. Kill(true) plays every remaining step to its end,
//   callbacks included. A sequence plays once: it has no loops of its own.
// - The sequence ends, with no further callback from it or its tweens, when it is
//   killed or its target dies. A tween inside that is killed or loses its own target
//   is skipped and the rest plays on.
// - Fill it in the frame it is made: once it has started, adding logs an error and does nothing.
//   A tween already running, or in another sequence, is refused the same way.
#include <functional>
#include <memory>

#include "engine/tween/TweenHandle.h"

namespace engine {

class Object;

class TweenSequence : public TweenHandle {
public:
    TweenSequence() = default;
    // Made with the manager of the current engine; keyed by target when given.
    static TweenSequence Create(Object* target = nullptr);

    TweenSequence& Append(TweenHandle tween);
    TweenSequence& Join(TweenHandle tween);
    TweenSequence& Insert(float atSeconds, TweenHandle tween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> fn);
    TweenSequence& JoinCallback(std::function<void()> fn);
    TweenSequence& InsertCallback(float atSeconds, std::function<void()> fn);

    TweenHandle& SetLoops(int, LoopType = LoopType::Restart) = delete;

    float Duration() const;  // length of the timeline so far, without the sequence's delay

    struct State;

private:
    enum class Place { After, With, At };
    bool Open(const char* what) const;
    TweenSequence& Add(Place place, float at, TweenHandle tween, const char* what);
    std::weak_ptr<State> state_;
};

}  // namespace engine
