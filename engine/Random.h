#pragma once
// One global seedable generator. Integer draws: RangeInclusive includes both bounds,
// Index(n) gives 0..n-1. Float draws include both bounds.
#include <cstdint>
#include <random>

#include "engine/Math.h"

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    static int RangeInclusive(int minInclusive, int maxInclusive);  // swapped bounds are accepted
    static int RangeExclusive(int minInclusive, int maxExclusive);  // returns min when the range is empty
    static int Index(int n);  // 0..n-1; 0 when n <= 0 (callers test emptiness first)
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // 0..1
    static Vector2 InsideUnitCircle();
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
    static Quaternion Rotation();
    static std::mt19937_64& Generator();
};

}  // namespace engine
