/*
 * Drives camera shakes, Perlin noise and haptic pulses frame by frame through the engine fixture
 * and checks what they leave behind. The shake tests compare the camera's transform with the
 * offsets the component reports, then wait for its count of active shakes to drop to zero. The
 * haptic test reads the recorded pulses and counts what reaches a device callback. A stepped frame
 * lasts 1/60 s, and the frame counts rely on that.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/fx/CameraShake.h"
#include "engine/fx/Haptics.h"
#include "engine/tween/Tween.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ShakeTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        cam = GameObject::Create("Camera")->transform();
        cam->localPosition = {1, 2, -10};
        cam->localRotation = Euler(10, 20, 0);
        shake = cam->gameObject()->AddComponent<CameraShake>();
    }
    Transform* cam = nullptr;
    CameraShake* shake = nullptr;
};

TEST_F(ShakeTest, FadesInOutAndRestoresExactly) {
    Vector3 rest = cam->localPosition;
    Quaternion restRot = cam->localRotation;
    shake->Shake(4, 10, 0.2f, 0.5f);
    float early = 0, peak = 0;
    // 42 frames are 0.7 s, the sum of the last two arguments (0.2 + 0.5), so the shake is still
    // counted right after the loop and gone half a second later.
    for (int f = 0; f < 42; ++f) {
        StepFrames(1);
        float m = Magnitude(shake->rotationOffset());
        if (f < 2) early = std::max(early, m);
        peak = std::max(peak, m);
        EXPECT_NEAR(Distance(cam->localPosition, rest), Magnitude(shake->positionOffset()), 1e-4f);
    }
    EXPECT_GT(peak, 0.2f);
    EXPECT_LT(early, peak);  // it fades in
    EXPECT_EQ(shake->activeShakes(), 1);
    StepSeconds(0.5);
    EXPECT_EQ(shake->activeShakes(), 0);
    // Compared exactly, not within a tolerance: any offset left over from the shake would fail
    // here.
    EXPECT_EQ(cam->localPosition, rest);
    EXPECT_EQ(cam->localRotation, restRot);
}

TEST_F(ShakeTest, ShakesAddUpAndRideOnOtherMotion) {
    shake->Shake(1, 5, 0, 1);
    shake->Shake(1, 5, 0, 1);
    EXPECT_EQ(shake->activeShakes(), 2);
    Tween::LocalMoveZ(cam, -5, 0.5f);  // the camera moves while shaking
    StepSeconds(1.2);
    EXPECT_EQ(shake->activeShakes(), 0);
    EXPECT_EQ(cam->localPosition, Vector3(1, 2, -5));
    Time::timeScale = 0;  // game time: a paused game's shake holds still
    shake->Shake(3, 5, 0, 1);
    StepFrames(2);
    Vector3 held = cam->localPosition;
    StepFrames(10);
    EXPECT_EQ(cam->localPosition, held);
    EXPECT_EQ(shake->activeShakes(), 1);
}

TEST(Noise, PerlinIsSmoothAndBounded) {
    float prev = CameraShake::PerlinNoise(0.f, 0.37f);
    for (int i = 1; i < 400; ++i) {
        float v = CameraShake::PerlinNoise(i * 0.01f, 0.37f);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 1);
        EXPECT_LT(std::fabs(v - prev), 0.05f);
        prev = v;
    }
}

class HapticsTest : public testsupport::EngineTest {};

TEST_F(HapticsTest, PulsesAreRecordedAndSentToTheDevice) {
    int device = 0;
    Haptics::Current()->device = [&](HapticKind) { ++device; };
    StepFrames(3);
    Haptics::Pulse();
    StepFrames(2);
    Haptics::Pulse(HapticKind::Light);
    const auto& p = Haptics::Current()->pulses();
    ASSERT_EQ(p.size(), 2u);
    // A pulse without an argument is recorded as Warning, and its frame is 3 because three frames
    // were stepped before it.
    EXPECT_EQ(p[0].kind, HapticKind::Warning);
    EXPECT_EQ(p[0].frame, 3);
    EXPECT_NEAR(p[1].time - p[0].time, 2.0 / 60, 1e-9);
    EXPECT_EQ(p[1].kind, HapticKind::Light);
    EXPECT_EQ(device, 2);
}

}  // namespace
