/*
 * Draws all its values from one shared 64-bit Mersenne Twister, so seeding it restarts the
 * sequence for every caller. The circle and sphere methods redraw until a point fits, so the
 * number of draws they use varies.
 */
#include "engine/Random.h"

#include <cmath>
#include <utility>

namespace engine {

std::mt19937_64& Random::Generator() {
    static std::mt19937_64 gen(12345);
    return gen;
}

void Random::InitState(uint64_t seed) { Generator().seed(seed); }

int Random::RangeInclusive(int a, int b) {
    if (a > b) std::swap(a, b);
    std::uniform_int_distribution<int> d(a, b);
    return d(Generator());
}

int Random::RangeExclusive(int a, int b) {
    // Past this line b > a, so b - 1 can't overflow.
    if (b <= a) return a;
    return RangeInclusive(a, b - 1);
}

int Random::Index(int n) { return n <= 0 ? 0 : RangeInclusive(0, n - 1); }

float Random::Value() {
    // 24 random bits over 2^24 - 1 so both 0 and 1 can come out.
    uint64_t bits = Generator()() >> 40;
    return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 v(Range(-1, 1), Range(-1, 1));
        // Dropping the square's corners keeps points evenly spread; about 79% of tries pass.
        if (glm::dot(v, v) <= 1.f) return v;
    }
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 v(Range(-1, 1), Range(-1, 1), Range(-1, 1));
        if (glm::dot(v, v) <= 1.f) return v;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 v = InsideUnitSphere();
        float m = Magnitude(v);
        // Very short vectors are redrawn, since dividing by a length near zero is imprecise or
        // gives NaN.
        if (m > 1e-3f) return v / m;
    }
}

Quaternion Random::Rotation() {
    Vector3 axis = OnUnitSphere();
    return AngleAxis(Range(0, 360), axis);
}

}  // namespace engine
