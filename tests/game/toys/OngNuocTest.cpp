#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/Haptics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/OngNuoc/Scene.h"
#include "game/toys/OngNuoc/ValveController.h"
#include "game/toys/OngNuoc/ValveRotation.h"
#include "game/toys/OngNuoc/WaterStream.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;
using testsupport::At;
using testsupport::World;

namespace {

constexpr const char* kToy = "ONGNUOC";

class OngNuocTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "OngNuoc", &BuildOngNuoc);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepFrames(1);
        ASSERT_NE(valve(), nullptr);
        Mark();
    }
    ValveRotation* valve() const { return FindObjectOfType<ValveRotation>(); }
    ValveController* controller() const { return FindObjectOfType<ValveController>(); }
    float Angle() const { return valve()->transform()->eulerAngles().z; }
    void SetAngle(float a) { valve()->transform()->SetEulerAngles({0, 0, a}); }
    float Volume() const { return valve()->audios->GetComponent<AudioSource>()->volume(); }
    At Handle(float dyPixels = 0) const {
        const Vector3 p = Camera::main()->WorldToScreenPoint(valve()->transform()->position());
        return testsupport::Pixels(p.x, p.y + dyPixels);
    }

    void Mark() {
        pulses_ = Haptics::Current()->count();
        ticks_ = RelaxTicks();
    }
    int PulsesSince() const { return Haptics::Current()->count() - pulses_; }
    int TicksSince() const { return RelaxTicks() - ticks_; }

    int pulses_ = 0, ticks_ = 0;
};

TEST_F(OngNuocTest, OpensClosedAndSilentWithTheHintAndTheFirstHandle) {
    Open();
    EXPECT_NEAR(Angle(), 5, 1e-3f);
    EXPECT_EQ(Volume(), 0);
    EXPECT_TRUE(valve()->audios->GetComponent<AudioSource>()->isPlaying());
    EXPECT_TRUE(valve()->tut->activeSelf());
    EXPECT_EQ(valve()->gameObject()->GetComponent<SpriteRenderer>()->sprite, controller()->sprites[0]);
    auto frame = [&](int i) {
        return controller()->items[i]->transform()->GetChild(1)->gameObject()->GetComponent<Image>();
    };
    EXPECT_EQ(frame(0)->color, Color(1, 1, 1, 1));
    for (int i = 1; i < 4; ++i) EXPECT_EQ(frame(i)->color, Color(1, 0, 0, 1));
    StepSeconds(1);
    EXPECT_EQ(PulsesSince(), 0) << "resting at the closed stop does not pulse";
}

// One moving frame of a finger that landed on the handle, at several frame rates: the
// turn is 400 degrees a second by the finger's side of its landing point, a push past
// either stop pulses and clamps, the volume follows, a tick comes on the 5th turning frame.
struct TurnCase {
    double frame;
    float from;
    float dyPixels;  // where the finger is against its landing point (negative: below)
    float angle;
    bool pulse;
    float volume;
};

TEST_F(OngNuocTest, OneTurningFrameByFrameTimeAngleAndSide) {
    const std::vector<TurnCase> cases = {
        {1.0 / 60, 100, -40, 100 + 400.f / 60, false, (100 + 400.f / 60) / 360},
        {1.0 / 60, 100, 40, 100 - 400.f / 60, false, (100 - 400.f / 60) / 360},
        {1.0 / 60, 100, 0.5f, 100 - 400.f / 60, false, (100 - 400.f / 60) / 360},
        {1.0 / 60, 100, 0, 100, false, 100.f / 360},  // moved sideways only: no turn, still a tick
        {1.0 / 10, 300, -40, 340, false, 340.f / 360},
        {1.0 / 60, 347, -40, 350, true, 1},
        {1.0 / 60, 8, 40, 5, true, 0},
        {1.0 / 30, 7, 40, 5, true, 0},
        {1.0 / 10, 30, 40, 5, true, 0},  // never wraps to the open stop
        {1.0 / 60, 5, 40, 5, true, 0},   // pushed on at the closed stop
    };
    Open();
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " from " << c.from << " dy " << c.dyPixels);
        input = std::make_unique<testsupport::InputHelpers>(*engine, c.frame);
        SetAngle(c.from);
        const At landing = Handle();
        input->Press(landing);
        ASSERT_TRUE(valve()->isMove);
        valve()->countAngles = 4;
        Mark();
        input->MoveTo(landing.Offset(0.5f, c.dyPixels));
        EXPECT_NEAR(Angle(), c.angle, 1e-3f);
        EXPECT_EQ(PulsesSince() > 0, c.pulse);
        EXPECT_NEAR(Volume(), c.volume, 1e-4f);
        const bool inRange = c.from >= 6 && c.from <= 349;
        EXPECT_EQ(TicksSince(), inRange ? 1 : 0);
        EXPECT_EQ(valve()->countAngles, inRange ? 0 : 4);
        input->Release();
        EXPECT_FALSE(valve()->isMove);
    }
}

// Held below its landing point the handle opens fully in about 0.86 s of moving finger,
// ticking every 5th frame, then pulses on every frame it is pushed on.
TEST_F(OngNuocTest, AFullOpeningTakesAboutPointEightSixSecondsThenPulses) {
    Open();
    const At landing = Handle();
    input->Press(landing);
    int frames = 0;
    while (Angle() < 350 - 1e-3f && frames < 120) {
        input->MoveTo(landing.Offset(static_cast<float>(frames % 2), -60));
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 0.8625, 0.02);
    EXPECT_FALSE(valve()->tut->activeSelf());
    EXPECT_EQ(Volume(), 1);
    EXPECT_NEAR(TicksSince(), frames / 5, 1);
    EXPECT_LE(PulsesSince(), 1);
    Mark();
    for (int f = 0; f < 10; ++f) input->MoveTo(landing.Offset(static_cast<float>(f % 2), -60));
    EXPECT_EQ(PulsesSince(), 10);
    EXPECT_NEAR(Angle(), 350, 1e-3f);
    // A still finger turns nothing, although it stays below its landing point.
    Mark();
    input->MoveTo(landing.Offset(0, 60));
    const float a = Angle();
    input->Frames(10);
    EXPECT_NEAR(Angle(), a, 1e-3f);
    EXPECT_EQ(PulsesSince(), 0);
    input->Release();
}

// A finger that did not land on the handle, or a second finger, turns nothing; the
// volume keeps following the angle.
TEST_F(OngNuocTest, OnlyOneFingerThatLandedOnTheHandleTurnsIt) {
    Open();
    SetAngle(180);
    input->Press(Handle(-400));
    input->MoveTo(Handle(-500));
    input->MoveTo(Handle(-600));
    input->Release();
    EXPECT_NEAR(Angle(), 180, 1e-3f);
    input->Press(Handle(), 0);
    input->Press(Handle(-300), 1);
    input->MoveTo(Handle(-60), 0);
    input->MoveTo(Handle(-80), 0);
    EXPECT_NEAR(Angle(), 180, 1e-3f);
    SetAngle(90);
    StepFrames(1);
    EXPECT_NEAR(Volume(), 0.25f, 1e-4f);
    input->Release(1);
    input->MoveTo(Handle(-200), 0);
    EXPECT_GT(Angle(), 90);
    input->Release(0);
}

// A locked handle is earned by its video, then every valve shows it and its frame is white.
TEST_F(OngNuocTest, ALockedHandleIsEarnedByItsVideo) {
    remote()->configAds.isResetSkinModelNewDay = true;
    Open();
    auto* button = controller()->items[2]->GetComponent<Button>();
    ASSERT_TRUE(controller()->iconRewards[2]->activeSelf());
    button->onClick.Invoke();
    StepFrames(2);
    EXPECT_EQ(valve()->gameObject()->GetComponent<SpriteRenderer>()->sprite, controller()->sprites[0]);
    StepSeconds(5);
    EXPECT_EQ(CountEvent("model_ONGNUOC", "ONGNUOC_3"), 1);
    EXPECT_EQ(valve()->gameObject()->GetComponent<SpriteRenderer>()->sprite, controller()->sprites[2]);
    EXPECT_FALSE(controller()->iconRewards[2]->activeSelf());
    EXPECT_EQ(controller()->items[2]->transform()->GetChild(1)->gameObject()->GetComponent<Image>()->color,
              Color(1, 1, 1, 1));
}

TEST_F(OngNuocTest, LeavingMidTurnLeavesNothingBehind) {
    Open();
    const At landing = Handle();
    input->Press(landing);
    for (int f = 0; f < 20; ++f) input->MoveTo(landing.Offset(static_cast<float>(f % 2), -60));
    ASSERT_TRUE(PressBack());
    input->Release();
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
    Open();
    EXPECT_NEAR(Angle(), 5, 1e-3f);
    EXPECT_EQ(Volume(), 0);
    EXPECT_FALSE(valve()->isMove);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: opening turns the handle and the water runs from the spout.
TEST_F(OngNuocTest, TheFramesShowTheHandleTurnedAndTheWaterRunning) {
    Open();
    testsupport::FrameCheck frames;
    const auto handle = frames.AreaOf(valve()->gameObject()->GetComponent<SpriteRenderer>());
    auto closed = frames.Render("closed");
    const At landing = Handle();
    input->Press(landing);
    for (int f = 0; f < 30; ++f) input->MoveTo(landing.Offset(static_cast<float>(f % 2), -60));
    input->Release();
    auto open = frames.Render("open");
    EXPECT_GT(testsupport::CompareRegion(closed, open, handle).changedShare, 0.1);
    auto* stream = FindObjectOfType<WaterStream>();
    ASSERT_NE(stream, nullptr);
    const auto water = frames.AreaOf(stream->gameObject());
    ASSERT_FALSE(water.empty());
    EXPECT_GT(testsupport::CompareRegion(closed, open, water).changedShare, 0.5);
}

}  // namespace
