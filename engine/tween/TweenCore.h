#pragma once
// One running tween as the manager keeps it (engine-internal; game code holds a TweenHandle).
#include <functional>
#include <memory>

#include "engine/Object.h"
#include "engine/tween/Easing.h"

namespace engine {

class GameObject;
class TweenManager;

enum class LoopType { Restart, Yoyo, Incremental };

struct TweenCore {
    TweenManager* manager = nullptr;
    int id = 0;
    int createdFrame = 0;

    // The target: the tween is dropped, with no callback, once it dies.
    Object* target = nullptr;
    GameObject* targetObject = nullptr;  // the target's object, for kills by object
    std::shared_ptr<Life> life;

    float duration = 0;
    float delay = 0;
    double delayElapsed = 0;
    double position = 0;  // seconds into the current loop
    int loops = 1;        // -1: forever
    int completedLoops = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::function<float(float)> curve;  // overrides ease when set
    bool unscaled = false;
    bool relative = false;
    bool paused = false;
    bool started = false;
    bool killed = false;

    std::function<void()> setup;            // reads start values when the tween starts
    std::function<void(float, int)> apply;  // eased progress, loop index (for incremental loops)
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;

    // Inside a sequence: played by the sequence, never on its own, and ended with it.
    bool nested = false;
    std::weak_ptr<TweenCore> parent;
};

// Not killed, its target alive, and so for every sequence around it.
inline bool CoreAlive(const TweenCore& c) {
    std::shared_ptr<TweenCore> keep;
    for (const TweenCore* p = &c;;) {
        if (p->killed || (p->life && !p->life->alive)) return false;
        if (!p->nested) return true;
        keep = p->parent.lock();
        if (!keep) return false;
        p = keep.get();
    }
}

}  // namespace engine
