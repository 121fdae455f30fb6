/*
 * Builds a timeline out of other tweens and plays it as one tween. Create makes a core whose apply
 * function turns progress into a timeline position and passes it to State::Advance, which steps
 * the children. Add places a child, marks it nested so the manager stops stepping it, and
 * lengthens the sequence. Building has to be finished before the sequence starts, as Open refuses
 * later additions. The core's apply function owns the State, which owns the children, while
 * children point back weakly, so no ownership cycle forms.
 */
#include "engine/tween/TweenSequence.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
constexpr double kSlack = 1e-6;

double LengthOf(const TweenCore& c) {
    // An endless child is counted as one loop, since the timeline needs a finite length. Otherwise
    // a delay of 0.2 and 3 loops of 0.5 give 1.7.
    int loops = c.loops < 0 ? 1 : std::max(c.loops, 1);
    return std::max(0.0, static_cast<double>(c.delay)) +
           std::max(0.0, static_cast<double>(c.duration)) * static_cast<double>(loops);
}
}  // namespace

struct TweenSequence::State {
    struct Item {
        std::shared_ptr<TweenCore> core;
        double at = 0;
        double length = 0;
        // Local time already handed to the child, so that Advance passes on only the difference.
        double played = 0;
    };
    std::vector<Item> items;
    double end = 0;        // the timeline's length
    double lastStart = 0;  // where the last placed item starts (for Join)

    // Plays every item up to time p of the timeline.
    void Advance(TweenManager& m, double p) {
        // Index loop: a callback may kill the sequence, which ends the rest.
        for (size_t i = 0; i < items.size(); ++i) {
            // The reference holds through callbacks because items cannot grow once the sequence
            // has started.
            Item& it = items[i];
            if (p + kSlack < it.at || !m.IsLive(*it.core)) continue;
            // For an item at 1 with length 2, p = 1.5 gives local 0.5. If p then jumps to 3.5,
            // local is capped at 2 and the child gets the remaining 1.5.
            double local = std::min(p - it.at, it.length);
            double dt = std::max(0.0, local - it.played);
            it.played = std::max(it.played, local);
            m.StepNested(*it.core, dt);
            // Float time may stop a hair short of the end: the end is the end.
            if (local + kSlack >= it.length && m.IsLive(*it.core) && !it.core->paused) m.KillCore(*it.core, true);
        }
    }
};

TweenSequence TweenSequence::Create(Object* target) {
    TweenManager* m = TweenManager::Current();
    // The empty sequence returned here accepts further calls and ignores them.
    if (!m) return {};
    auto core = std::make_shared<TweenCore>();
    core->duration = 0;
    // Progress times duration must equal elapsed time, so any other ease would warp the whole
    // timeline.
    core->ease = Ease::Linear;
    auto st = std::make_shared<State>();
    // A raw pointer, because a shared one inside the core's own function would keep the core alive
    // forever. It cannot dangle there, as the core owns the function.
    TweenCore* raw = core.get();
    core->apply = [st, raw](float e, int loop) {
        if (loop > 0 || !raw->manager) return;
        st->Advance(*raw->manager, static_cast<double>(e) * raw->duration);
    };
    TweenSequence seq;
    static_cast<TweenHandle&>(seq) = m->Add(core);
    seq.state_ = st;
    if (target) seq.SetTarget(target);
    return seq;
}

bool TweenSequence::Open(const char* what) const {
    auto self = Live();
    if (!self || state_.expired()) return false;
    if (self->started) {
        Debug::LogError(Cat("Tween sequence: ", what, " after it started is ignored"));
        return false;
    }
    return true;
}

TweenSequence& TweenSequence::Add(Place place, float at, TweenHandle tween, const char* what) {
    if (!Open(what)) return *this;
    auto self = Live();
    auto st = state_.lock();
    auto child = tween.Live();
    // A started child has already used part of its time, and a nested one has a place on a
    // timeline. A refused tween is not changed and goes on as before.
    if (!child || child->started || child->nested || child.get() == self.get()) {
        Debug::LogError(
            Cat("Tween sequence: ", what, " of a tween that is ended, running or in a sequence is ignored"));
        return *this;
    }
    child->nested = true;
    child->parent = self;
    // After a 1 s Append, a 2 s Append starts at 1 and moves end to 3; a 0.5 s Join then also
    // starts at 1 and leaves end at 3. A negative Insert time becomes 0.
    double start = place == Place::After ? st->end : place == Place::With ? st->lastStart : std::max(0.f, at);
    // Measured once, here: changing the child's delay, duration or loops later does not move the
    // timeline.
    double length = LengthOf(*child);
    st->items.push_back({child, start, length, 0});
    // Insert sets this too, so a Join after an Insert at 2 starts at 2.
    st->lastStart = start;
    st->end = std::max(st->end, start + length);
    self->duration = static_cast<float>(st->end);
    return *this;
}

TweenSequence& TweenSequence::Append(TweenHandle tween) {
    return Add(Place::After, 0, tween, "Append");
}
TweenSequence& TweenSequence::Join(TweenHandle tween) {
    return Add(Place::With, 0, tween, "Join");
}
TweenSequence& TweenSequence::Insert(float atSeconds, TweenHandle tween) {
    return Add(Place::At, atSeconds, tween, "Insert");
}

namespace {
// A wait or a callback: a target-less delayed call of the given length.
TweenHandle Step(float seconds, std::function<void()> fn) {
    return Tween::DelayedCall(nullptr, std::max(seconds, 0.f), std::move(fn), false);
}
}  // namespace

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    // Checked before Step creates the delayed call, which would otherwise run on its own when Add
    // refused it.
    if (!Open("AppendInterval")) return *this;
    return Add(Place::After, 0, Step(seconds, nullptr), "AppendInterval");
}
TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
    if (!Open("AppendCallback")) return *this;
    return Add(Place::After, 0, Step(0, std::move(fn)), "AppendCallback");
}
TweenSequence& TweenSequence::JoinCallback(std::function<void()> fn) {
    if (!Open("JoinCallback")) return *this;
    return Add(Place::With, 0, Step(0, std::move(fn)), "JoinCallback");
}
TweenSequence& TweenSequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (!Open("InsertCallback")) return *this;
    return Add(Place::At, atSeconds, Step(0, std::move(fn)), "InsertCallback");
}

// Covers the placed items only, not the sequence's own delay or loops. Gives 0 once the state is
// gone.
float TweenSequence::Duration() const {
    auto st = state_.lock();
    return st ? static_cast<float>(st->end) : 0.f;
}

}  // namespace engine
