/*
 * Checks keyframe curves in three parts: interpolation between keys, evaluation outside the key
 * range, and edits to the key list. The expected values follow from the cubic Hermite formula and
 * from folding the time back into the range, so they can be recomputed by hand.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/AnimationCurve.h"

using namespace engine;

TEST(AnimationCurves, HermiteSegmentsFollowValuesAndTangents) {
    EXPECT_FLOAT_EQ(AnimationCurve::Linear(0, 0, 2, 4).Evaluate(0.5f), 1.f);
    // Flat ends: 3s^2 - 2s^3.
    auto ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // Tangents scale with the segment length: keys 2 s apart, out 1 and in -1.
    AnimationCurve hill({Keyframe(0, 0, 0, 1), Keyframe(2, 0, -1, 0)});
    EXPECT_FLOAT_EQ(hill.Evaluate(1.f), 0.5f);  // 0.125 * 2 + 0.125 * 2
    // An infinite tangent holds the left value up to the next key.
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step({Keyframe(0, 1, 0, inf), Keyframe(1, 5, 0, 0)});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.f), 5.f);
    // With no keys the result is 0; with a single key its value also holds before its time.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0.f);
    EXPECT_FLOAT_EQ(AnimationCurve({Keyframe(2, 7)}).Evaluate(-1), 7.f);
}

// Loop shifts the time by whole ranges: 2.25 becomes 1.25 and gives 1.5, and 0.75 becomes 1.75 and
// gives 2.5. PingPong mirrors at the ends: 2.25 becomes 1.75, and 3.25 becomes 1.25. The last case
// mixes modes to show that times before the first key use the pre mode.
TEST(AnimationCurves, WrapModesOutsideTheKeys) {
    struct Case {
        WrapMode pre, post;
        float t, want;
    };
    // Linear 1 -> 3 over [1, 2].
    for (auto c :
         {Case{WrapMode::Clamp, WrapMode::Clamp, 5.f, 3.f}, Case{WrapMode::Clamp, WrapMode::Clamp, -5.f, 1.f},
          Case{WrapMode::Loop, WrapMode::Loop, 2.25f, 1.5f}, Case{WrapMode::Loop, WrapMode::Loop, 0.75f, 2.5f},
          Case{WrapMode::PingPong, WrapMode::PingPong, 2.25f, 2.5f},
          Case{WrapMode::PingPong, WrapMode::PingPong, 3.25f, 1.5f},
          Case{WrapMode::PingPong, WrapMode::PingPong, 0.75f, 1.5f}, Case{WrapMode::Clamp, WrapMode::Loop, 0.f, 1.f}}) {
        auto curve = AnimationCurve::Linear(1, 1, 2, 3);
        curve.preWrapMode = c.pre;
        curve.postWrapMode = c.post;
        EXPECT_NEAR(curve.Evaluate(c.t), c.want, 1e-5) << c.t;
    }
}

TEST(AnimationCurves, AddKeyKeepsTimeOrder) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(1, 10), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(0.5f, 5), 1);
    EXPECT_EQ(c.AddKey(0.5f, 9), -1);  // a key already sits there
    // Moving a key may change its index: the key at 0 goes to time 2, behind those at 0.5 and 1,
    // so the call returns 2 and the others move down.
    EXPECT_EQ(c.MoveKey(0, Keyframe(2, 20)), 2);
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.keys[0].time, 0.5f);
    EXPECT_FLOAT_EQ(c.keys[2].value, 20.f);
}
