/*
 * Runs the Bombong toy through its real shell and checks the pump, the balloon, the pendulum and
 * the rendered picture. The tests call Open first, which starts the toy and sets the zero points
 * for sounds, ticks and pulses. Most of them then hold or tap the pump at its place on screen,
 * step game time and read the public fields of Balloons; the colour test calls Balloons directly.
 * Time moves only when a test steps it or an input helper does, so the expected values follow from
 * the seconds stepped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/Bombong/Balloons.h"
#include "game/toys/Bombong/PendulumBOMBONGTIENTRI.h"
#include "game/toys/Bombong/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;
using testsupport::Pixels;

namespace {

constexpr const char* kToy = "BOMBONG";

// Tick and pulse counters are read as differences from the values saved in Open, while sound
// counts start from a cleared mixer record.
class BombongTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "Bombong", &BuildBombong);
    }

    // The record is cleared and the baselines are taken after the first frame, so whatever opening
    // the toy plays or counts stays out of the tests. It returns void because the ASSERT macros
    // need that.
    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepFrames(1);
        ASSERT_NE(pump(), nullptr);
        AudioMixer::Current()->ClearRecord();
        ticks_ = RelaxTicks();
        pulses_ = Haptics::Current()->count();
    }

    // Looked up afresh on each call, so it finds the new pump after the toy has been closed and
    // reopened.
    Balloons* pump() const { return FindObjectOfType<Balloons>(); }
    int TicksSince() const { return RelaxTicks() - ticks_; }
    int PulsesSince() const { return Haptics::Current()->count() - pulses_; }
    int Played(const std::string& clip) const { return AudioMixer::Current()->PlayCount(clip); }
    int Bursts() const { return log.Count("Gonfiato!"); }
    // Projects the pump mesh through the main camera, so the press lands on the pump wherever the
    // scene places it.
    testsupport::At PumpPoint() const {
        const Vector3 s = Camera::main()->WorldToScreenPoint(pump()->meshPompa->transform()->position());
        return Pixels(s.x, s.y);
    }
    float HandleY() const { return pump()->TayCam->transform()->localPosition.y; }
    float Inflation() const { return pump()->meshPalloncino->GetBlendShapeWeight(pump()->numPalloncino); }

    int ticks_ = 0;
    int pulses_ = 0;
};

// With the defaults a held pump bursts the balloon after about 4.47 s: the counter, the
// burst sound, a pulse and one continue tick, and a puff in the colour that burst.
TEST_F(BombongTest, HoldingThePumpBurstsTheBalloonAfterAboutFourAndAHalfSeconds) {
    Open();
    // Saved before pressing, because the burst picks the next colour and overwrites colore.
    const Color burstColour = pump()->colore;
    const int quota = home()->countIntQuota;
    input->Press(PumpPoint());
    const double start = Time::time;
    EXPECT_EQ(Played("Bombong_Pump"), 1);
    EXPECT_EQ(TicksSince(), 1);
    EXPECT_EQ(PulsesSince(), 1);
    StepSeconds(2);
    EXPECT_NEAR(HandleY(), Balloons::kHandleDown, 1e-4f);
    EXPECT_GT(Inflation(), 10);
    EXPECT_TRUE(pump()->isPumping);
    // Two seconds have gone by already, so the limit of 4 more ends at 6 s, well past the expected
    // 4.47.
    ASSERT_TRUE(StepUntil([&] { return Bursts() > 0; }, 4));
    EXPECT_NEAR(Time::time - start, 4.47, 0.05);
    input->Release();

    EXPECT_EQ(pump()->pallonciniScoppiati, 1);
    EXPECT_EQ(pump()->scrittaPunti->text, "1");
    EXPECT_EQ(home()->countIntQuota, quota + 1);
    EXPECT_EQ(Played("Bombong_Burst"), 1);
    // One pulse came from the stroke and one from the burst.
    EXPECT_EQ(PulsesSince(), 2);
    EXPECT_EQ(pump()->valorePalloncino, 0);
    ParticleSystem* puff = pump()->particelle.get();
    EXPECT_TRUE(puff->isPlaying());
    EXPECT_GT(puff->particleCount(), 0);
    EXPECT_EQ(puff->main.startColor.color, burstColour);
    // After the burst the stored old colour has caught up with the new one, while the puff above
    // still carries the colour saved before the press.
    EXPECT_EQ(pump()->vecchioColore, pump()->colore);
    EXPECT_EQ(pump()->meshPalloncino->sharedMaterial()->color(), pump()->colore);
    for (float w : pump()->meshPalloncino->blendShapeWeights()) EXPECT_LT(w, 5);
}

// A tap under 0.1 s is a stroke (sound, tick, pulse) but no air; a second press while
// held is no second stroke; released, the handle rises and pressure and balloon fall.
TEST_F(BombongTest, AShortTapIsAStrokeWithoutAirAndAHeldPumpStrokesOnce) {
    Open();
    input->Tap(PumpPoint());
    StepFrames(3);
    EXPECT_EQ(Played("Bombong_Pump"), 1);
    EXPECT_EQ(TicksSince(), 1);
    EXPECT_EQ(PulsesSince(), 1);
    EXPECT_EQ(pump()->valorePalloncino, 0);
    EXPECT_FALSE(pump()->pompaGiu);

    input->Press(PumpPoint());
    StepSeconds(1);
    // Called directly because the finger is already down. The count stays at 2: one stroke from
    // the tap and one from the press.
    pump()->ToccaPompa();
    EXPECT_EQ(Played("Bombong_Pump"), 2);
    EXPECT_EQ(TicksSince(), 2);
    const float held = pump()->valorePalloncino;
    const float pressure = pump()->valorePompa;
    // Pressure gains about 10 a second while held, and loses about 2 a second once released: 10
    // falls to 8 in the second after the release.
    EXPECT_NEAR(pressure, 10, 0.3f);
    input->Release();
    StepSeconds(1);
    EXPECT_NEAR(pump()->valorePompa, pressure - 2, 0.3f);
    EXPECT_NEAR(pump()->valorePalloncino, held - 2, 0.3f);
    EXPECT_NEAR(HandleY(), Balloons::kHandleUp, 1e-4f);
}

// Pressing again while the release tween still runs: the handle stays down while held.
TEST_F(BombongTest, TheHandleStaysDownWhenPressedAgainMidRise) {
    Open();
    input->Tap(PumpPoint());
    StepFrames(6);
    input->Press(PumpPoint());
    // Long enough for a rise tween left over from the tap to lift the handle again, had the new
    // press not stopped it.
    StepSeconds(0.8);
    EXPECT_NEAR(HandleY(), Balloons::kHandleDown, 1e-4f);
    // DeltaAngle compares around the circle, so -90 and 270 count as the same needle position.
    EXPECT_NEAR(Mathf::DeltaAngle(pump()->kim->transform()->eulerAngles().z, 270), 0, 0.5f);
    input->Release();
}

// The last colour is never drawn: of four only the first three show; with one, that one.
TEST_F(BombongTest, BalloonColoursNeverUseTheLastEntry) {
    Open();
    struct Case {
        std::vector<Color> colours;
        size_t shown;
    };
    const Color a{1, 0, 0, 1}, b{0, 1, 0, 1}, c{0, 0, 1, 1}, d{1, 1, 0, 1};
    for (const Case& k : {Case{{a, b, c, d}, 3}, Case{{a}, 1}}) {
        pump()->colori = k.colours;
        std::set<std::vector<float>> seen;
        for (int i = 0; i < 120; ++i) {
            // Each call counts as a burst without any pumping. No frame is stepped in the loop, so
            // the call itself must update colour, count and text; two cases of 120 calls give 240.
            pump()->StaccaPalloncino();
            // A vector of floats has the ordering std::set needs. With three equally likely
            // colours, 120 draws practically cannot miss one.
            seen.insert({pump()->colore.r, pump()->colore.g, pump()->colore.b});
        }
        EXPECT_EQ(seen.size(), k.shown);
        EXPECT_FALSE(k.colours.size() > 1 && seen.count({d.r, d.g, d.b})) << "the last entry showed";
    }
    EXPECT_EQ(pump()->pallonciniScoppiati, 240);
    EXPECT_EQ(pump()->scrittaPunti->text, "240");
}

// A slow balloon never bursts: once the pressure is full at 10 s it shrinks while held.
TEST_F(BombongTest, AFullPumpLetsASlowBalloonShrinkWhileHeld) {
    Open();
    pump()->velocitaGonfio = 1;
    input->Press(PumpPoint());
    StepSeconds(10.1);
    // An exact match shows the pressure is capped: 10.1 s at 10 a second would give 101.
    EXPECT_EQ(pump()->valorePompa, 100);
    const float before = pump()->valorePalloncino;
    EXPECT_GT(before, 40);
    StepSeconds(1);
    // Pumping ends here although the finger is still down.
    EXPECT_FALSE(pump()->isPumping);
    EXPECT_NEAR(pump()->valorePalloncino, before - 2, 0.1f);
    EXPECT_EQ(Bursts(), 0);
    input->Release();
}

// The ornament swings about its start angle, ticks once per swing end and snaps every 30 s.
TEST_F(BombongTest, ThePendulumTicksAtEachSwingEndAndSnapsEvery30Seconds) {
    Open();
    auto* pendulum = FindObjectOfType<PendulumBOMBONGTIENTRI>();
    float lo = 1e9f, hi = -1e9f;
    // 600 frames are 10 s. A full swing takes 2π / 2.2, about 2.86 s, so both ends are reached
    // several times.
    for (int f = 0; f < 600; ++f) {
        StepFrames(1);
        const float z = Mathf::DeltaAngle(pendulum->angoloIniziale, pendulum->transform()->localEulerAngles().z);
        lo = std::min(lo, z);
        hi = std::max(hi, z);
    }
    EXPECT_NEAR(lo, -pendulum->angolo, 0.5f);
    EXPECT_NEAR(hi, pendulum->angolo, 0.5f);
    // 2.2 radians a second: a swing end every 1.43 s.
    EXPECT_NEAR(Played("Bombong_Tick"), 10.0 * 2.2 / Mathf::PI, 1.5);
    // With the 10 s above this makes 31 s, just past the first snap; 30 more reach 61, just past
    // the second.
    StepSeconds(21);
    EXPECT_EQ(Played("Bombong_Snap"), 1);
    StepSeconds(30);
    EXPECT_EQ(Played("Bombong_Snap"), 2);
}

TEST_F(BombongTest, LeavingMidPressLeavesNothingBehind) {
    Open();
    input->Press(PumpPoint());
    StepSeconds(2);
    // The finger lifts just before leaving, so the toy closes with the balloon partly filled and
    // the handle still down or rising.
    input->Release();
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);

    Open();
    // A second opening must start from fresh values, with nothing carried over from the first.
    EXPECT_EQ(pump()->pallonciniScoppiati, 0);
    EXPECT_EQ(pump()->scrittaPunti->text, "0");
    EXPECT_EQ(pump()->valorePalloncino, 0);
    EXPECT_NEAR(HandleY(), Balloons::kHandleUp, 1e-4f);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: the balloon swells while the pump is held, and the burst shows its colour.
TEST_F(BombongTest, TheFrameShowsTheBalloonSwellingAndBursting) {
    Open();
    testsupport::FrameCheck frames;
    auto limp = frames.Render("limp");
    input->Press(PumpPoint());
    // Short of the 4.47 s burst, so the balloon is large but whole.
    StepSeconds(3.5);
    auto swollen = frames.Render("swollen");
    // Measured while swollen, so the region covers the full balloon; the limp one would give a
    // smaller area.
    const auto balloon = frames.AreaOf(pump()->meshPalloncino->gameObject());
    ASSERT_FALSE(balloon.empty());
    EXPECT_GT(testsupport::CompareRegion(limp, swollen, balloon).changedShare, 0.4);
    EXPECT_GT(testsupport::CompareRegion(limp, swollen, frames.AreaOf(pump()->TayCam.get())).changedShare, 0.1);
    ASSERT_TRUE(StepUntil([&] { return Bursts() > 0; }, 2));
    StepFrames(3);
    auto burst = frames.Render("burst");
    EXPECT_GT(testsupport::CompareRegion(swollen, burst, balloon).changedShare, 0.4);
    input->Release();
}

}  // namespace
