/*
 * Checks hinge, spring, fixed and target joints by simulating small scenes and comparing the
 * resulting poses with values worked out by hand. A test places its bodies, attaches a joint,
 * advances the world with Steps and then reads positions, angles or the joint itself back. A step
 * is 0.02 s, so 50 steps make one second. A joint given no connected body holds its object to the
 * world. Gravity is a global setting, so tests that want it out of the way zero it before the
 * first step.
 */
#include <gtest/gtest.h>

#include "Physics2DFixture.h"
#include "engine/Scene.h"
#include "engine/physics2d/FixedJoint2D.h"
#include "engine/physics2d/HingeJoint2D.h"
#include "engine/physics2d/SpringJoint2D.h"
#include "engine/physics2d/TargetJoint2D.h"

using namespace engine;
using testsupport::Physics2DTest;

namespace {

class Joints2DTest : public Physics2DTest {
protected:
    // A 2 x 0.2 bar lying along +x from the world origin, pinned there.
    HingeJoint2D* PinnedBar() {
        // The bar's centre is at x = 1, so its left end, local x = -1, falls on the world origin.
        // No connected body is set, so the hinge pins that end to the world.
        auto* bar = Make("Bar", {1, 0});
        bar->AddComponent<BoxCollider2D>()->SetSize({2, 0.2f});
        bar->AddComponent<Rigidbody2D>();
        auto* hinge = bar->AddComponent<HingeJoint2D>();
        hinge->SetAnchor({-1, 0});
        return hinge;
    }
};

}  // namespace

TEST_F(Joints2DTest, HingeLimitsHoldAgainstGravity) {
    HingeJoint2D* hinge = PinnedBar();
    hinge->SetLimits({-30, 30});
    hinge->SetUseLimits(true);
    auto* rb = hinge->attachedRigidbody();
    float lowest = 0;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        // Tracks the deepest swing over the whole run: a bar that overshot the limit and came back
        // would pass a check of the final angle alone.
        lowest = std::min(lowest, hinge->jointAngle());
        ASSERT_NEAR(Distance(rb->GetRelativePoint({-1, 0}), Vector2(0, 0)), 0, 0.01f);  // stays pinned
    }
    EXPECT_GT(lowest, -31.f);
    EXPECT_NEAR(hinge->jointAngle(), -30, 1.f);
    EXPECT_NEAR(rb->transform()->eulerAngles().z, 330, 1.f);
}

TEST_F(Joints2DTest, HingeMotorTurnsAtItsSpeed) {
    Physics2D::SetGravity({0, 0});
    HingeJoint2D* hinge = PinnedBar();
    hinge->SetMotor({90, 10000});
    hinge->SetUseMotor(true);
    Steps(50);
    EXPECT_NEAR(hinge->jointSpeed(), 90, 0.5f);
    EXPECT_NEAR(hinge->jointAngle(), 90, 2.f);
}

TEST_F(Joints2DTest, SpringHeldByAKinematicAnchorPullsTowardItsDistance) {
    Physics2D::SetGravity({0, 0});
    auto* anchor = Make("Dragger", {0, 0});
    anchor->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* spring = anchor->AddComponent<SpringJoint2D>();
    // Switched off so that the rest length is the 1 given below and not the 3 that separates the
    // bodies.
    spring->SetAutoConfigureDistance(false);
    spring->SetDistance(1);
    spring->SetFrequency(2);
    spring->SetDampingRatio(1);
    Rigidbody2D* ball = Ball({3, 0});
    spring->SetConnectedBody(ball);
    Steps(150);
    // Pulled in from x = 3, the ball settles one unit from the anchor on the side it came from.
    // The kinematic anchor must not move in return.
    EXPECT_NEAR(ball->position().x, 1, 0.02f);
    EXPECT_NEAR(anchor->transform()->position().x, 0, 1e-6f);

    // Moving the anchor drags the ball after it; letting go stops the pull.
    anchor->transform()->SetPosition({5, 0, 0});
    Steps(150);
    EXPECT_NEAR(ball->position().x, 4, 0.05f);
    spring->SetConnectedBody(nullptr);
    ball->SetVelocity({0, 0});
    Steps(20);
    EXPECT_NEAR(ball->position().x, 4, 0.05f);
}

TEST_F(Joints2DTest, FixedJointSwitchedOffLetsGoAndBackOnPullsBack) {
    Rigidbody2D* part = Ball({2, 0}, 0.3f, "Arm");
    auto* weld = part->gameObject()->AddComponent<FixedJoint2D>();
    Steps(20);
    EXPECT_NEAR(part->position().y, 0, 0.01f);
    weld->SetEnabled(false);
    Steps(20);
    EXPECT_LT(part->position().y, -0.5f);
    // The weld keeps the pose it was made with: it brings the part back to (2, 0) and does not
    // hold it where it had fallen to.
    weld->SetEnabled(true);
    Steps(60);
    EXPECT_NEAR(part->position().x, 2, 0.02f);
    EXPECT_NEAR(part->position().y, 0, 0.02f);
}

TEST_F(Joints2DTest, TargetJointPullsTheAnchorToTheTarget) {
    Rigidbody2D* ball = Ball({0, 0});
    auto* target = ball->gameObject()->AddComponent<TargetJoint2D>();
    target->SetMaxForce(1000);
    target->SetTarget({2, 1});
    Steps(150);
    EXPECT_NEAR(ball->position().x, 2, 0.05f);
    EXPECT_NEAR(ball->position().y, 1, 0.05f);
}

TEST_F(Joints2DTest, CopiedJointsTieTheCopiedBodies) {
    auto* rig = Make("Rig", {0, 0});
    auto* post = Make("Post", {0, 0}, rig->transform());
    auto* postBody = post->AddComponent<Rigidbody2D>();
    postBody->SetBodyType(RigidbodyType2D::Static);
    Rigidbody2D* part = Ball({2, 0}, 0.3f, "Part");
    part->transform()->SetParent(rig->transform());
    auto* weld = part->gameObject()->AddComponent<FixedJoint2D>();
    weld->SetConnectedBody(postBody);
    // No step has run yet, so the rig is copied in its exact starting pose. The copy comes out
    // inactive as well and has to be switched on.
    rig->SetActive(false);

    GameObject* copy = Instantiate(rig, Vector3(10, 0, 0), QuatIdentity());
    copy->SetActive(true);
    auto* copiedWeld = copy->transform()->Find("Part")->gameObject()->GetComponent<FixedJoint2D>();
    ASSERT_NE(copiedWeld, nullptr);
    EXPECT_EQ(copiedWeld->connectedBody(), copy->transform()->Find("Post")->gameObject()->GetComponent<Rigidbody2D>());
    Steps(30);
    auto* copiedPart = copiedWeld->attachedRigidbody();
    EXPECT_NEAR(copiedPart->position().x, 12, 0.01f);
    EXPECT_NEAR(copiedPart->position().y, 0, 0.01f);
}

TEST_F(Joints2DTest, BreakForceDestroysTheJoint) {
    Rigidbody2D* part = Ball({2, 0}, 0.3f, "Arm");
    // Ten kilograms weigh about 98 N under the default gravity, nearly twice the break force set
    // below.
    part->SetMass(10);
    auto* weld = part->gameObject()->AddComponent<FixedJoint2D>();
    weld->SetBreakForce(50);  // less than the part's weight
    Steps(2);
    EXPECT_EQ(part->gameObject()->GetComponent<FixedJoint2D>(), nullptr);
    Steps(20);
    EXPECT_LT(part->position().y, -0.5f);
}
