/*
 * Exercises dragging physics bodies by touch: one dragger holds a single 3D body and throws it on
 * release, the others hang bodies on spring joints, with a joint for each of two fingers. A test
 * places bodies on the pick layer, adds a dragger, runs a frame, then drives simulated fingers
 * through input. The outcome is read from the held body or the joints, and from the gravity,
 * velocity and damping of the bodies. The fixtures supply the camera and the body builders that
 * the tests share.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ToolkitFixture.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "game/toolkit/DragRigidbody3D.h"
#include "game/toolkit/MultiDragRigidbody2D.h"
#include "game/toolkit/MultiDragRigidbody2DNuovo.h"
#include "game/toolkit/MultiDragRigidbody3D.h"

using namespace engine;
using namespace game;
using testsupport::World;

namespace {

constexpr int kCancelLayer = 9;

class DraggerTest : public toolkittest::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        MakeCamera();
        MakeShell();
    }
    // No frame runs here, so several calls in a row reach the draggers together at the next
    // input->Frames(). Nothing can be expected of a dragger before that call.
    void Down(int finger, const Vector3& at) { input->source().FingerDown(finger, World(at).ToPixels()); }
    void Up(int finger) { input->source().FingerUp(finger); }

    Rigidbody* Ball3D(const Vector3& at) {
        auto* go = GameObject::Create("Ball");
        go->layer = kLayer;
        go->transform()->SetPosition(at);
        go->AddComponent<SphereCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity = false;
        // These two values differ from the 1 and 5 that a spring dragger sets while holding, so a
        // check can tell a held body from one whose own damping was given back. Ball2D uses the
        // same pair.
        rb->drag = 0.3f;
        rb->angularDrag = 0.7f;
        return rb;
    }
    Rigidbody2D* Ball2D(const Vector3& at, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        auto* go = GameObject::Create("Petal");
        go->layer = kLayer;
        go->transform()->SetPosition(at);
        go->AddComponent<CircleCollider2D>();
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        rb->SetGravityScale(0);
        rb->SetDrag(0.3f);
        rb->SetAngularDrag(0.7f);
        return rb;
    }
    static void ExpectDamping(const Rigidbody2D* rb, float drag, float angular) {
        EXPECT_FLOAT_EQ(rb->drag(), drag);
        EXPECT_FLOAT_EQ(rb->angularDrag(), angular);
    }
    static void ExpectDamping(const Rigidbody* rb, float drag, float angular) {
        EXPECT_FLOAT_EQ(rb->drag, drag);
        EXPECT_FLOAT_EQ(rb->angularDrag, angular);
    }
};

// ---- One-finger pick and throw ----

class DragRigidbody3DTest : public DraggerTest {
protected:
    void SetUp() override {
        DraggerTest::SetUp();
        ball = Ball3D({0, 0, 0});  // weightless until thrown, so it waits where it is
        dragger = GameObject::Create("Dragger")->AddComponent<DragRigidbody3D>();
        dragger->layerMask = kMask;
        // The cancel layer is given as a bit mask, here 1 << 9 = 512, and has no effect on a test
        // until canCancel is turned on.
        dragger->layerMaskCancel = 1 << kCancelLayer;
        dragger->powerThrow = 10;
        dragger->maxThrowSpeed = 15;
        StepFrames(1);
    }
    // The box is only 0.2 deep, so at z -2 it stays clear of the ball at z 0 while still covering
    // it from the camera's side.
    void CancelBox(const Vector3& at) {
        auto* go = GameObject::Create("Cancel");
        go->layer = kCancelLayer;
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->size = {1, 1, 0.2f};
    }
    Rigidbody* ball = nullptr;
    DragRigidbody3D* dragger = nullptr;
};

// Release speed is the distance from ball to finger times powerThrow, limited by maxThrowSpeed.
// Here 2 units * 10 gives 20: a cap of 15 cuts it to 15, a cap of 100 leaves it at 20.
TEST_F(DragRigidbody3DTest, ThrowSpeedIsCapped) {
    for (float cap : {15.f, 100.f}) {
        SCOPED_TRACE(cap);
        dragger->maxThrowSpeed = cap;
        // The previous round left the ball flying with gravity on, so position, velocity and
        // gravity are all put back before the next press.
        ball->SetPosition({0, 0, 0});
        ball->SetVelocity({0, 0, 0});
        ball->useGravity = false;
        input->Press(World({0, 0, 0}));
        EXPECT_EQ(dragger->heldBody(), ball);
        EXPECT_FALSE(ball->useGravity);
        input->MoveTo(World({2, 0, 0}));
        input->Release();
        EXPECT_EQ(dragger->heldBody(), nullptr);
        EXPECT_TRUE(ball->useGravity);
        // lerpSpeed 0 keeps the ball where it was: 2 units short of the finger.
        EXPECT_NEAR(ball->velocity().x, std::min(cap, 20.f), 0.05);
        EXPECT_NEAR(ball->velocity().y, 0, 0.05);
    }
}

TEST_F(DragRigidbody3DTest, FollowsTheFingerOnThePlaneZeroAtLerpSpeed) {
    dragger->lerpSpeed = 0.5f;
    input->Press(World({0, 0, 0}));
    input->MoveTo(World({1, 1, 0}));
    // The frame length equals the fixed time step, which keeps frames and physics steps in pace.
    // Twenty of them must bring the ball from 1 unit away on each axis to within 0.001.
    engine->StepFrames(20, Time::fixedDeltaTime);
    EXPECT_NEAR(ball->position().x, 1, 1e-3);
    EXPECT_NEAR(ball->position().y, 1, 1e-3);
    EXPECT_NEAR(ball->position().z, 0, 1e-3);
}

TEST_F(DragRigidbody3DTest, LandingOnTheCancelLayerPicksNothing) {
    dragger->canCancel = true;
    CancelBox({0, 0, -2});  // in front of the ball
    input->Press(World({0, 0, 0}));
    EXPECT_EQ(dragger->heldBody(), nullptr);
    EXPECT_FALSE(ball->useGravity);  // untouched: still as the scene made it
}

TEST_F(DragRigidbody3DTest, SlidingOverTheCancelLayerThrows) {
    dragger->canCancel = true;
    // The box spans x 1.5 to 2.5, so the finger at x 1 is still short of it and keeps the ball,
    // while the finger at x 2 is over it and loses the ball without being lifted.
    CancelBox({2, 0, -2});
    input->Press(World({0, 0, 0}));
    ASSERT_EQ(dragger->heldBody(), ball);
    input->MoveTo(World({1, 0, 0}));
    EXPECT_EQ(dragger->heldBody(), ball);
    input->MoveTo(World({2, 0, 0}));
    EXPECT_EQ(dragger->heldBody(), nullptr);
    EXPECT_TRUE(ball->useGravity);
    // Only a clear speed towards the finger is asked for; the exact capped figure is checked in
    // ThrowSpeedIsCapped.
    EXPECT_GT(ball->velocity().x, 5);
}

TEST_F(DragRigidbody3DTest, LiftOfThePickingFingerLetsGoWhateverElseIsDown) {
    Rigidbody* other = Ball3D({0, 3, 0});
    // This ball falls from the start, but only a few frames pass before it is pressed at y 3, so
    // the finger still lands on it.
    other->useGravity = true;
    // Another finger joins, then both lift together.
    Down(0, {0, 0, 0});
    input->Frames();
    Down(1, {2, -3, 0});
    input->Frames(3);
    EXPECT_EQ(dragger->heldBody(), ball);  // a second finger neither drops nor re-picks
    // Both lifts come before the next frame, so the dragger has to notice that its own finger is
    // gone while the other one ends in that same frame.
    Up(0);
    Up(1);
    input->Frames();
    EXPECT_EQ(dragger->heldBody(), nullptr);
    EXPECT_TRUE(ball->useGravity);

    // The picking finger lifts while another stays.
    ball->useGravity = true;
    input->Press(World({0, 3, 0}), 0);
    EXPECT_EQ(dragger->heldBody(), other);
    input->Press(World({2, -3, 0}), 1);
    // Finger 1 stays down on empty space; the throw must depend on finger 0 alone, not on the
    // number of touches left.
    input->Release(0);
    EXPECT_EQ(dragger->heldBody(), nullptr);
    EXPECT_TRUE(other->useGravity);
    EXPECT_TRUE(ball->useGravity);
}

// ---- Spring draggers ----

TEST_F(DraggerTest, TwoFingersDragTwoBodiesAThirdGrabsNothing) {
    Rigidbody2D* a = Ball2D({-1.5f, 0, 0});
    Rigidbody2D* b = Ball2D({1.5f, 0, 0});
    Rigidbody2D* c = Ball2D({0, -3, 0});
    auto* dragger = GameObject::Create("Flower")->AddComponent<MultiDragRigidbody2D>();
    dragger->layerMask = kLayer;  // a layer index for this member
    StepFrames(1);
    // The joints exist after the first frame, before any finger lands. The size is asserted
    // because the lines below index both entries.
    ASSERT_EQ(dragger->joints().size(), 2u);
    EXPECT_EQ(dragger->joints()[0]->gameObject()->name, "Dragger1");
    EXPECT_EQ(dragger->joints()[1]->gameObject()->name, "Dragger2");

    Down(0, {-1.5f, 0, 0});
    Down(1, {1.5f, 0, 0});
    Down(2, {0, -3, 0});
    input->Frames();
    // Joints go by finger: finger 0 takes the first, finger 1 the second. Finger 2 has none, so
    // the body under it keeps its own damping.
    EXPECT_EQ(dragger->joints()[0]->connectedBody(), a);
    EXPECT_EQ(dragger->joints()[1]->connectedBody(), b);
    // The test sets none of these spring values, so they are the dragger's defaults.
    EXPECT_FLOAT_EQ(dragger->joints()[0]->distance(), 0.2f);
    EXPECT_FLOAT_EQ(dragger->joints()[0]->dampingRatio(), 1);
    EXPECT_FLOAT_EQ(dragger->joints()[0]->frequency(), 1.8f);
    ExpectDamping(a, 1, 5);
    ExpectDamping(b, 1, 5);
    ExpectDamping(c, 0.3f, 0.7f);

    // The anchor follows the finger and the body swings after it.
    for (int i = 1; i <= 60; ++i) {
        // The finger climbs 2 units in 60 small moves, from y 0.033 at i = 1 to y 2 at i = 60.
        input->source().FingerMove(0, World({-1.5f, 2.f * i / 60, 0}).ToPixels());
        input->Frames();
    }
    // The anchor must sit on the finger almost exactly, but the body hangs on a spring and lags,
    // so it only has to have risen past 0.5.
    EXPECT_NEAR(dragger->joints()[0]->transform()->position().y, 2, 1e-3);
    EXPECT_GT(a->position().y, 0.5f);

    for (int f = 0; f < 3; ++f) Up(f);
    input->Frames();
    ExpectDamping(a, 0.3f, 0.7f);
    ExpectDamping(b, 0.3f, 0.7f);
    // After the lift the joint object stays in the list, emptied and disabled, ready for another
    // grab.
    EXPECT_EQ(dragger->joints()[0]->connectedBody(), nullptr);
    EXPECT_FALSE(dragger->joints()[0]->enabled());
}

TEST_F(DraggerTest, KinematicBodiesAndEmptySpaceAreNotGrabbed) {
    Rigidbody2D* k = Ball2D({0, 0, 0}, RigidbodyType2D::Kinematic);
    auto* dragger = GameObject::Create("Flower")->AddComponent<MultiDragRigidbody2DNuovo>();
    // This class takes a bit mask, unlike MultiDragRigidbody2D, whose layerMask is a layer index.
    // Swapping the two constants would make the picks look at the wrong layers.
    dragger->layerMask = kMask;
    StepFrames(1);
    input->Press(World({0, 0, 0}), 0);
    input->Press(World({2, 3, 0}), 1);
    EXPECT_EQ(dragger->joints()[0]->connectedBody(), nullptr);
    EXPECT_EQ(dragger->joints()[1]->connectedBody(), nullptr);
    ExpectDamping(k, 0.3f, 0.7f);
}

// Two fingers on one body: it keeps the held damping until the last one lifts,
// then gets back what it had before the first grab.
TEST_F(DraggerTest, SharedBodyGetsItsOwnDampingBackAtTheLastLift) {
    // Both lift orders are tried, as 1 - firstUp names the other finger. The second grab meets a
    // body already at 1 and 5; if those were saved as its original damping, one of the orders
    // would give back the wrong values.
    for (int firstUp : {0, 1}) {
        SCOPED_TRACE(firstUp);
        Rigidbody2D* petal = Ball2D({0, 0, 0});
        Rigidbody* ball = Ball3D({0, 3, 0});
        auto* d2 = GameObject::Create("Flower")->AddComponent<MultiDragRigidbody2D>();
        d2->layerMask = kLayer;
        auto* d3 = GameObject::Create("Grabber")->AddComponent<MultiDragRigidbody3D>();
        d3->layerMask = kMask;
        StepFrames(1);

        // The fingers land 0.2 either side of the centre, so both are on the same body.
        Down(0, {-0.2f, 0, 0});
        Down(1, {0.2f, 0, 0});
        input->Frames();
        Down(2, {-0.2f, 3, 0});  // the 3D dragger follows fingers 0 and 1 too: land them on the ball next
        input->Frames();
        ExpectDamping(petal, 1, 5);
        Up(firstUp);
        input->Frames();
        ExpectDamping(petal, 1, 5);
        Up(1 - firstUp);
        input->Frames();
        ExpectDamping(petal, 0.3f, 0.7f);

        Up(2);
        input->Frames();
        // Fingers 0 and 1 have to land afresh on the ball, since their earlier touches began on
        // the petal.
        Down(0, {-0.2f, 3, 0});
        Down(1, {0.2f, 3, 0});
        input->Frames();
        EXPECT_EQ(d3->joints()[0]->connectedBody, ball);
        EXPECT_EQ(d3->joints()[1]->connectedBody, ball);
        EXPECT_FLOAT_EQ(d3->joints()[0]->minDistance, 0.2f);
        EXPECT_FLOAT_EQ(d3->joints()[0]->maxDistance, 0.2f);
        EXPECT_FLOAT_EQ(d3->joints()[0]->damper, 1);
        EXPECT_FLOAT_EQ(d3->joints()[0]->spring, 1.8f);
        ExpectDamping(ball, 1, 5);
        Up(firstUp);
        input->Frames();
        ExpectDamping(ball, 1, 5);
        Up(1 - firstUp);
        input->Frames();
        ExpectDamping(ball, 0.3f, 0.7f);
        EXPECT_EQ(d3->joints()[0]->connectedBody, nullptr);

        // The next round builds the same objects in the same places, so leftovers would lie under
        // its fingers and could be grabbed instead.
        for (auto* go : {petal->gameObject(), ball->gameObject(), d2->gameObject(), d3->gameObject()}) Destroy(go);
        StepFrames(1);
    }
}

TEST_F(DraggerTest, PauseStopsNewGrabsOfTheFlowerDraggerOnly) {
    Rigidbody2D* a = Ball2D({-1.5f, 0, 0});
    Rigidbody2D* b = Ball2D({1.5f, 0, 0});
    auto* flower = GameObject::Create("Flower")->AddComponent<MultiDragRigidbody2D>();
    flower->layerMask = kLayer;
    StepFrames(1);

    Down(0, {-1.5f, 0, 0});
    input->Frames();
    EXPECT_EQ(flower->joints()[0]->connectedBody(), a);
    // Created after finger 0 has landed, so that landing was seen by the flower dragger alone.
    auto* nuovo = GameObject::Create("Other")->AddComponent<MultiDragRigidbody2DNuovo>();
    nuovo->layerMask = kMask;
    StepFrames(1);
    home->isGamePause = true;
    flower->SetEnabled(false);  // as the flower toy does while paused: the running drag goes on
    Down(1, {1.5f, 0, 0});
    input->Frames();
    // Finger 1 maps to the second joint of both draggers, so one touch shows the difference: the
    // disabled one ignores it, the other takes the body.
    EXPECT_EQ(flower->joints()[1]->connectedBody(), nullptr);
    EXPECT_EQ(nuovo->joints()[1]->connectedBody(), b);
    input->source().FingerMove(0, World({-1.5f, 1, 0}).ToPixels());
    input->Frames();
    EXPECT_NEAR(flower->joints()[0]->transform()->position().y, 1, 1e-3);
    Up(0);
    Up(1);
    input->Frames();
    ExpectDamping(a, 0.3f, 0.7f);
    ExpectDamping(b, 0.3f, 0.7f);
}

TEST_F(DraggerTest, DeactivatedDraggerLetsGo) {
    Rigidbody2D* a = Ball2D({0, 0, 0});
    auto* dragger = GameObject::Create("Flower")->AddComponent<MultiDragRigidbody2D>();
    dragger->layerMask = kLayer;
    StepFrames(1);
    input->Press(World({0, 0, 0}));
    ExpectDamping(a, 1, 5);
    dragger->gameObject()->SetActive(false);
    // No frame runs after SetActive and the finger is still down, so the damping has to be
    // restored during the deactivation itself.
    ExpectDamping(a, 0.3f, 0.7f);
}

TEST_F(DraggerTest, ThreeDimensionalPickReachesTwentyUnits) {
    Rigidbody* near = Ball3D({-1.5f, 0, 0});
    Rigidbody* far = Ball3D({1.5f, 0, 15});  // 25 units from the camera
    auto* dragger = GameObject::Create("Grabber")->AddComponent<MultiDragRigidbody3D>();
    dragger->layerMask = kMask;
    StepFrames(1);
    Down(0, {-1.5f, 0, 0});
    // The finger is aimed at the far ball's own centre, so its distance is what keeps it from
    // being picked: 25 units against a reach of 20, while the near ball is about 10 away.
    Down(1, {1.5f, 0, 15});
    input->Frames();
    EXPECT_EQ(dragger->joints()[0]->connectedBody, near);
    EXPECT_EQ(dragger->joints()[1]->connectedBody, nullptr);
    ExpectDamping(far, 0.3f, 0.7f);
}

}  // namespace
