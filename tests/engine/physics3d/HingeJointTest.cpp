#include <gtest/gtest.h>

#include "Physics3DFixture.h"
#include "engine/physics3d/HingeJoint.h"

using namespace engine;
using testsupport::Physics3DTest;

namespace {

class Hinge3D : public Physics3DTest {
protected:
    // A 2 m bar lying along +x from a hinge at the world origin, turning about z.
    HingeJoint* Bar(const char* name = "bar") {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition({1, 0, 0});
        go->AddComponent<BoxCollider>()->size = {2, 0.2f, 0.2f};
        bar = go->AddComponent<Rigidbody>();
        bar->angularDrag = 4;  // the swing's damping comes from the body
        auto* h = go->AddComponent<HingeJoint>();
        h->anchor = {-1, 0, 0};
        h->axis = {0, 0, 1};
        return h;
    }
    Vector3 Tip() const { return bar->transform()->TransformPoint({1, 0, 0}); }
    Vector3 Pin() const { return bar->transform()->TransformPoint({-1, 0, 0}); }

    Rigidbody* bar = nullptr;
};

struct SwingCase {
    const char* name;
    bool useLimits;
    float min, max;
    float rest;  // degrees
};

class HingeSwing : public Hinge3D, public ::testing::WithParamInterface<SwingCase> {};

// Dropped level, the bar swings down under gravity about its pin and comes to rest
// hanging, or on the limit that stops it first.
TEST_P(HingeSwing, SwingsAndSettlesWithinItsLimits) {
    const SwingCase& c = GetParam();
    HingeJoint* h = Bar();
    h->useLimits = c.useLimits;
    h->limits.min = c.min;
    h->limits.max = c.max;
    float lowest = 0;
    for (int i = 0; i < 600; ++i) {  // 12 s
        FixedSteps(1);
        lowest = std::min(lowest, h->angle());
        if (c.useLimits) {
            ASSERT_GE(h->angle(), std::min(c.min, c.max) - 3) << "step " << i;
        }
    }
    EXPECT_NEAR(h->angle(), c.rest, 2);
    EXPECT_NEAR(h->velocity(), 0, 2);
    if (!c.useLimits) {
        EXPECT_LT(lowest, -100);  // it swung past the bottom before settling
    }
    float rad = c.rest * Mathf::Deg2Rad;
    EXPECT_NEAR(Tip().x, 2 * std::cos(rad), 0.08f);
    EXPECT_NEAR(Tip().y, 2 * std::sin(rad), 0.08f);
    EXPECT_NEAR(Magnitude(Pin()), 0, 0.03f);  // the pin stays put
}

INSTANTIATE_TEST_SUITE_P(Limits, HingeSwing,
                         ::testing::Values(SwingCase{"Free", false, 0, 0, -90},
                                           SwingCase{"StopsAtMin", true, -40, 40, -40},
                                           SwingCase{"WideLimitsHangFree", true, -170, 10, -90},
                                           SwingCase{"OrderOfMinMaxDoesNotMatter", true, 30, -60, -60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hinge3D, SpringPullsToItsTargetAndMotorDrivesAtItsSpeed) {
    HingeJoint* h = Bar();
    bar->useGravity = false;
    h->useSpring = true;
    h->spring = {50, 5, 30};
    StepSeconds(4);
    EXPECT_NEAR(h->angle(), 30, 1);
    EXPECT_GT(Tip().y, 0.9f);  // a positive angle turns about +axis
    EXPECT_NEAR(EulerAngles(bar->transform()->rotation()).z, 30, 1);

    h->useSpring = false;
    h->useMotor = true;
    h->motor = {-90, 100, false};
    StepSeconds(1);
    EXPECT_NEAR(h->velocity(), -90, 3);
    float a = h->angle();
    StepSeconds(0.5);
    EXPECT_NEAR(std::remainder(h->angle() - a, 360.f), -45, 3);
}

TEST_F(Hinge3D, FreeSpinMotorNeverBrakes) {
    HingeJoint* h = Bar();
    bar->useGravity = false;
    bar->angularDrag = 0;
    h->useMotor = true;
    h->motor = {30, 100, true};
    // Turning about the pin at about 172 degrees per second, faster than the motor.
    bar->SetAngularVelocity({0, 0, 3});
    bar->SetVelocity({0, 3, 0});
    FixedSteps(10);
    EXPECT_GT(h->velocity(), 150);
    h->motor.freeSpin = false;
    FixedSteps(20);
    EXPECT_NEAR(h->velocity(), 30, 3);
}

TEST_F(Hinge3D, HoldsTwoBodiesTogetherAndFollowsAMovedAnchorBody) {
    // A bag hanging below a kinematic beam, as a punching bag hangs.
    auto* beamGo = GameObject::Create("beam");
    beamGo->transform()->SetPosition({0, 3, 0});
    beamGo->AddComponent<BoxCollider>()->size = {1, 0.2f, 0.2f};
    auto* beam = beamGo->AddComponent<Rigidbody>();
    beam->isKinematic = true;
    auto* bagGo = GameObject::Create("bag");
    bagGo->transform()->SetPosition({0, 2, 0});
    bagGo->AddComponent<BoxCollider>()->size = {0.4f, 1.6f, 0.4f};
    auto* bag = bagGo->AddComponent<Rigidbody>();
    auto* h = bagGo->AddComponent<HingeJoint>();
    h->connectedBody = beam;
    h->anchor = {0, 1, 0};
    h->axis = {1, 0, 0};
    FixedSteps(5);
    bag->AddTorque({50, 0, 0});
    FixedSteps(1);
    StepSeconds(0.5);
    EXPECT_GT(std::fabs(h->angle()), 5);
    EXPECT_NEAR(Distance(bagGo->transform()->TransformPoint({0, 1, 0}), {0, 3, 0}), 0, 0.03f);
    beam->MovePosition({2, 3, 0});
    StepSeconds(1);
    EXPECT_NEAR(bagGo->transform()->TransformPoint({0, 1, 0}).x, 2, 0.05f);
    EXPECT_NEAR(bagGo->transform()->position().x, 2, 0.1f);  // still swinging about x, not about z
}

TEST_F(Hinge3D, SwitchedOffWithItsComponentAndOnAgainFromWhereItIs) {
    HingeJoint* h = Bar();
    h->SetEnabled(false);
    StepSeconds(0.5);
    EXPECT_LT(bar->transform()->position().y, -1);  // falls free
    EXPECT_FLOAT_EQ(h->angle(), 0);
    bar->SetVelocity({0, 0, 0});
    h->SetEnabled(true);
    FixedSteps(1);
    Vector3 pin = Pin();
    StepSeconds(1);
    EXPECT_NEAR(Distance(Pin(), pin), 0, 0.03f);
    EXPECT_LT(h->angle(), -20);  // swinging about the new pin
}

}  // namespace

namespace {

// A bag model kept as an inactive template, its copy put in play: the copy's hinge
// ties the copy's bag to the copy's beam.
TEST_F(Hinge3D, ACopyOfAHingedTemplateHangsFromItsOwnBeam) {
    auto* model = GameObject::Create("model");
    auto* beamGo = GameObject::Create("beam");
    beamGo->transform()->SetParent(model->transform());
    beamGo->transform()->SetPosition({0, 3, 0});
    beamGo->AddComponent<BoxCollider>()->size = {1, 0.2f, 0.2f};
    auto* beam = beamGo->AddComponent<Rigidbody>();
    beam->isKinematic = true;
    auto* bagGo = GameObject::Create("bag");
    bagGo->transform()->SetParent(model->transform());
    bagGo->transform()->SetPosition({0, 2, 0});
    bagGo->AddComponent<BoxCollider>()->size = {0.4f, 1.6f, 0.4f};
    bagGo->AddComponent<Rigidbody>();
    auto* h = bagGo->AddComponent<HingeJoint>();
    h->connectedBody = beam;
    h->anchor = {0, 1, 0};
    model->SetActive(false);

    GameObject* copy = Instantiate(model, {4, 0, 0}, Quaternion(1, 0, 0, 0));
    copy->SetActive(true);
    StepSeconds(1);
    GameObject* bag = copy->transform()->GetChild(1)->gameObject();
    EXPECT_NEAR(Distance(bag->transform()->TransformPoint({0, 1, 0}), {4, 3, 0}), 0, 0.03f);
    EXPECT_NEAR(bag->transform()->position().y, 2, 0.05f);
}

}  // namespace
