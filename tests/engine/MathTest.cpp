/*
 * Holds the engine's maths to fixed conventions: left-handed axes with y up, angles in degrees,
 * and Euler turns in the order z, x, y. The helpers are tried mainly at their edges, such as zero
 * vectors, empty ranges and NaN. The transform tests then combine position, rotation and scale
 * through a parent, where a wrong order of steps gives a different point.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
// Compares each component on its own, since rotations leave small rounding errors that exact
// equality would reject.
void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(MathConventions, EulerAppliesZThenXThenYAndReadsBackIn0To360) {
    // Left-handed, y up: +90 about y turns forward to right; +90 about z turns right to up.
    ExpectVec(Euler(0, 90, 0) * kForward, kRight);
    ExpectVec(Euler(0, 0, 90) * kRight, kUp);
    ExpectVec(Euler(90, 0, 0) * kForward, kDown);
    Quaternion q = Euler(30, 40, 50);
    // In a quaternion product the rightmost factor acts first: 50 about z, then 30 about x, then
    // 40 about y.
    Quaternion manual = AngleAxis(40, kUp) * AngleAxis(30, kRight) * AngleAxis(50, kForward);
    EXPECT_NEAR(Angle(q, manual), 0, 1e-3);
    struct Case {
        Vector3 in, out;
    };
    for (Case c : {Case{{30, 40, 50}, {30, 40, 50}}, Case{{-10, 0, 0}, {350, 0, 0}}, Case{{0, -90, 0}, {0, 270, 0}},
                   Case{{0, 0, 720}, {0, 0, 0}}, Case{{10, 370, -5}, {10, 10, 355}}}) {
        Vector3 e = EulerAngles(Euler(c.in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.f);
            // The upper end is excluded, so a full turn must read back as 0 and never as 360.
            EXPECT_LT(e[i], 360.f);
        }
        ExpectVec(e, c.out, 2e-3f);
    }
    // Gimbal lock still gives a rotation that matches.
    Quaternion g = Euler(90, 30, 0);
    // Compares the rotations and not the angles: with x at 90, y and z turn about the same line,
    // so many triples describe one rotation.
    EXPECT_NEAR(Angle(Euler(EulerAngles(g)), g), 0, 0.1);
}

TEST(MathConventions, SafeNormaliseAnglesAndLookRotation) {
    // A vector this short gives zero instead of being scaled up, so no direction is made out of
    // rounding noise.
    EXPECT_EQ(Normalized(Vector3(1e-6f, 0, 0)), kZero3);
    EXPECT_EQ(Normalized(Vector3(0, 0, 0)), kZero3);
    ExpectVec(Normalized(Vector3(3, 0, 4)), {0.6f, 0, 0.8f});
    EXPECT_NEAR(Angle(kForward, kRight), 90, 1e-4);
    EXPECT_NEAR(SignedAngle(kForward, kRight, kUp), 90, 1e-4);
    EXPECT_NEAR(SignedAngle(Vector2(1, 0), Vector2(0, 1)), 90, 1e-4);
    EXPECT_NEAR(SignedAngle(Vector2(1, 0), Vector2(0, -1)), -90, 1e-4);
    ExpectVec(LookRotation(kRight) * kForward, kRight);
    ExpectVec(LookRotation(kUp) * kForward, kUp);  // parallel to up: still a valid rotation
    EXPECT_NEAR(Angle(Slerp(QuatIdentity(), Euler(0, 90, 0), 0.5f), Euler(0, 45, 0)), 0, 1e-3);
    EXPECT_NEAR(Angle(QuatIdentity(), Euler(0, 90, 0)), 90, 1e-3);
}

TEST(MathConventions, ScalarHelpers) {
    // Takes the short way round through 0: from 350 to 10 is +20, not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2);
    // Runs up to 3 and comes back by the remaining 1, giving 2.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4, 3), 2);
    // An empty range gives 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 5), 0);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(0, 10, 15), 1);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::Map(5, 0, 10, 100, 200), 150);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_EQ(Mathf::RoundToInt(NAN), 0);
    // Values beyond int stop at its largest value, since converting them directly is undefined in
    // C++.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), 2147483647);
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    float vel = 0, x = 0;
    // The velocity is carried from call to call, so it must live outside the loop. 300 steps of
    // 1/60 s make 5 s, long against a smoothing time of 0.3.
    for (int i = 0; i < 300; ++i) x = Mathf::SmoothDamp(x, 10, vel, 0.3f, 1.f / 60);
    EXPECT_NEAR(x, 10, 1e-2);
}

TEST(MathConventions, HsvRoundTrip) {
    // Saturation and value stay above zero, because grey and black have no hue to read back.
    for (float h : {0.f, 0.2f, 0.5f, 0.8f}) {
        Color c = Color::HSVToRGB(h, 0.7f, 0.9f);
        float hh, s, v;
        Color::RGBToHSV(c, hh, s, v);
        EXPECT_NEAR(hh, h, 1e-4);
        EXPECT_NEAR(s, 0.7f, 1e-4);
        EXPECT_NEAR(v, 0.9f, 1e-4);
    }
    EXPECT_EQ(Color::HSVToRGB(0, 1, 1), Color(1, 0, 0));
}

TEST(RandomDraws, BoundsAndSeeding) {
    Random::InitState(7);
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::RangeInclusive(1, 3);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        sawLo |= v == 1;
        sawHi |= v == 3;
        int k = Random::Index(4);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 4);
        float f = Random::Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
    }
    EXPECT_TRUE(sawLo && sawHi);
    // An empty range gives 0, which is no valid index, so callers must check for an empty list
    // first.
    EXPECT_EQ(Random::Index(0), 0);
    EXPECT_EQ(Random::RangeExclusive(5, 5), 5);
    // The same seed has to repeat the same draw.
    Random::InitState(99);
    int a = Random::RangeInclusive(0, 1000000);
    Random::InitState(99);
    EXPECT_EQ(Random::RangeInclusive(0, 1000000), a);
}

class Transforms : public testsupport::EngineTest {};

TEST_F(Transforms, WorldLocalMathAndReparenting) {
    auto* p = GameObject::Create("p");
    auto* c = GameObject::Create("c", p->transform());
    Transform* pt = p->transform();
    Transform* ct = c->transform();
    pt->localPosition = {10, 0, 0};
    pt->localRotation = Euler(0, 90, 0);
    pt->localScale = {2, 2, 2};
    ct->localPosition = {0, 0, 1};
    // Scale, then rotate, then move: (0,0,1) becomes (0,0,2), turns to (2,0,0) and ends at
    // (12,0,0).
    ExpectVec(ct->position(), {12, 0, 0});
    ExpectVec(ct->forward(), kRight);
    ExpectVec(pt->InverseTransformPoint(ct->position()), {0, 0, 1});
    ExpectVec(pt->TransformDirection(kForward), kRight);
    // A vector takes the parent's scale but not its position; a direction, as above, takes
    // neither.
    ExpectVec(pt->TransformVector(kForward), {2, 0, 0});

    ct->SetParent(nullptr, true);  // keeps the world pose
    ExpectVec(ct->position(), {12, 0, 0});
    ExpectVec(ct->lossyScale(), {2, 2, 2});
    ct->SetParent(pt, false);  // keeps the local pose
    ExpectVec(ct->localPosition, {12, 0, 0});

    auto* d = GameObject::Create("d", pt);
    EXPECT_EQ(pt->GetChild(1), d->transform());
    d->transform()->SetSiblingIndex(0);
    EXPECT_EQ(pt->GetChild(0), d->transform());
    EXPECT_EQ(pt->Find("c"), ct);
    // An index out of range gives null.
    EXPECT_EQ(pt->GetChild(5), nullptr);
    pt->SetParent(ct);  // would make a cycle: refused
    EXPECT_EQ(pt->parent(), nullptr);
}

TEST_F(Transforms, RotateRotateAroundAndLookAt) {
    Transform* t = GameObject::Create("t")->transform();
    t->SetPosition({1, 0, 0});
    t->RotateAround(kZero3, kUp, 90);
    // Turning about a point moves the object and turns it as well, so forward changes too.
    ExpectVec(t->position(), {0, 0, -1});
    ExpectVec(t->forward(), kRight);
    t->LookAt(Vector3(0, 0, 5));
    ExpectVec(t->forward(), kForward);
    t->Rotate(Vector3(0, 0, 90));
    ExpectVec(t->right(), kUp);
    t->SetLocalEulerAngles({0, 180, 0});
    ExpectVec(t->localEulerAngles(), {0, 180, 0});
    t->localScale = kZero3;  // zero scale must not give NaN
    EXPECT_TRUE(IsFinite(t->InverseTransformPoint({1, 2, 3})));
}
