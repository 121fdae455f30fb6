/*
 * Drives 3D rigid bodies through a real engine and compares positions and speeds with values
 * worked out by hand. The scenes come from the fixture's Box and Ball helpers; the default floor
 * has its top at y = 0, so a ball at rest has its centre one radius up. FixedSteps(n) advances n
 * physics steps of 0.02 s, which is where the 0.02f factors in the expected values come from, and
 * StepSeconds gives bodies time to land or fall asleep. Forces are queued until a step or act at
 * once depending on their mode, so the order of pushes, reads and steps matters throughout.
 */
#include <gtest/gtest.h>

#include <string>

#include "Physics3DFixture.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Physics.h"

using namespace engine;
using testsupport::Physics3DTest;

namespace {

class Bodies3D : public Physics3DTest {};

// 25 steps of 0.02 s give 0.5 s, so the closed formula puts the ball at 3 - 1.226 = 1.774. The
// 0.05 tolerance leaves room for the error of integrating in discrete steps. The second wait of 3
// s lets the resting ball fall asleep, after which its velocity must be exactly zero, not merely
// small.
TEST_F(Bodies3D, BallFallsAndRestsOnTheFloorThenSleepsAtZeroSpeed) {
    Box("floor");
    Rigidbody* ball = Ball("ball", {0, 3, 0}, 0.25f);
    FixedSteps(25);  // 0.5 s in free fall from rest
    EXPECT_NEAR(ball->transform()->position().y, 3 - 0.5f * 9.81f * 0.25f, 0.05f);
    StepSeconds(3);
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.01f);
    EXPECT_NEAR(ball->transform()->position().x, 0, 1e-4f);
    StepSeconds(3);
    EXPECT_TRUE(ball->IsSleeping());
    EXPECT_EQ(ball->velocity(), Vector3(0, 0, 0));
}

// Each mode with mass 2 and a push of 10 along x, gravity off.
struct ModeCase {
    const char* name;
    ForceMode mode;
    // Zero for Force and Acceleration, which wait for the step. Impulse and VelocityChange show up
    // before any step runs.
    float atOnce;     // speed right after the call
    // Force gives 10 * 0.02 / 2 = 0.1 and Acceleration, which ignores mass, gives 0.2. Impulse is
    // 10 / 2 = 5 and VelocityChange is 10 whatever the mass; neither grows during the step.
    float afterStep;  // speed after one physics step
};

class ForceModes3D : public Physics3DTest, public ::testing::WithParamInterface<ModeCase> {};

// Reads the speed three times: straight after the call, after one step, and after three more. A
// force that was not cleared after its step would keep adding speed and fail the last read; Force
// would reach 0.4 instead of 0.1.
TEST_P(ForceModes3D, ActForExactlyOneStep) {
    const ModeCase& c = GetParam();
    Rigidbody* rb = Ball("ball", {0, 0, 0}, 0.5f, 2);
    rb->useGravity = false;
    FixedSteps(1);
    rb->AddForce({10, 0, 0}, c.mode);
    EXPECT_NEAR(rb->velocity().x, c.atOnce, 1e-5f);
    FixedSteps(1);
    EXPECT_NEAR(rb->velocity().x, c.afterStep, 1e-5f);
    FixedSteps(3);
    EXPECT_NEAR(rb->velocity().x, c.afterStep, 1e-5f);  // gone after its step
}

// The lambda names each instance after its case, so a failure reads as Modes/ForceModes3D with the
// mode's name instead of an index.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModes3D,
                         ::testing::Values(ModeCase{"Force", ForceMode::Force, 0, 10 * 0.02f / 2},
                                           ModeCase{"Acceleration", ForceMode::Acceleration, 0, 10 * 0.02f},
                                           ModeCase{"Impulse", ForceMode::Impulse, 5, 5},
                                           ModeCase{"VelocityChange", ForceMode::VelocityChange, 10, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// A force must survive a frame that is too short to run a physics step. If it were dropped at the
// end of the frame, only the second push would count and the speed would be 0.02 instead of 0.04.
TEST_F(Bodies3D, ForcesBetweenFramesWithoutAStepWaitForTheNextStep) {
    Rigidbody* rb = Ball("ball", {0, 0, 0});
    rb->useGravity = false;
    FixedSteps(1);
    // Two 1/120 s frames: the first runs no step, so both pushes meet in the second.
    rb->AddForce({1, 0, 0});
    // 8.33 ms is less than the 20 ms step, so nothing is integrated yet and the speed is still
    // exactly zero.
    engine->Step(1.0 / 120);
    EXPECT_EQ(rb->velocity().x, 0);
    rb->AddForce({1, 0, 0});
    // 12.5 ms more brings the total to 20.83 ms, enough for one step, which applies the sum of
    // both pushes.
    engine->Step(1.5 / 120);
    EXPECT_NEAR(rb->velocity().x, 2 * 0.02f, 1e-6f);
}

TEST_F(Bodies3D, ForceOffCentreSpinsTheBodyTheRightWay) {
    Rigidbody* rb = Ball("ball", {0, 0, 0}, 0.5f, 1);
    rb->useGravity = false;
    rb->angularDrag = 0;
    FixedSteps(1);
    // Push +x at the top: the ball turns about -z. Sphere inertia 0.4 m r^2 = 0.1.
    rb->AddForceAtPosition({10, 0, 0}, {0, 0.5f, 0});
    FixedSteps(1);
    EXPECT_NEAR(rb->velocity().x, 10 * 0.02f, 1e-5f);
    EXPECT_NEAR(rb->angularVelocity().z, -5 * 0.02f / 0.1f, 1e-4f);
    // An impulse torque skips the step time: 0.2 / 0.1 = 2 rad/s, readable straight away.
    rb->AddTorque({0, 0.2f, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->angularVelocity().y, 2, 1e-4f);
}

// Frozen axes filter velocities as they are set, before any step: the y part of (4, 3, 0) and the
// whole spin are gone at once. Drag then scales what is left by 1 - 5 * 0.02 = 0.9 in one step,
// from 4 to 3.6.
TEST_F(Bodies3D, DragAndFrozenAxes) {
    Rigidbody* rb = Ball("ball", {0, 0, 0});
    rb->useGravity = false;
    rb->drag = 5;
    rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    FixedSteps(1);
    rb->SetVelocity({4, 3, 0});
    rb->AddTorque({0, 0, 1}, ForceMode::VelocityChange);
    EXPECT_EQ(rb->velocity(), Vector3(4, 0, 0));
    EXPECT_EQ(rb->angularVelocity(), Vector3(0, 0, 0));
    FixedSteps(1);
    EXPECT_NEAR(rb->velocity().x, 4 * (1 - 5 * 0.02f), 1e-4f);
    EXPECT_EQ(rb->transform()->position().y, 0);
}

// Writing localPosition does not touch the body until the next step, which first takes over the
// new pose and then integrates: 10 + 1 * 0.02 = 10.02. The jump must not be read as motion, so the
// velocity stays at 1.
TEST_F(Bodies3D, TransformMovedByCodeTeleportsAndKeepsTheVelocity) {
    Rigidbody* rb = Ball("ball", {0, 0, 0});
    rb->useGravity = false;
    FixedSteps(1);
    rb->SetVelocity({1, 0, 0});
    rb->transform()->localPosition = {10, 5, 0};
    FixedSteps(1);
    EXPECT_NEAR(rb->transform()->position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(rb->transform()->position().y, 5, 1e-5f);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
    rb->SetPosition({0, 1, 0});  // at once, body and transform
    EXPECT_EQ(rb->position(), Vector3(0, 1, 0));
    EXPECT_EQ(rb->transform()->position(), Vector3(0, 1, 0));
}

// 50 steps are one second, so gravity of -20 gives a speed of -20. The balls start 5 apart so that
// they never touch. Gravity is changed again in mid-run to show that existing bodies follow the
// new value.
TEST_F(Bodies3D, GravityIsGlobalAndSwitchable) {
    Physics::gravity = {0, -20, 0};
    Rigidbody* a = Ball("a", {0, 10, 0});
    Rigidbody* b = Ball("b", {5, 10, 0});
    b->useGravity = false;
    FixedSteps(50);
    EXPECT_NEAR(a->velocity().y, -20, 1e-3f);
    EXPECT_EQ(b->velocity().y, 0);
    Physics::gravity = {0, 0, 0};
    a->SetVelocity({0, 0, 0});
    FixedSteps(5);
    EXPECT_EQ(a->velocity().y, 0);
}

// Gravity and the ignored layer pairs are static, so they would leak into later tests if
// destroying the engine did not restore them. The last line puts a new engine in the fixture's
// member, which would otherwise be left null.
TEST_F(Bodies3D, GravityIsBackToDefaultForTheNextEngine) {
    Ball("a", {0, 0, 0});
    Physics::gravity = {0, -30, 0};
    Physics::IgnoreLayerCollision(3, 4);
    engine.reset();
    EXPECT_EQ(Physics::gravity, Vector3(0, -9.81f, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4));
    engine = std::make_unique<Engine>();
}

// Positions are compared for equality because a sleeping body is not integrated at all: even one
// step of gravity would change y. Sleep also clears the speed gained so far, so after WakeUp the
// fall begins again from rest.
TEST_F(Bodies3D, SleepStopsAndWakeUpResumes) {
    Rigidbody* rb = Ball("ball", {0, 10, 0});
    FixedSteps(10);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->velocity(), Vector3(0, 0, 0));
    float y = rb->transform()->position().y;
    FixedSteps(10);
    EXPECT_EQ(rb->transform()->position().y, y);
    rb->WakeUp();
    FixedSteps(10);
    EXPECT_LT(rb->transform()->position().y, y);
}

// The first 20 steps let the ball settle before contact. The pusher then moves 50 * 0.05 = 2.5,
// from -2 to 0.5, with its front face ending at x = 1. A ball centre beyond 1 therefore means it
// was driven ahead and not passed through.
TEST_F(Bodies3D, KinematicBodyFollowsItsTransformAndPushesBalls) {
    Box("floor");
    auto* pusher = Box("pusher", {-2, 0.5f, 0}, {1, 1, 1});
    auto* kin = pusher->AddComponent<Rigidbody>();
    kin->isKinematic = true;
    Rigidbody* ball = Ball("ball", {0, 0.5f, 0});
    FixedSteps(20);
    for (int i = 0; i < 50; ++i) {
        pusher->transform()->localPosition.x += 0.05f;  // 2.5 m/s
        FixedSteps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(pusher->transform()->position().y, 0.5f, 1e-5f);  // no gravity on it
    EXPECT_GT(ball->transform()->position().x, 1.0f);             // pushed ahead
}

// The template is switched off before copying, so its copies start inactive too and need
// SetActive(true). An inactive object has no body in the world and a collider without a Rigidbody
// is not counted, which leaves the two copies in bodyCount. The template must stay where it was.
TEST_F(Bodies3D, CopiesGetBodiesOfTheirOwnWithTheTemplatesSettings) {
    Box("floor");
    Rigidbody* tmpl = Ball("ball", {0, 2, 0});
    tmpl->mass = 3;
    tmpl->drag = 0.5f;
    tmpl->gameObject()->SetActive(false);
    GameObject* a = Instantiate(tmpl->gameObject(), Vector3(-2, 2, 0), QuatIdentity());
    GameObject* b = Instantiate(tmpl->gameObject(), Vector3(2, 4, 0), QuatIdentity());
    a->SetActive(true);
    b->SetActive(true);
    EXPECT_EQ(a->GetComponent<Rigidbody>()->mass, 3);
    EXPECT_EQ(b->GetComponent<Rigidbody>()->drag, 0.5f);
    StepSeconds(3);
    EXPECT_NEAR(a->transform()->position().y, 0.5f, 0.01f);
    EXPECT_NEAR(b->transform()->position().y, 0.5f, 0.01f);
    EXPECT_NEAR(b->transform()->position().x, 2, 1e-3f);
    EXPECT_EQ(tmpl->transform()->position(), Vector3(0, 2, 0));
    EXPECT_EQ(Physics3DWorld::Find()->bodyCount(), 2);
}

// The Rigidbody is added before the child colliders exist, so shape and centre of mass have to
// follow colliders that arrive later. The legs span local y 0 to 0.9 and the top 0.9 to 1.1, which
// puts the parent's origin level with the feet.
TEST_F(Bodies3D, ChildCollidersMakeOneCompoundBody) {
    Box("floor");
    // A table: a top and two legs on child objects, the body on the parent.
    auto* table = GameObject::Create("table");
    table->transform()->localPosition = {0, 3, 0};
    auto* rb = table->AddComponent<Rigidbody>();
    auto* top = GameObject::Create("top", table->transform());
    top->transform()->localPosition = {0, 1, 0};
    top->AddComponent<BoxCollider>()->size = {4, 0.2f, 1};
    for (float x : {-1.5f, 1.5f}) {
        auto* leg = GameObject::Create("leg", table->transform());
        leg->transform()->localPosition = {x, 0.45f, 0};
        leg->AddComponent<BoxCollider>()->size = {0.2f, 0.9f, 0.2f};
    }
    StepSeconds(4);
    // Legs stand on the floor: the object's origin ends at the floor, upright.
    EXPECT_NEAR(table->transform()->position().y, 0, 0.02f);
    EXPECT_NEAR(Angle(table->transform()->rotation(), QuatIdentity()), 0, 1.f);
    // The centre of mass is between the top (volume 0.8) and legs (0.036 each).
    float expected = (0.8f * 1 + 2 * 0.036f * 0.45f) / (0.8f + 2 * 0.036f);
    // Volume-weighted mean of the part heights: (0.8 + 0.0324) / 0.872, about 0.955, close to the
    // heavy top.
    EXPECT_NEAR(rb->centerOfMass().y, expected, 1e-4f);
    EXPECT_EQ(Physics3DWorld::Find()->bodyCount(), 1);
}

// A mesh without vertices must be accepted on a dynamic and on a static object. Without a shape
// the piece touches nothing: one second of fall takes it from 1 to about -3.9. It is then
// destroyed with a force still pending, and the following steps must cope with that.
TEST_F(Bodies3D, EmptyMeshColliderHasNoShapeAndBreaksNothing) {
    Box("floor");
    auto* go = GameObject::Create("piece");
    go->transform()->localPosition = {0, 1, 0};
    auto* mc = go->AddComponent<MeshCollider>();
    mc->convex = true;
    mc->SetMesh(MeshColliderData{});
    auto* rb = go->AddComponent<Rigidbody>();
    auto* empty2 = GameObject::Create("static empty")->AddComponent<MeshCollider>();
    empty2->SetMesh(MeshColliderData{});
    FixedSteps(50);
    EXPECT_LT(go->transform()->position().y, -1);  // falls through the floor
    rb->AddForce({0, 1, 0});
    Destroy(go);
    FixedSteps(2);
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace

namespace {

class Switching3D : public Physics3DTest {};

// The order of the switches matters: the body is made dynamic before the impulse, since a
// kinematic body does not respond to forces. With mass 1 the speed is 3 at once; after 0.2 s the
// cube is near 2.4. Resting at 0.25, half its edge, shows that the collider stopped being a
// trigger.
TEST_F(Switching3D, KinematicTriggerCubeBecomesASolidFallingBody) {
    // The soap cut: a kinematic trigger cube is released with an impulse and turns solid.
    Box("floor");
    GameObject* cube = Box("cube", {0, 2, 0}, {0.5f, 0.5f, 0.5f});
    auto* box = cube->GetComponent<BoxCollider>();
    box->isTrigger = true;
    auto* rb = cube->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    FixedSteps(10);
    EXPECT_EQ(cube->transform()->position().y, 2);
    rb->isKinematic = false;
    rb->useGravity = true;
    rb->AddForce({0, 3, 0}, ForceMode::Impulse);
    box->isTrigger = false;
    EXPECT_NEAR(rb->velocity().y, 3, 1e-5f);
    FixedSteps(10);
    EXPECT_GT(cube->transform()->position().y, 2.1f);  // thrown up first
    StepSeconds(3);
    EXPECT_NEAR(cube->transform()->position().y, 0.25f, 0.01f);  // then lands: solid now
}

TEST_F(Switching3D, GravitySwitchedOnWakesASleepingBody) {
    Rigidbody* rb = Ball("piece", {0, 5, 0});
    rb->useGravity = false;
    StepSeconds(3);
    // Fatal on failure, because the rest of the test says nothing about waking if the body never
    // slept.
    ASSERT_TRUE(rb->IsSleeping());
    rb->useGravity = true;
    FixedSteps(10);
    EXPECT_LT(rb->transform()->position().y, 5);
}

// A unit cube hull whose vertices lie away from its object's origin, as the
// fracture pieces keep the broken object's pose.
MeshColliderData OffsetCube(Vector3 lo) {
    MeshColliderData m;
    // The three low bits of i pick the x, y and z side: i = 5 gives lo + (1, 0, 1). The eight
    // values cover the eight corners once.
    for (int i = 0; i < 8; ++i) m.vertices.push_back(lo + Vector3(i & 1, (i >> 1) & 1, (i >> 2) & 1));
    m.triangles = {0, 1, 2, 1, 3, 2};  // a hull needs only the points
    return m;
}

// With lo = (2, 0, 0) the hull is centred on local x = 2.5 while the object's origin is at 0. The
// 50 push over one step gives 50 * 0.02 = 1 along z; aimed at the origin instead it would also
// spin the body. The hull's bottom is at local y 0, so the object comes to rest at y = 0.
TEST_F(Switching3D, ConvexPiecesRestOnTheirHullAndTurnAboutTheirOwnCentre) {
    Box("floor");
    auto* go = GameObject::Create("piece");
    go->transform()->localPosition = {0, 2, 0};
    auto* mc = go->AddComponent<MeshCollider>();
    mc->convex = true;
    mc->SetMesh(OffsetCube({2, 0, 0}));
    auto* rb = go->AddComponent<Rigidbody>();
    rb->useGravity = false;
    EXPECT_NEAR(rb->worldCenterOfMass().x, 2.5f, 1e-4f);
    // A push through the centre of mass moves it without turning it.
    rb->AddForceAtPosition({0, 0, 50}, rb->worldCenterOfMass());
    FixedSteps(1);
    EXPECT_NEAR(rb->velocity().z, 1, 1e-4f);
    EXPECT_NEAR(Magnitude(rb->angularVelocity()), 0, 1e-5f);
    rb->SetVelocity({0, 0, 0});
    rb->useGravity = true;
    StepSeconds(3);
    EXPECT_NEAR(go->transform()->position().y, 0, 0.02f);  // hull bottom on the floor
    EXPECT_NEAR(go->transform()->position().x, 0, 0.01f);  // landed flat, no rocking
    EXPECT_NEAR(Angle(go->transform()->rotation(), QuatIdentity()), 0, 0.5f);
}

// The floor has no convex flag and no Rigidbody, so it is used as triangles. The cube's mesh is
// not marked convex either, but it has a Rigidbody, which forces the hull fallback and its log
// message. Its triangle list covers just one face, so resting at half its height depends on the
// hull.
TEST_F(Switching3D, TriangleMeshFloorHoldsBallsAndADynamicMeshFallsBackToItsHull) {
    MeshColliderData floor;
    floor.vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    floor.triangles = {0, 1, 2, 0, 2, 3};  // facing up
    GameObject::Create("floor")->AddComponent<MeshCollider>()->SetMesh(floor);
    Rigidbody* ball = Ball("ball", {0, 2, 0});
    auto* go = GameObject::Create("cube");
    go->transform()->localPosition = {3, 2, 0};
    go->AddComponent<MeshCollider>()->SetMesh(OffsetCube({-0.5f, -0.5f, -0.5f}));
    go->AddComponent<Rigidbody>();
    StepSeconds(3);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(go->transform()->position().y, 0.5f, 0.03f);
    EXPECT_TRUE(log.ContainsSubstring("using its convex hull"));
}

}  // namespace
