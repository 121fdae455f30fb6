/*
 * Checks how a Rigidbody2D moves, sleeps, copies and stays in line with its transform and
 * colliders. Tests set a body up through its setters, run fixed steps of 0.02 s and compare the
 * state with simple kinematics, for example velocity gained = force * step / mass. Several read a
 * value before any step as well, to separate what takes effect at once from what waits for the
 * next step. Gravity acts unless a test sets the gravity scale to 0 or changes the global value.
 */
#include <gtest/gtest.h>

#include "Physics2DFixture.h"
#include "engine/Scene.h"

using namespace engine;
using testsupport::Physics2DTest;

namespace {

class Rigidbody2DTest : public Physics2DTest {};

}  // namespace

TEST_F(Rigidbody2DTest, BallFallsAndRestsOnScaledGround) {
    // A unit box scaled to 20 x 1: its top is at y = 0.5.
    auto* ground = Ground({0, 0}, {1, 1});
    ground->transform()->localScale = Vector3(20, 1, 1);
    Rigidbody2D* ball = Ball({0.f, 4.f});
    Steps(150);
    // The ground's top at 0.5 plus the ball's radius of 0.5. The scale was set after the collider
    // was added, so the shape has to follow it.
    EXPECT_NEAR(ball->position().y, 1.0f, 0.02f);
    EXPECT_NEAR(ball->transform()->position().y, ball->position().y, 1e-6f);
    EXPECT_NEAR(ball->velocity().y, 0.f, 0.05f);
}

TEST_F(Rigidbody2DTest, ForceActsForExactlyOneStepAndImpulseAtOnce) {
    Rigidbody2D* rb = Ball({0, 0});
    rb->SetGravityScale(0);
    rb->SetMass(2);
    // Two forces added between steps act together in the next step.
    rb->AddForce({6, 0});
    rb->AddForce({4, 0});
    // Forces are only gathered here. The next step applies 10 N to 2 kg for 0.02 s, giving 0.1,
    // and then drops them, so three further steps add nothing.
    EXPECT_EQ(rb->velocity().x, 0.f);
    Steps(1);
    const float dt = Time::fixedDeltaTime;
    EXPECT_NEAR(rb->velocity().x, 10 * dt / 2, 1e-6f);
    Steps(3);
    EXPECT_NEAR(rb->velocity().x, 10 * dt / 2, 1e-6f);

    rb->AddForce({0, 3}, ForceMode2D::Impulse);
    // An impulse changes velocity without waiting for a step: 3 / 2 = 1.5.
    EXPECT_NEAR(rb->velocity().y, 1.5f, 1e-6f);
}

TEST_F(Rigidbody2DTest, ForceFromFixedUpdateActsInThatStep) {
    struct Pusher : Component {
        Rigidbody2D* rb = nullptr;
        int pushes = 0;
        void FixedUpdate() override {
            // Pushes in the first call alone. After one step the velocity is 1 if the force was
            // used in that same step, and 0 if it was left for the next.
            if (pushes++ == 0) rb->AddForce({0, 50});
        }
    };
    Rigidbody2D* rb = Ball({0, 0});
    rb->SetGravityScale(0);
    rb->gameObject()->AddComponent<Pusher>()->rb = rb;
    Steps(1);
    EXPECT_NEAR(rb->velocity().y, 50 * Time::fixedDeltaTime, 1e-6f);
}

TEST_F(Rigidbody2DTest, AngularVelocityIsInDegreesAndTurnsTheTransform) {
    Rigidbody2D* rb = Ball({0, 0});
    rb->SetGravityScale(0);
    // Drag would slow the spin and leave the body short of the quarter turn expected after one
    // second.
    rb->SetAngularDrag(0);
    rb->SetAngularVelocity(90);
    EXPECT_NEAR(rb->angularVelocity(), 90, 1e-3f);
    Steps(50);  // one second
    EXPECT_NEAR(rb->rotation(), 90, 0.01f);
    EXPECT_NEAR(rb->transform()->eulerAngles().z, 90, 0.01f);
}

TEST_F(Rigidbody2DTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    Rigidbody2D* rb = Ball({0, 0});
    rb->SetGravityScale(0);
    rb->SetVelocity({1, 0});
    Steps(5);
    rb->transform()->SetPosition({10, 5, 0});
    // The query sees the teleport before any step has run. The step after it then continues from
    // the new place, 10 + 0.02.
    EXPECT_EQ(Physics2D::OverlapPoint({10, 5}), rb->gameObject()->GetComponent<Collider2D>());
    Steps(1);
    EXPECT_NEAR(rb->position().x, 10 + 1 * Time::fixedDeltaTime, 1e-4f);
    EXPECT_NEAR(rb->position().y, 5, 1e-5f);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
}

TEST_F(Rigidbody2DTest, KinematicMovePositionArrivesInOneStepAndPushes) {
    Ground();
    Rigidbody2D* mover = Ball({-3, 1.f}, 0.5f, "Mover");
    mover->SetBodyType(RigidbodyType2D::Kinematic);
    Rigidbody2D* ball = Ball({0, 1.0f});
    Steps(10);
    for (int i = 1; i <= 30; ++i) {
        // Each target is 0.1 further on, so the mover goes from x = -3 to 0. It meets the resting
        // ball at about x = -1, where the two radii add up to the gap, and pushes it from there.
        mover->MovePosition({-3.f + 0.1f * i, 1.f});
        Steps(1);
        ASSERT_NEAR(mover->position().x, -3.f + 0.1f * i, 1e-5f);
    }
    // The speed used to reach a target must not linger, or the mover would coast on past it.
    EXPECT_EQ(mover->velocity(), Vector2(0, 0));
    EXPECT_GT(ball->position().x, 0.4f);  // pushed along
}

TEST_F(Rigidbody2DTest, ConstraintsFreezeAxesAndRotation) {
    Rigidbody2D* rb = Ball({0, 5});
    rb->SetConstraints(kFreezePositionY | kFreezeRotation);
    rb->SetVelocity({2, 0});
    rb->AddTorque(5, ForceMode2D::Impulse);
    Steps(25);
    // Gravity and the torque impulse both act on this body, yet y and rotation hold. The free x
    // axis covers 2 * 0.5 s = 1.
    EXPECT_NEAR(rb->position().y, 5, 1e-5f);
    EXPECT_NEAR(rb->position().x, 1, 1e-3f);
    EXPECT_EQ(rb->rotation(), 0);
}

TEST_F(Rigidbody2DTest, SleepsAtRestAndWakesOnForce) {
    Ground();
    Rigidbody2D* rb = Ball({0, 1.0f});
    Steps(100);
    // Two seconds is ample: Box2D lets a body sleep once it has been still for about half a
    // second.
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 100});
    EXPECT_TRUE(rb->IsAwake());
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_TRUE(rb->IsAwake());
}

TEST_F(Rigidbody2DTest, ChildCollidersMakeOneBodyWithTheirParent) {
    auto* root = Make("Root", {0, 5});
    auto* rb = root->AddComponent<Rigidbody2D>();
    auto* arm = Make("Arm", {2, 0}, root->transform());
    auto* box = arm->AddComponent<BoxCollider2D>();
    EXPECT_EQ(box->attachedRigidbody(), rb);
    // The body has no collider of its own, so its centre of mass is the arm's, in the root's local
    // space. The mass stays at its set value and is not taken from the box's area.
    EXPECT_NEAR(rb->centerOfMass().x, 2, 1e-5f);
    EXPECT_NEAR(rb->mass(), 1, 1e-6f);

    // Taking the body away leaves the collider static where it is.
    Destroy(rb);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_EQ(box->shapeCount(), 1);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 5}), box);
}

TEST_F(Rigidbody2DTest, CopiesGetTheirOwnBodiesWithTheSameSettings) {
    Rigidbody2D* original = Ball({0, 0});
    original->SetGravityScale(0);
    original->SetMass(3);
    original->SetVelocity({1, 0});
    GameObject* copy = Instantiate(original->gameObject(), Vector3(0, 5, 0), QuatIdentity());
    auto* rb = copy->GetComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_NE(rb->body(), original->body());
    EXPECT_EQ(rb->mass(), 3);
    EXPECT_EQ(rb->gravityScale(), 0);
    EXPECT_EQ(copy->GetComponent<CircleCollider2D>()->attachedRigidbody(), rb);
    Steps(10);
    EXPECT_NEAR(rb->position().y, 5, 1e-5f);
    EXPECT_NEAR(original->position().x, 10 * Time::fixedDeltaTime, 1e-4f);
    EXPECT_NEAR(rb->position().x, 0, 1e-5f);  // velocity is state, not a setting
}

TEST_F(Rigidbody2DTest, DisablingTheBodyLeavesTheWorldAndEnablingReturnsIt) {
    Ground();
    Rigidbody2D* rb = Ball({0, 3});
    rb->gameObject()->SetActive(false);
    Steps(30);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 3}), nullptr);
    rb->gameObject()->SetActive(true);
    // Found where it was left: the body did not fall during the 30 steps it spent out of the
    // world.
    EXPECT_NE(Physics2D::OverlapPoint({0, 3}), nullptr);
    Steps(100);
    EXPECT_NEAR(rb->position().y, 1.0f, 0.02f);
}

TEST_F(Rigidbody2DTest, GravityIsGlobalAndSettable) {
    EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));
    Physics2D::SetGravity({5, 0});
    Rigidbody2D* rb = Ball({0, 0});
    Steps(50);
    EXPECT_NEAR(rb->velocity().x, 5, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-6f);
}
