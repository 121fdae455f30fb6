#include <gtest/gtest.h>

#include "Physics2DFixture.h"
#include "engine/physics2d/Physics2D.h"

using namespace engine;
using testsupport::Physics2DTest;

namespace {

class Gravity2DTest : public Physics2DTest {};

}  // namespace

// A ball asleep on the ground rolls off once the gravity turns sideways.
TEST_F(Gravity2DTest, ChangingTheGravityWakesASleepingBody) {
    Ground({0, 0}, {20, 1});
    Rigidbody2D* ball = Ball({0, 1.2f});
    Steps(200);
    ASSERT_TRUE(ball->IsSleeping());
    Physics2D::SetGravity({10, -9.81f});
    EXPECT_TRUE(ball->IsAwake());
    Steps(20);
    EXPECT_GT(ball->position().x, 0.1f);
    // The same gravity again is no change: a body that fell asleep stays so.
    ball->Sleep();
    Physics2D::SetGravity({10, -9.81f});
    EXPECT_TRUE(ball->IsSleeping());
}
