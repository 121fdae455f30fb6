#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "game/toolkit/FingerRotation.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace game;

namespace {

class FingerRotationTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        model = GameObject::Create("Model")->transform();
        rotation.asseX = model;
        rotation.asseY = model;
        rotation.velocitaRotazioneY = 100;
        rotation.velocitaRotazioneX = 100;
        rotation.ratio = 2;
    }
    static Tocco Drag(float dx, float dy) {
        Tocco t;
        t.delta = {dx, dy, 0};
        return t;
    }

    Transform* model = nullptr;
    FingerRotation rotation;
};

TEST_F(FingerRotationTest, TheRatioIsTheIntegerQuotientOfHeightByWidth) {
    struct Case {
        int width, height;
        float ratio;
    } cases[] = {{1080, 2400, 2}, {1080, 1920, 1}, {1920, 1080, 0}, {0, 1920, 0}, {540, 1920, 3}};
    for (const Case& c : cases) EXPECT_EQ(FingerRotation::ScreenRatio(c.width, c.height), c.ratio) << c.width;
}

// A full-width drag in one frame of 1/60 s at speed 100 and ratio 2 turns 100 * 2 / 60 degrees.
TEST_F(FingerRotationTest, AHorizontalDragTurnsAboutTheWorldUpByTheRatio) {
    rotation.Ruota(Drag(1, 0), 1.f / 60);
    EXPECT_NEAR(Angle(model->rotation(), Quaternion(1, 0, 0, 0)), 100.f * 2 / 60, 1e-3);
    EXPECT_NEAR(model->eulerAngles().y, 100.f * 2 / 60, 1e-3);

    rotation.ratio = 0;  // landscape: horizontal drags turn nothing, vertical ones still do
    const Quaternion before = model->rotation();
    rotation.Ruota(Drag(1, 0), 1.f / 60);
    EXPECT_NEAR(Angle(model->rotation(), before), 0, 1e-4);
    rotation.Ruota(Drag(0, 0.6f), 1.f / 60);
    EXPECT_NEAR(Angle(model->rotation(), before), 1, 5e-3);
}

TEST_F(FingerRotationTest, AStillFingerTurnsNothing) {
    rotation.velocitaRotazioneY = 5000;
    rotation.velocitaRotazioneX = 5000;
    rotation.Ruota(Drag(0, 0), 1.f / 60);
    EXPECT_NEAR(Angle(model->rotation(), Quaternion(1, 0, 0, 0)), 0, 1e-5);
}

// On one transform the horizontal turn comes first: about world up, then about world right.
TEST_F(FingerRotationTest, ADiagonalDragTurnsHorizontallyThenVertically) {
    rotation.ratio = 1;
    rotation.Ruota(Drag(0.9f, 0.6f), 1);  // 90 then 60 degrees
    const Quaternion expected = AngleAxis(60, {1, 0, 0}) * AngleAxis(90, {0, 1, 0});
    const Quaternion reversed = AngleAxis(90, {0, 1, 0}) * AngleAxis(60, {1, 0, 0});
    EXPECT_NEAR(Angle(model->rotation(), expected), 0, 1e-2);
    EXPECT_GT(Angle(model->rotation(), reversed), 10);
}

// Both turns go round the world origin, not the object's own centre.
TEST_F(FingerRotationTest, TheTurnsGoRoundTheWorldOrigin) {
    model->SetPosition({1, 0, 0});
    rotation.ratio = 1;
    rotation.Ruota(Drag(0.9f, 0), 1);
    EXPECT_NEAR(Distance(model->position(), Vector3(0, 0, -1)), 0, 1e-4);
}

}  // namespace
