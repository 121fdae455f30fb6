#include <gtest/gtest.h>

#include "Physics3DFixture.h"
#include "engine/physics3d/FixedJoint.h"
#include "engine/physics3d/SpringJoint.h"

using namespace engine;
using testsupport::Physics3DTest;

namespace {

class Joints3D : public Physics3DTest {
  protected:
    // A ball hanging from a world anchor at (0, 5, 0).
    SpringJoint* Hang(Rigidbody* ball, float minDistance, float maxDistance) {
        auto* s = ball->gameObject()->AddComponent<SpringJoint>();
        s->autoConfigureConnectedAnchor = false;
        s->connectedAnchor = {0, 5, 0};
        s->minDistance = minDistance;
        s->maxDistance = maxDistance;
        s->spring = 400;
        s->damper = 10;
        return s;
    }
};

TEST_F(Joints3D, SpringIsSlackInsideItsRangeAndHoldsItsLimits) {
    Rigidbody* ball = Ball("ball", {0, 4, 0}, 0.2f, 1);
    Hang(ball, 1, 2);
    FixedSteps(10);  // slack: free fall from rest
    EXPECT_NEAR(ball->transform()->position().y, 4 - 0.5f * 9.81f * 0.2f * 0.2f, 0.02f);
    StepSeconds(4);
    // Rests below the max length by the spring's stretch mg / k.
    float d = 5 - ball->transform()->position().y;
    EXPECT_NEAR(d, 2 + 9.81f / 400, 0.01f);

    // A ball falling onto its anchor is held off at the min length, less mg / k
    // (inside the tolerance band there is no push).
    Rigidbody* low = Ball("low", {3, 0.5f, 0}, 0.2f, 1);
    SpringJoint* s = Hang(low, 1, 2);
    s->connectedAnchor = {3, 0, 0};
    StepSeconds(4);
    EXPECT_NEAR(low->transform()->position().y, 1 - s->tolerance, 0.01f);
}

TEST_F(Joints3D, StiffSpringBetweenBodiesStaysStableAndKeepsMomentum) {
    Rigidbody* a = Ball("a", {0, 0, 0}, 0.2f, 1);
    Rigidbody* b = Ball("b", {3, 0, 0}, 0.2f, 2);
    a->useGravity = b->useGravity = false;
    auto* s = a->gameObject()->AddComponent<SpringJoint>();
    s->connectedBody = b;
    s->spring = 1e6f;  // far past what an explicit spring survives at 50 Hz
    s->damper = 0;
    s->tolerance = 0;
    FixedSteps(1);  // the anchors meet where they are now: a 3 m spring
    EXPECT_NEAR(s->connectedAnchor.x, -3, 1e-5f);
    a->SetVelocity({-2, 0, 0});
    FixedSteps(200);
    Vector3 momentum = a->velocity() * 1.f + b->velocity() * 2.f;
    EXPECT_NEAR(momentum.x, -2, 1e-2f);
    EXPECT_NEAR(Distance(a->transform()->position(), b->transform()->position()), 3, 0.05f);
    EXPECT_TRUE(IsFinite(a->transform()->position()));
}

TEST_F(Joints3D, SpringAndFixedJointsSwitchOffWithTheComponent) {
    Rigidbody* ball = Ball("ball", {0, 4, 0}, 0.2f, 1);
    SpringJoint* s = Hang(ball, 0, 1);
    StepSeconds(2);
    EXPECT_NEAR(ball->transform()->position().y, 4 - 9.81f / 400, 0.02f);
    s->SetEnabled(false);
    StepSeconds(1);
    EXPECT_LT(ball->transform()->position().y, 0);
}

TEST_F(Joints3D, FixedJointHoldsToTheWorldAndCarriesAConnectedBody) {
    Rigidbody* held = Ball("held", {0, 3, 0}, 0.2f, 1);
    auto* pin = held->gameObject()->AddComponent<FixedJoint>();
    Rigidbody* hanger = Ball("hanger", {1, 3, 0}, 0.2f, 1);
    hanger->gameObject()->AddComponent<FixedJoint>()->connectedBody = held;
    StepSeconds(2);
    EXPECT_NEAR(held->transform()->position().y, 3, 0.05f);
    EXPECT_NEAR(hanger->transform()->position().x, 1, 0.1f);
    EXPECT_GT(hanger->transform()->position().y, 2.8f);
    Destroy(pin);
    StepSeconds(1);
    // Both fall together, still a metre apart.
    EXPECT_LT(held->transform()->position().y, 0);
    EXPECT_NEAR(Distance(held->transform()->position(), hanger->transform()->position()), 1, 0.05f);
}

}  // namespace
