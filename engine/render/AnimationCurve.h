#pragma once
// A keyframed float curve. Between two keys the value follows the cubic Hermite
// spline given by their values and tangents (out-tangent of the left key,
// in-tangent of the right, in value per second); an infinite tangent holds the
// left value (a step). Outside the keys preWrapMode/postWrapMode clamp, loop or
// ping-pong. No keys evaluate to 0, one key to its value. `keys` is kept in time
// order; edit it through AddKey/MoveKey or keep the order when writing it.
#include <vector>

#include "engine/render/WrapMode.h"

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    Keyframe() = default;
    Keyframe(float t, float v) : time(t), value(v) {}
    Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::vector<Keyframe> k);  // sorted by time

    std::vector<Keyframe> keys;
    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    float Evaluate(float t) const;
    int length() const { return static_cast<int>(keys.size()); }
    // Inserts in time order; returns the index, or -1 when a key already has that time.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& k);
    int MoveKey(int index, const Keyframe& k);  // the key's new index
    void RemoveKey(int index);

    // A straight line from (t0, v0) to (t1, v1); flat beyond the ends.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: slow in, slow out.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

private:
    float WrapTime(float t) const;
};

}  // namespace engine
