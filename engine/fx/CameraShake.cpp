/*
 * Shakes an object by adding smooth noise to its local position and rotation. Shake queues an
 * instance with its own fade and noise offsets; LateUpdate first takes off the previous offset
 * through Restore, then sums the live instances and writes the new pose. The base and written
 * poses saved there are what the next Restore works from, so the two methods must stay in step.
 */
#include "engine/fx/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// Ken Perlin's permutation, repeated.
const int kPerm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask keeps any index inside the table: 256 wraps to 0 and -1 to 255, so the noise repeats
// every 256 units.
int P(int i) {
    return kPerm[i & 255];
}
float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}
float Grad(int hash, float x, float y) {
    switch (hash & 3) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        default:
            return -x - y;
    }
}

}  // namespace

// Blends the gradients of the four corners around the point, first along x, then along y. On whole
// coordinates the raw value is 0 and the result 0.5, the middle that LateUpdate subtracts.
float CameraShake::PerlinNoise(float x, float y) {
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float xf = x - std::floor(x), yf = y - std::floor(y);
    float u = Fade(xf), v = Fade(yf);
    int aa = P(P(xi) + yi), ab = P(P(xi) + yi + 1), ba = P(P(xi + 1) + yi), bb = P(P(xi + 1) + yi + 1);
    float x1 = Mathf::LerpUnclamped(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u);
    float x2 = Mathf::LerpUnclamped(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u);
    return Mathf::Clamp01((Mathf::LerpUnclamped(x1, x2, v) + 1) * 0.5f);
}

int CameraShake::Shake(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
    Instance s;
    // Ids start at 1, which leaves 0 free to mean all shakes in StopShake.
    s.id = ++nextId_;
    s.magnitude = magnitude;
    s.roughness = roughness;
    s.fadeIn = std::max(0.f, fadeInTime);
    s.fadeOut = std::max(0.f, fadeOutTime);
    // Without a fade-in the shake starts at full strength and goes straight to fading out.
    // LateUpdate divides by fadeIn only while sustain is set, so a fadeIn of 0 is never a divisor.
    s.sustain = s.fadeIn > 0;
    s.fade = s.sustain ? 0.f : 1.f;
    // Fixed per-shake noise offsets keep runs repeatable without using the game's random stream.
    s.tick = 17.3f * s.id;
    s.seed = {3.7f + 11.1f * s.id, 7.9f + 5.3f * s.id, 13.1f + 2.9f * s.id};
    shakes_.push_back(s);
    return s.id;
}

void CameraShake::StopShake(int id, float fadeOutTime) {
    for (auto& s : shakes_)
        if (id == 0 || s.id == id) {
            // The fade goes down from where it stands: at 0.4 with a fadeOutTime of 1 s, the shake
            // is gone after 0.4 s.
            s.sustain = false;
            s.fadeOut = std::max(0.f, fadeOutTime);
        }
}

// Compares exactly, axis by axis: with base x 2 and written x 2.1, an x still at 2.1 returns to 2,
// while one set to 5 stays. The rotation is judged as a whole.
void CameraShake::Restore() {
    Transform* t = transform();
    if (applied_ && t) {
        // Where someone else moved the object since our last write (an axis, the rotation), their value
        // stands.
        for (int i = 0; i < 3; ++i)
            if (t->localPosition[i] == writtenPos_[i]) t->localPosition[i] = basePos_[i];
        if (t->localRotation == writtenRot_) t->localRotation = baseRot_;
    }
    applied_ = false;
    appliedPos_ = appliedRot_ = {0, 0, 0};
}

void CameraShake::LateUpdate() {
    // Has to come before the base pose is read below, or each frame's offset would pile onto the
    // last.
    Restore();
    float dt = Time::deltaTime;
    Vector3 pos{0, 0, 0}, rot{0, 0, 0};
    for (auto& s : shakes_) {
        if (s.sustain) {
            s.fade += dt / s.fadeIn;
            if (s.fade >= 1) {
                s.fade = 1;
                s.sustain = false;
            }
        } else {
            s.fade = s.fadeOut > 0 ? s.fade - dt / s.fadeOut : 0.f;
        }
        if (!s.sustain && s.fade <= 0) continue;
        s.tick += dt * s.roughness;
        // Each axis lies in -0.5..0.5, so magnitude 2 at full fade gives at most 1, or 0.15 units
        // after the default position influence.
        Vector3 amount{PerlinNoise(s.tick, s.seed.x) - 0.5f, PerlinNoise(s.seed.y, s.tick) - 0.5f,
                       PerlinNoise(s.tick, s.seed.z) - 0.5f};
        amount *= s.magnitude * s.fade;
        pos += amount * positionInfluence;
        rot += amount * rotationInfluence;
    }
    std::erase_if(shakes_, [](const Instance& s) { return !s.sustain && s.fade <= 0; });
    if (shakes_.empty()) return;
    Transform* t = transform();
    basePos_ = t->localPosition;
    baseRot_ = t->localRotation;
    t->localPosition += pos;
    t->localRotation = glm::normalize(baseRot_ * Euler(rot));
    writtenPos_ = t->localPosition;
    writtenRot_ = t->localRotation;
    appliedPos_ = pos;
    appliedRot_ = rot;
    applied_ = true;
}

// Dropping the shakes without Restore would leave the object at its last offset.
void CameraShake::OnDisable() {
    Restore();
    shakes_.clear();
}

}  // namespace engine
