/*
 * Evaluates keyframed curves and edits their keys. Evaluate brings the time into the span of the
 * keys through WrapTime, finds the two keys around it by binary search and blends them with the
 * cubic Hermite basis. That search and the one in AddKey need ascending times, so the constructor
 * sorts and AddKey, which MoveKey also goes through, inserts at the sorted position.
 */
#include "engine/render/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {
    // Stable, so keys that share a time keep their given order; the curve then jumps at that time
    // to the last of them.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::WrapTime(float t) const {
    float t0 = keys.front().time, t1 = keys.back().time, span = t1 - t0;
    if (span <= 0) return t0;
    // A time inside the span takes Clamp and stays as it is, so a looping curve still reaches its
    // last key at exactly t1 instead of folding back to t0.
    WrapMode mode = t < t0 ? preWrapMode : t > t1 ? postWrapMode : WrapMode::Clamp;
    switch (mode) {
        case WrapMode::Loop:
            return t0 + Mathf::Repeat(t - t0, span);
        case WrapMode::PingPong:
            return t0 + Mathf::PingPong(t - t0, span);
        default:
            return Mathf::Clamp(t, t0, t1);
    }
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (keys.size() == 1 || !std::isfinite(t)) return keys.front().value;
    t = WrapTime(t);
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    if (it == keys.begin()) return keys.front().value;
    if (it == keys.end()) return keys.back().value;
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    // Has to come before the blend, where an infinite tangent times a zero weight would give NaN.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    float s = (t - a.time) / dt, s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are per second while s runs from 0 to 1 over the segment, hence the factor dt. With
    // flat keys (0, 0) and (2, 10), t = 0.5 gives s = 0.25, h01 = 0.15625 and the value 1.5625.
    return h00 * a.value + h10 * a.outTangent * dt + h01 * b.value + h11 * b.inTangent * dt;
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

int AnimationCurve::AddKey(const Keyframe& k) {
    auto it =
        std::lower_bound(keys.begin(), keys.end(), k.time, [](const Keyframe& key, float t) { return key.time < t; });
    if (it != keys.end() && it->time == k.time) return -1;
    auto index = it - keys.begin();
    keys.insert(it, k);
    return static_cast<int>(index);
}

int AnimationCurve::MoveKey(int index, const Keyframe& k) {
    if (index < 0 || index >= length()) return -1;
    // Copied before the removal so it can be put back. Removing first also lets a key be replaced
    // at its own time.
    Keyframe old = keys[static_cast<size_t>(index)];
    RemoveKey(index);
    int at = AddKey(k);
    if (at < 0) at = AddKey(old);  // a key already sits at that time: keep the old one
    return at;
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < length()) keys.erase(keys.begin() + index);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero in the slope, so one key with the end value stands for the
    // line.
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, value)});
    return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

}  // namespace engine
