/*
 * Scalar, vector, quaternion and colour helpers built on GLM. Angles go in and come out in degrees
 * and become radians only inside. The scalar functions carry the rest: angle differences reduce
 * through Repeat, and most blends limit their factor with Clamp01. Normalized returns zero for a
 * vector too short to have a direction, and the rotation builders test for that and fall back to
 * identity. Nothing is remembered between calls; SmoothDamp keeps its velocity in the caller's
 * variable.
 */
#include "engine/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace Mathf {
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }
// Floor rather than truncation makes negative input wrap upwards: Repeat(-30, 360) is -30 + 360 =
// 330. The clamp catches rounding that would land just outside the range.
float Repeat(float t, float length) {
    if (length == 0) return 0;
    return Clamp(t - std::floor(t / length) * length, 0.f, length);
}
// Shortest signed turn, at most 180 either way. From 350 to 10 the difference of -340 wraps to 20;
// from 10 to 350 it is 340, then -20.
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
}
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// Returns the target itself once within reach, so repeated steps end exactly on it instead of
// swinging around it.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
// Steps towards current + d, the target's equivalent on the short way round. From 350 to 10 by 5,
// d is 20 and the result is 355. The result isn't wrapped, so it can pass 360.
float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return MoveTowards(current, current + d, maxDelta);
}
// Call once per step with the same velocity variable, which carries the motion from one call to
// the next.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // Critically damped spring approximation, as game engines commonly use.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    // Limiting the distance the spring sees is what caps the speed.
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step has reached or passed the real target. The output then snaps to it, and
    // the velocity becomes 0 so the next call doesn't carry on past it.
    if ((originalTo - current > 0.f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.f;
    }
    return output;
}
// The tolerance grows with the larger magnitude, about 0.001 at 1000. The Epsilon floor keeps it
// above zero, so that 0 matches 0 under the strict comparison.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}
// Folds a sawtooth of twice the length: for t = 5 and length 3, Repeat gives 5 and the result is 3
// - |5 - 3| = 1.
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    return length - std::fabs(t - length);
}
// Not clamped: 15 mapped from 0..10 to 0..100 gives 150. An empty input range gives outMin instead
// of dividing by zero.
float Map(float v, float inMin, float inMax, float outMin, float outMax) {
    if (inMax == inMin) return outMin;
    return outMin + (v - inMin) * (outMax - outMin) / (inMax - inMin);
}
// Zero counts as positive, so the result is never 0.
float Sign(float v) { return v >= 0 ? 1.f : -1.f; }
float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.f * t * t * t + 3.f * t * t;
    return to * t + from * (1.f - t);
}
// Casting an out-of-range double to int is undefined, so limits are applied first; NaN becomes 0.
static int SaturateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
// In the default rounding mode halves go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give
// 2.
int RoundToInt(float v) { return SaturateToInt(std::nearbyint(static_cast<double>(v))); }
int FloorToInt(float v) { return SaturateToInt(std::floor(static_cast<double>(v))); }
int CeilToInt(float v) { return SaturateToInt(std::ceil(static_cast<double>(v))); }
}  // namespace Mathf

// GLM's constructor takes w first, hence the reordering.
Quaternion Quat(float x, float y, float z, float w) { return Quaternion(w, x, y, z); }

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Normalized(axis);
    if (n == kZero3) return QuatIdentity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

// The rightmost factor acts first: the turn about z, then x, then y. EulerAngles relies on this
// order.
Quaternion Euler(float x, float y, float z) {
    return AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
}
Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    // A tiny negative remainder plus 360 can round to exactly 360, which must read as 0.
    if (r >= 360.f) r -= 360.f;
    return r;
}

// Undoes Euler by reading the angles out of the matrix of y * x * z, where entry (1, 2) is -sin x.
// Because of the wrapping, a pitch of -30 comes back as 330.
Vector3 EulerAngles(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    auto M = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the entry slightly past 1, where asin would return NaN.
    float sx = Mathf::Clamp(-M(1, 2), -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(M(0, 2), M(2, 2));
        z = std::atan2(M(1, 0), M(1, 1));
    } else {
        // Gimbal lock: put the whole turn on y.
        z = 0;
        y = std::atan2(-M(2, 0), M(0, 0));
    }
    return Vector3(Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Normalized(forward);
    if (f == kZero3) return QuatIdentity();
    Vector3 r = Normalized(Cross(up, f));
    if (r == kZero3) {
        // forward parallel to up: pick any right axis.
        r = Normalized(Cross(std::fabs(f.y) < 0.99f ? kUp : kForward, f));
    }
    // Recomputed so the three axes are perpendicular; the `up` passed in only has to lean the
    // right way.
    Vector3 u = Cross(f, r);
    glm::mat3 m(r, u, f);  // columns
    return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Normalized(from), b = Normalized(to);
    if (a == kZero3 || b == kZero3) return QuatIdentity();
    float d = Dot(a, b);
    if (d > 0.999999f) return QuatIdentity();
    // Opposite directions have no unique axis, so any perpendicular one serves for the half turn.
    // The second choice covers `a` lying along kRight, where the first cross product vanishes.
    if (d < -0.999999f) {
        Vector3 axis = Cross(kRight, a);
        if (Magnitude(axis) < 1e-5f) axis = Cross(kUp, a);
        return AngleAxis(180.f, axis);
    }
    return glm::normalize(glm::rotation(a, b));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.f);
    // Close to 1 acos is too coarse to trust, so rotations less than about 0.16 degrees apart
    // count as equal.
    return d > 1.f - 1e-6f ? 0.f : 2.f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Avoids dividing by zero below. Otherwise the fraction is the step over the whole angle: 30
    // of 90 degrees slerps a third of the way.
    if (angle == 0.f) return to;
    return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }

Vector3 Normalized(const Vector3& v) {
    float m = Magnitude(v);
    return m > 1e-5f ? v / m : kZero3;
}
Vector2 Normalized(const Vector2& v) {
    float m = Magnitude(v);
    return m > 1e-5f ? v / m : Vector2(0, 0);
}
float Magnitude(const Vector3& v) { return std::sqrt(glm::dot(v, v)); }
float Magnitude(const Vector2& v) { return std::sqrt(glm::dot(v, v)); }
float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
float Distance(const Vector2& a, const Vector2& b) { return Magnitude(a - b); }
float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }

float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.f;
    float d = Mathf::Clamp(glm::dot(from, to) / denom, -1.f, 1.f);
    return std::acos(d) * Mathf::Rad2Deg;
}
float Angle(const Vector2& from, const Vector2& to) { return Angle(Vector3(from, 0), Vector3(to, 0)); }
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float a = Angle(from, to);
    float s = Dot(axis, Cross(from, to));
    return s < 0 ? -a : a;
}
// The sign is that of the 2D cross product: from (1, 0) to (0, 1) it is 1, giving +90.
float SignedAngle(const Vector2& from, const Vector2& to) {
    float a = Angle(from, to);
    float s = from.x * to.y - from.y * to.x;
    return s < 0 ? -a : a;
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float m = Magnitude(d);
    if (m <= maxDelta || m == 0.f) return target;
    return current + d / m * maxDelta;
}
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
    Vector2 d = target - current;
    float m = Magnitude(d);
    if (m <= maxDelta || m == 0.f) return target;
    return current + d / m * maxDelta;
}
Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float m = Magnitude(v);
    return m > maxLength && m > 0 ? v / m * maxLength : v;
}
// Dividing by the squared length means the normal needn't be unit length. Reflect makes no such
// correction and needs a unit normal.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
    float sq = Dot(normal, normal);
    if (sq < 1e-15f) return v;
    return v - normal * (Dot(v, normal) / sq);
}
Vector3 Reflect(const Vector3& v, const Vector3& normal) { return v - 2.f * Dot(v, normal) * normal; }
// Each axis is damped on its own, so maxSpeed limits the components, not the length of the
// velocity.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
    Vector3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = Mathf::SmoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed);
    return out;
}
Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }
bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Color::HSVToRGB(float h, float s, float v) {
    h = Mathf::Repeat(h, 1.f) * 6.f;
    // Repeat can return exactly 1, making h 6; the modulo sends that back to sector 0. For h =
    // 0.5, s = v = 1, the sector is 3 and f is 0, giving (0, 1, 1).
    int i = static_cast<int>(std::floor(h)) % 6;
    float f = h - std::floor(h);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

void Color::RGBToHSV(const Color& c, float& h, float& s, float& v) {
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    v = mx;
    float d = mx - mn;
    s = mx > 0 ? d / mx : 0;
    // Greys have no hue; 0 is reported, and the divisions by d below are avoided.
    if (d <= 0) {
        h = 0;
        return;
    }
    // The largest channel picks the third of the colour wheel. With red largest, adding 6 keeps
    // hue from going negative: (1, 0, 0.5) gives 5.5 / 6, about 0.917.
    if (mx == c.r)
        h = (c.g - c.b) / d + (c.g < c.b ? 6.f : 0.f);
    else if (mx == c.g)
        h = (c.b - c.r) / d + 2.f;
    else
        h = (c.r - c.g) / d + 4.f;
    h /= 6.f;
}

}  // namespace engine
