/*
 * Builds tweens by filling a TweenCore and adding it to the current TweenManager. Typically a
 * setup step captures the start and end values, and an apply step writes the value for an eased
 * progress e. Plain properties go through MakeValue with a getter and a setter, while rotations,
 * paths and spline following have their own builders. Without a manager these builders return an
 * empty handle, and the control functions at the end return 0 or false.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/SplinePath.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Add, Sub and Mul let MakeValue treat numbers, vectors and colors alike. Color is worked out per
// channel without clamping, since a difference may be negative: fading alpha from 1 to 0 is a
// change of -1.
template <class T>
T Add(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, Color>)
        return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
    else
        return a + b;
}
template <class T>
T Sub(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, Color>)
        return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
    else
        return a - b;
}
template <class T>
T Mul(const T& a, float k) {
    if constexpr (std::is_same_v<T, Color>)
        return {a.r * k, a.g * k, a.b * k, a.a * k};
    else
        return a * k;
}

// Shared by a tween's setup and apply steps: the first fills it, the second reads it, so setup has
// to run before apply.
template <class T>
struct ValueState {
    T from{};
    T to{};
};

// The default ease is copied here, so changing the manager's default later leaves existing tweens
// as they are.
std::shared_ptr<TweenCore> NewCore(TweenManager& m, float duration) {
    auto c = std::make_shared<TweenCore>();
    c->duration = duration;
    c->ease = m.defaultEase;
    return c;
}

// The target may be null, as it is for the generic To overloads. Callers whose getter and setter
// dereference an object must therefore check that object themselves.
template <class T>
TweenHandle MakeValue(Object* target, std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    TweenManager* m = TweenManager::Current();
    if (!m || !get || !set) return {};
    auto core = NewCore(*m, duration);
    auto st = std::make_shared<ValueState<T>>();
    // The setup lambda is stored inside the core, so it holds a plain pointer. Capturing the
    // shared pointer would make the core own itself and never be freed.
    TweenCore* raw = core.get();
    // The start value is read when setup runs, not when the tween is created, so changes made in
    // between are taken into account. The relative flag is read then too, and can still be set
    // after creation. Starting at 2 with end 5, the tween goes to 5, or to 7 when relative.
    core->setup = [raw, st, get, end] {
        st->from = get();
        st->to = raw->relative ? Add(st->from, end) : end;
    };
    // e is not clamped, so back and elastic curves may pass the end value. Each inc adds one whole
    // change on top: from 2 to 5 with e = 0.5 and inc = 1 gives 2 + 1.5 + 3 = 6.5.
    core->apply = [st, set](float e, int inc) {
        T change = Sub(st->to, st->from);
        T v = Add(st->from, Mul(change, e));
        if (inc) v = Add(v, Mul(change, static_cast<float>(inc)));
        set(v);
    };
    TweenHandle h = m->Add(core);
    if (target) h.SetTarget(target);
    return h;
}

// Keeps the start and end both as quaternions and as Euler angles, because the rotate mode decides
// which pair is interpolated.
TweenHandle MakeRotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode, bool local) {
    TweenManager* m = TweenManager::Current();
    if (!m || !t) return {};
    auto core = NewCore(*m, duration);
    struct State {
        Quaternion from, to;
        Vector3 fromE, toE;
    };
    auto st = std::make_shared<State>();
    TweenCore* raw = core.get();
    core->setup = [raw, st, t, endEuler, local] {
        st->from = local ? t->localRotation : t->rotation();
        st->fromE = EulerAngles(st->from);
        st->toE = raw->relative ? st->fromE + endEuler : endEuler;
        // Multiplying on the right makes a relative turn act about the object's own axes, while
        // the Euler pair simply adds the angles.
        st->to = raw->relative ? st->from * Euler(endEuler) : Euler(endEuler);
    };
    // Fast takes the shortest way, so a turn from 0 to 270 degrees goes 90 degrees backwards, and
    // one from 0 to 360 does not move at all. The other mode interpolates the angles and makes the
    // full turn. The increment is ignored here.
    core->apply = [st, t, mode, local](float e, int) {
        Quaternion q =
            mode == RotateMode::Fast ? glm::slerp(st->from, st->to, e) : Euler(st->fromE + (st->toE - st->fromE) * e);
        if (local)
            t->localRotation = glm::normalize(q);
        else
            t->SetRotation(q);
    };
    TweenHandle h = m->Add(core);
    h.SetTarget(t);
    return h;
}

TweenHandle MakePath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type, PathOrient orient,
                     bool local) {
    TweenManager* m = TweenManager::Current();
    if (!m || !t) return {};
    auto core = NewCore(*m, duration);
    auto st = std::make_shared<PathCurve>();
    TweenCore* raw = core.get();
    // The curve can only be built in setup, because its first point is the object's position at
    // that moment. Relative waypoints are all offsets from that start, not from each other:
    // starting at x = 1, offsets 2 and 4 give points at 1, 3 and 5.
    core->setup = [raw, st, t, wps = std::move(waypoints), type, local] {
        Vector3 start = local ? t->localPosition : t->position();
        std::vector<Vector3> pts{start};
        for (auto& w : wps) pts.push_back(raw->relative ? start + w : w);
        st->Build(pts, type);
    };
    core->apply = [st, t, orient, local](float e, int) {
        float total = st->Length();
        // Progress beyond the ends is held there, so a back or elastic ease waits at the end of
        // the path and does not overshoot it.
        float d = std::clamp(e, 0.f, 1.f) * total;
        Vector3 p = st->At(d);
        if (local)
            t->localPosition = p;
        else
            t->SetPosition(p);
        if (orient == PathOrient::None || total <= 0) return;
        // The direction comes from a point 1 % of the length ahead. Near the end there is no room
        // for that, so it looks back instead: with length 10 and d = 9.95, it compares p with the
        // point at 9.85.
        float ahead = total * 0.01f;
        Vector3 dir = d + ahead <= total ? st->At(d + ahead) - p : p - st->At(d - ahead);
        // With no usable direction the object keeps its current rotation.
        if (Magnitude(dir) < 1e-6f) return;
        Quaternion q;
        if (orient == PathOrient::Forward) {
            q = LookRotation(dir);
        } else {
            // The angle is taken in the XY plane, where 0 degrees points along +X. Up2D subtracts
            // 90 because an unrotated object's up is +Y: moving straight up gives 90 - 90 = 0.
            float deg = std::atan2(dir.y, dir.x) * Mathf::Rad2Deg;
            q = Euler(0, 0, orient == PathOrient::Up2D ? deg - 90.f : deg);
        }
        if (local)
            t->localRotation = q;
        else
            t->SetRotation(q);
    };
    TweenHandle h = m->Add(core);
    h.SetTarget(t);
    return h;
}

// There is no setup step: the range is given in percent and the path supplies the positions. The
// relative flag therefore plays no part in the movement.
TweenHandle MakeFollow(Transform* t, SplinePath* path, float duration, float from, float to, PathOrient orient) {
    TweenManager* m = TweenManager::Current();
    if (!m || !t || !path) return {};
    auto core = NewCore(*m, duration);
    TweenCore* raw = core.get();
    // A Ref and not the plain pointer, so that the apply step can notice that the path has been
    // destroyed.
    Ref<SplinePath> ref(path);
    // The path is read every frame, so a path moved mid-flight carries the follower along.
    core->apply = [raw, ref, t, from, to, orient](float e, int) {
        SplinePath* sp = ref.get();
        if (!sp) {
            raw->killed = true;  // the path is gone: the follow ends where it is, silently
            return;
        }
        // The share is not clamped here. SplinePath clamps it on an open path and wraps it on a
        // closed one, so 0 to 200 runs a closed path twice.
        float share = from + (to - from) * e;
        t->SetPosition(sp->GetPoint(share));
        if (orient == PathOrient::None) return;
        Vector3 dir = sp->GetTangent(share);
        // The tangent points towards growing percentages, so it is turned round when the follower
        // travels backwards.
        if (to < from) dir = -dir;
        if (Magnitude(dir) < 1e-6f) return;
        if (orient == PathOrient::Forward) {
            // Up from the last pose: no sudden roll where the path runs straight up.
            t->SetRotation(LookRotation(dir, t->up()));
        } else {
            float deg = std::atan2(dir.y, dir.x) * Mathf::Rad2Deg;
            t->SetRotation(Euler(0, 0, orient == PathOrient::Up2D ? deg - 90.f : deg));
        }
    };
    TweenHandle h = m->Add(core);
    h.SetTarget(t);
    return h;
}

TweenManager* Mgr() {
    return TweenManager::Current();
}

}  // namespace

// ---- transform ----

TweenHandle Tween::Move(Transform* t, const Vector3& end, float duration) {
    // MakeValue accepts a null target, so a null transform has to be caught here, before the
    // lambdas capture and dereference it.
    if (!t) return {};
    return MakeValue<Vector3>(
        t, [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, end, duration);
}

namespace {
// Only one axis is animated and the others keep their current values, so tweens on different axes
// of one transform can run side by side.
TweenHandle MoveAxis(Transform* t, int axis, float end, float duration, bool local) {
    if (!t) return {};
    return MakeValue<float>(
        t, [t, axis, local] { return (local ? t->localPosition : t->position())[axis]; },
        [t, axis, local](float v) {
            if (local) {
                t->localPosition[axis] = v;
            } else {
                // The world position is read again at each step and written back whole; a copy
                // kept from the start would undo movement on the other axes.
                Vector3 p = t->position();
                p[axis] = v;
                t->SetPosition(p);
            }
        },
        end, duration);
}
TweenHandle ScaleAxis(Transform* t, int axis, float end, float duration) {
    if (!t) return {};
    return MakeValue<float>(
        t, [t, axis] { return t->localScale[axis]; }, [t, axis](float v) { t->localScale[axis] = v; }, end, duration);
}
}  // namespace

TweenHandle Tween::MoveX(Transform* t, float end, float duration) {
    return MoveAxis(t, 0, end, duration, false);
}
TweenHandle Tween::MoveY(Transform* t, float end, float duration) {
    return MoveAxis(t, 1, end, duration, false);
}
TweenHandle Tween::MoveZ(Transform* t, float end, float duration) {
    return MoveAxis(t, 2, end, duration, false);
}

TweenHandle Tween::LocalMove(Transform* t, const Vector3& end, float duration) {
    if (!t) return {};
    return MakeValue<Vector3>(
        t, [t] { return t->localPosition; }, [t](Vector3 v) { t->localPosition = v; }, end, duration);
}
TweenHandle Tween::LocalMoveX(Transform* t, float end, float duration) {
    return MoveAxis(t, 0, end, duration, true);
}
TweenHandle Tween::LocalMoveY(Transform* t, float end, float duration) {
    return MoveAxis(t, 1, end, duration, true);
}
TweenHandle Tween::LocalMoveZ(Transform* t, float end, float duration) {
    return MoveAxis(t, 2, end, duration, true);
}

TweenHandle Tween::Rotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode) {
    return MakeRotate(t, endEuler, duration, mode, false);
}
TweenHandle Tween::LocalRotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode) {
    return MakeRotate(t, endEuler, duration, mode, true);
}

TweenHandle Tween::Scale(Transform* t, const Vector3& end, float duration) {
    if (!t) return {};
    return MakeValue<Vector3>(
        t, [t] { return t->localScale; }, [t](Vector3 v) { t->localScale = v; }, end, duration);
}
// The same end value serves all three axes, but each starts from its own scale: (1, 2, 1) scaled
// to 3 ends at (3, 3, 3).
TweenHandle Tween::Scale(Transform* t, float end, float duration) {
    return Scale(t, Vector3(end, end, end), duration);
}
TweenHandle Tween::ScaleX(Transform* t, float end, float duration) {
    return ScaleAxis(t, 0, end, duration);
}
TweenHandle Tween::ScaleY(Transform* t, float end, float duration) {
    return ScaleAxis(t, 1, end, duration);
}

TweenHandle Tween::Path(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type,
                        PathOrient orient) {
    return MakePath(t, std::move(waypoints), duration, type, orient, false);
}
TweenHandle Tween::LocalPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type,
                             PathOrient orient) {
    return MakePath(t, std::move(waypoints), duration, type, orient, true);
}

TweenHandle Tween::FollowSpline(Transform* t, SplinePath* path, float duration, float fromPercent, float toPercent,
                                PathOrient orient) {
    return MakeFollow(t, path, duration, fromPercent, toPercent, orient);
}

// ---- UI ----

TweenHandle Tween::ToColor(Graphic* g, const Color& end, float duration) {
    // This tween writes alpha as well as the color channels, so it conflicts with a Fade running
    // on the same graphic.
    if (!g) return {};
    return MakeValue<Color>(
        g, [g] { return g->color; }, [g](Color c) { g->color = c; }, end, duration);
}

TweenHandle Tween::Fade(Graphic* g, float endAlpha, float duration) {
    if (!g) return {};
    // Touches alpha alone, so color changes made elsewhere during the fade survive.
    return MakeValue<float>(
        g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, endAlpha, duration);
}

TweenHandle Tween::Fade(CanvasGroup* group, float endAlpha, float duration) {
    if (!group) return {};
    // An ease that overshoots could push alpha out of 0..1, so the setter clamps it: -0.1 is
    // stored as 0.
    return MakeValue<float>(
        group, [group] { return group->alpha; }, [group](float a) { group->alpha = Mathf::Clamp01(a); }, endAlpha,
        duration);
}

TweenHandle Tween::SizeDelta(RectTransform* rt, const Vector2& end, float duration) {
    if (!rt) return {};
    return MakeValue<Vector2>(
        rt, [rt] { return rt->sizeDelta(); }, [rt](Vector2 v) { rt->SetSizeDelta(v); }, end, duration);
}

TweenHandle Tween::AnchorPos(RectTransform* rt, const Vector2& end, float duration) {
    if (!rt) return {};
    return MakeValue<Vector2>(
        rt, [rt] { return rt->anchoredPosition(); }, [rt](Vector2 v) { rt->SetAnchoredPosition(v); }, end, duration);
}

namespace {
// Works like MoveAxis: it rereads the anchored position and replaces one component, so X and Y can
// be animated separately at the same time.
TweenHandle AnchorAxis(RectTransform* rt, int axis, float end, float duration) {
    if (!rt) return {};
    return MakeValue<float>(
        rt, [rt, axis] { return rt->anchoredPosition()[axis]; },
        [rt, axis](float v) {
            Vector2 p = rt->anchoredPosition();
            p[axis] = v;
            rt->SetAnchoredPosition(p);
        },
        end, duration);
}
}  // namespace

TweenHandle Tween::AnchorPosX(RectTransform* rt, float end, float duration) {
    return AnchorAxis(rt, 0, end, duration);
}
TweenHandle Tween::AnchorPosY(RectTransform* rt, float end, float duration) {
    return AnchorAxis(rt, 1, end, duration);
}

// ---- generic ----

TweenHandle Tween::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    // No object is attached to the generic tweens here; a caller can set one on the returned
    // handle. Whatever the callbacks refer to must stay alive while the tween can still run.
    return MakeValue<float>(nullptr, std::move(get), std::move(set), end, duration);
}
TweenHandle Tween::To(std::function<Vector2()> get, std::function<void(Vector2)> set, const Vector2& end,
                      float duration) {
    return MakeValue<Vector2>(nullptr, std::move(get), std::move(set), end, duration);
}
TweenHandle Tween::To(std::function<Vector3()> get, std::function<void(Vector3)> set, const Vector3& end,
                      float duration) {
    return MakeValue<Vector3>(nullptr, std::move(get), std::move(set), end, duration);
}
TweenHandle Tween::To(std::function<Color()> get, std::function<void(Color)> set, const Color& end, float duration) {
    return MakeValue<Color>(nullptr, std::move(get), std::move(set), end, duration);
}

TweenHandle Tween::ToAlpha(Object* target, std::function<Color()> get, std::function<void(Color)> set, float endAlpha,
                           float duration) {
    // The lambdas below are never empty, so MakeValue's own check could not detect a missing get
    // or set.
    if (!get || !set) return {};
    return MakeValue<float>(
        target, [get] { return get().a; },
        [get, set](float a) {
            // The color is fetched again at each step, so that only its alpha is replaced and the
            // other channels keep their latest values.
            Color c = get();
            c.a = a;
            set(c);
        },
        endAlpha, duration);
}

// Unlike To, this starts from a given number and reads no property. When relative, to counts as an
// offset: from 2 with to 5 ends at 7.
TweenHandle Tween::Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    TweenManager* m = Mgr();
    if (!m) return {};
    auto core = NewCore(*m, duration);
    auto st = std::make_shared<ValueState<float>>();
    TweenCore* raw = core.get();
    core->setup = [raw, st, from, to] {
        st->from = from;
        st->to = raw->relative ? from + to : to;
    };
    core->apply = [st, onUpdate](float e, int inc) {
        float change = st->to - st->from;
        // Gives the same result as MakeValue in one step: 10 to 20 with e = 0.5 and inc = 1 yields
        // 10 + 10 * 1.5 = 25. An empty callback is allowed and the tween then reports nothing.
        if (onUpdate) onUpdate(st->from + change * (e + static_cast<float>(inc)));
    };
    return m->Add(core);
}

// A timer made from a tween that animates nothing: the delay is its duration, fn is its completion
// callback, and setup and apply stay empty.
TweenHandle Tween::DelayedCall(Object* owner, float delay, std::function<void()> fn, bool ignoreTimeScale) {
    TweenManager* m = Mgr();
    if (!m) return {};
    auto core = NewCore(*m, delay);
    core->ease = Ease::Linear;
    core->unscaled = ignoreTimeScale;
    core->onComplete = std::move(fn);
    TweenHandle h = m->Add(core);
    if (owner) h.SetTarget(owner);
    return h;
}

TweenSequence Tween::Sequence(Object* target) {
    return TweenSequence::Create(target);
}

// ---- control ----

int Tween::KillTweensOf(const Object* target, bool complete) {
    // The manager is looked up on each call and not kept, so these functions hold no pointer that
    // could outlive it.
    return Mgr() ? Mgr()->Kill(target, complete) : 0;
}
int Tween::KillAll(bool complete) {
    return Mgr() ? Mgr()->KillAll(complete) : 0;
}
int Tween::PauseTweensOf(const Object* target) {
    return Mgr() ? Mgr()->Pause(target) : 0;
}
int Tween::PlayTweensOf(const Object* target) {
    return Mgr() ? Mgr()->Play(target) : 0;
}
int Tween::PauseAll() {
    return Mgr() ? Mgr()->PauseAll() : 0;
}
int Tween::PlayAll() {
    return Mgr() ? Mgr()->PlayAll() : 0;
}
bool Tween::IsTweening(const Object* target, bool alsoCheckPlaying) {
    return Mgr() && Mgr()->IsTweening(target, alsoCheckPlaying);
}
int Tween::TotalActiveTweens() {
    return Mgr() ? Mgr()->ActiveCount() : 0;
}
int Tween::TotalPlayingTweens() {
    return Mgr() ? Mgr()->PlayingCount() : 0;
}

}  // namespace engine
