#pragma once
// Tweens: make one with a factory below, then chain settings on the handle:
//   Tween::Move(t, {0, 2, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([h = Ref(this)] { if (h) h->Done(); });
// Rules: the default ease is OutQuad; start values are read when the tween starts
// (after its delay); a tween stops, with no further callback, once its target
// dies; tweens update in creation order (the later writer wins); a zero or
// negative duration completes on the next update; game time unless
// SetUpdate(true). Tweens run in Phase::Tweens, after Update and coroutines.
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/tween/PathCurve.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSequence.h"

namespace engine {

class Object;
class Transform;
class Graphic;
class CanvasGroup;
class RectTransform;
class SplinePath;

enum class RotateMode {
    Fast,           // shortest way to the end rotation
    FastBeyond360,  // Euler angles interpolated as given (spins of more than 360 degrees)
};
enum class PathOrient {
    None,
    Forward,  // the object's +z faces along the path (3D)
    Up2D,     // turns about z so the object's +y faces along the path
    Right2D,  // turns about z so the object's +x faces along the path
};

class Tween {
  public:
    // Transform: world and local position, one axis at a time (the other axes stay free).
    static TweenHandle Move(Transform* t, const Vector3& end, float duration);
    static TweenHandle MoveX(Transform* t, float end, float duration);
    static TweenHandle MoveY(Transform* t, float end, float duration);
    static TweenHandle MoveZ(Transform* t, float end, float duration);
    static TweenHandle LocalMove(Transform* t, const Vector3& end, float duration);
    static TweenHandle LocalMoveX(Transform* t, float end, float duration);
    static TweenHandle LocalMoveY(Transform* t, float end, float duration);
    static TweenHandle LocalMoveZ(Transform* t, float end, float duration);
    static TweenHandle Rotate(Transform* t, const Vector3& endEuler, float duration,
                              RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform* t, const Vector3& endEuler, float duration,
                                   RotateMode mode = RotateMode::Fast);
    static TweenHandle Scale(Transform* t, const Vector3& end, float duration);
    static TweenHandle Scale(Transform* t, float end, float duration);
    static TweenHandle ScaleX(Transform* t, float end, float duration);
    static TweenHandle ScaleY(Transform* t, float end, float duration);
    // Along waypoints from the current position, at even speed over the whole path.
    static TweenHandle Path(Transform* t, std::vector<Vector3> waypoints, float duration,
                            PathType type = PathType::Linear, PathOrient orient = PathOrient::None);
    static TweenHandle LocalPath(Transform* t, std::vector<Vector3> waypoints, float duration,
                                 PathType type = PathType::Linear, PathOrient orient = PathOrient::None);
    // Along a SplinePath from fromPercent to toPercent of its length (even speed),
    // reading the path each frame, so the follower goes where the path is now. The
    // follow ends silently if the path is destroyed.
    static TweenHandle FollowSpline(Transform* t, SplinePath* path, float duration, float fromPercent = 0,
                                    float toPercent = 100, PathOrient orient = PathOrient::None);

    // UI: colour and alpha of a graphic (Image, UIText), a canvas group's alpha,
    // a rect's size and anchored position.
    static TweenHandle ToColor(Graphic* g, const Color& end, float duration);
    static TweenHandle Fade(Graphic* g, float endAlpha, float duration);
    static TweenHandle Fade(CanvasGroup* group, float endAlpha, float duration);
    static TweenHandle SizeDelta(RectTransform* rt, const Vector2& end, float duration);
    static TweenHandle AnchorPos(RectTransform* rt, const Vector2& end, float duration);
    static TweenHandle AnchorPosX(RectTransform* rt, float end, float duration);
    static TweenHandle AnchorPosY(RectTransform* rt, float end, float duration);

    // Any value through a getter and a setter. No target unless SetTarget is called
    // (then the tween is keyed by it and dies with it).
    static TweenHandle To(std::function<float()> get, std::function<void(float)> set, float end,
                          float duration);
    static TweenHandle To(std::function<Vector2()> get, std::function<void(Vector2)> set, const Vector2& end,
                          float duration);
    static TweenHandle To(std::function<Vector3()> get, std::function<void(Vector3)> set, const Vector3& end,
                          float duration);
    static TweenHandle To(std::function<Color()> get, std::function<void(Color)> set, const Color& end,
                          float duration);
    // Alpha of any colour holder (sprite renderers, materials ...), keyed by target.
    static TweenHandle ToAlpha(Object* target, std::function<Color()> get, std::function<void(Color)> set,
                               float endAlpha, float duration);
    // A float from one value to another, reported to onUpdate each frame.
    static TweenHandle Float(float from, float to, float duration, std::function<void(float)> onUpdate);
    // Calls fn after delay seconds (real time unless ignoreTimeScale is false);
    // owned by owner when given: dropped if it dies first.
    static TweenHandle DelayedCall(Object* owner, float delay, std::function<void()> fn,
                                   bool ignoreTimeScale = true);

    // An empty sequence to fill with Append, Join ... (TweenSequence.h); ends with target.
    static TweenSequence Sequence(Object* target = nullptr);

    // Kill, pause and query by target (a component, or a GameObject meaning all its components' tweens).
    static int KillTweensOf(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int PauseTweensOf(const Object* target);
    static int PlayTweensOf(const Object* target);
    static int PauseAll();
    static int PlayAll();
    static bool IsTweening(const Object* target, bool alsoCheckPlaying = false);
    static int TotalActiveTweens();
    static int TotalPlayingTweens();
};

}  // namespace engine
