/*
 * Feeds tilt readings to a ball that answers when shaken, then reads its state back through the
 * scene objects, the sound record, the pulse count and the log. A shaking frame raises the loop's
 * volume; about 0.4 s after the last one the shake ends, an answer is set and its cover fades out.
 * A shake over a shown answer brings the cover back first. The tests count time in frames at 60 a
 * second, so those 0.4 s are 24 still frames, and the frame totals have to be added up across
 * helper calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/tween/Tween.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/TienTri/MagicBall.h"
#include "game/toys/TienTri/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;

namespace {

constexpr const char* kToy = "TIENTRI";
// A reading of length 1 down the y axis that counts as rest: held for a whole second it reveals
// nothing.
constexpr Vector3 kStill{0, -1, 0};

class TienTriTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "TienTri", &BuildTienTri);
        input->Tilt(kStill);
        // Clearing comes last, so that nothing logged while booting enters the exact message
        // counts the tests make.
        log.Clear();
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        ASSERT_NE(ball(), nullptr);
        StepFrames(2);
    }
    // Looked up afresh on each call because leaving the toy destroys the ball and the next visit
    // has another one.
    MagicBall* ball() const { return FindObjectOfType<MagicBall>(); }
    float Cover() const { return ball()->spriteRisposta->color.a; }
    float Volume() const { return ball()->suonoCassa->volume(); }
    int Pulses() const { return Haptics::Current()->count(); }
    // A running total over the test, so the second answer reads as 2.
    int Appears() const {
        int n = 0;
        for (auto& p : AudioMixer::Current()->played())
            if (p.clip == "TienTri_Appear") ++n;
        return n;
    }
    // The x sign flips each frame, starting at +3. The closing still frame is already the first of
    // the wait: ShakeFrames(1) and then 24 still frames make 25.
    void ShakeFrames(int n) {
        for (int i = 0; i < n; ++i) input->Tilt({i % 2 ? -3.f : 3.f, 2, 0}, 1);
        input->Tilt(kStill, 1);
    }
    Vector3 CameraAt() const { return ball()->telecamera->GetChild(0)->position(); }
};

TEST_F(TienTriTest, StartsCoveredWithTheShakingLoopSilent) {
    Open();
    EXPECT_FLOAT_EQ(Cover(), 1);
    EXPECT_FALSE(ball()->rispostaRivelata);
    EXPECT_TRUE(ball()->suonoCassa->isPlaying());
    EXPECT_TRUE(ball()->suonoCassa->loop);
    // The loop already runs at volume 0, so a shake is heard by raising the volume and not by
    // starting the clip.
    EXPECT_EQ(Volume(), 0);
    EXPECT_FLOAT_EQ(ball()->shakeDetectionThreshold, 4);
    input->Tilt(kStill, 60);
    EXPECT_FLOAT_EQ(Cover(), 1);
    EXPECT_EQ(Appears(), 0);
}

// One shaking frame: jitter, two pulses, full volume; 0.4 s later the answer fades in.
TEST_F(TienTriTest, ASingleShakingFrameRevealsAnAnswerFourTenthsOfASecondLater) {
    Open();
    const int pulses = Pulses();
    input->Tilt({3, 2, 0}, 1);
    EXPECT_EQ(Pulses(), pulses + 2);
    EXPECT_EQ(Volume(), 1);
    EXPECT_TRUE(ball()->hasShaked);
    EXPECT_FALSE(ball()->scrittaTutorial->activeSelf());
    const Vector3 rig = ball()->telecamera->localPosition;
    EXPECT_LE(std::fabs(rig.x), 0.1f);
    EXPECT_LE(std::fabs(rig.y), 0.1f);
    EXPECT_NEAR(CameraAt().z, -10, 1e-4f) << "the jitter keeps the camera back";

    // 22 frames are about 0.37 s and two more reach 0.4 s, which brackets the end of the shake
    // from both sides.
    input->Tilt(kStill, 22);
    EXPECT_FALSE(log.Contains("StopShaking"));
    input->Tilt(kStill, 2);
    EXPECT_TRUE(log.Contains("StopShaking"));
    EXPECT_TRUE(log.Contains("Shaked"));
    EXPECT_EQ(Volume(), 0);
    EXPECT_EQ(Appears(), 1);
    const std::string answer = ball()->scrittaRisposta->text;
    EXPECT_NE(std::find(ball()->risposte.begin(), ball()->risposte.end(), answer), ball()->risposte.end());
    // DeltaAngle folds the angle into a signed one, so 330 reads as -30 and a tilt to either side
    // passes the same limit.
    const float tilt = Mathf::DeltaAngle(0, ball()->pernoDelPerno->localEulerAngles().z);
    EXPECT_LE(std::fabs(tilt), 45.001f);

    // About half a second to uncover; the alpha ends a little below 0.
    input->Tilt(kStill, 28);
    EXPECT_FALSE(ball()->rispostaRivelata);
    // Brackets the fade: still running 28 frames after the shake's end, done by 34.
    input->Tilt(kStill, 6);
    EXPECT_TRUE(ball()->rispostaRivelata);
    EXPECT_LT(Cover(), 0);
    EXPECT_GT(Cover(), -0.05f);
    EXPECT_FALSE(ball()->isPlaying);
    // The rig glided home over 1 s: the camera is back where it was, still 10 units off.
    input->Tilt(kStill, 30);
    EXPECT_NEAR(Distance(CameraAt(), Vector3(0, 0, -10)), 0, 1e-3f);
}

TEST_F(TienTriTest, ContinuousShakingKeepsTheAnswerHiddenAndTheSoundUp) {
    Open();
    // 60 frames are well past the 0.4 s wait, so this fails if the wait runs from the first
    // shaking frame and not from the latest.
    for (int i = 0; i < 60; ++i) {
        input->Tilt({i % 2 ? -3.f : 3.f, 2, 0}, 1);
        ASSERT_EQ(Volume(), 1) << i;
    }
    EXPECT_FLOAT_EQ(Cover(), 1);
    EXPECT_EQ(Appears(), 0);
    input->Tilt(kStill, 25);
    EXPECT_EQ(Appears(), 1);
}

TEST_F(TienTriTest, AShakeOverAShownAnswerCoversItAndTheNextEndBringsANewOne) {
    Open();
    ShakeFrames(1);
    input->Tilt(kStill, 60);
    ASSERT_TRUE(ball()->rispostaRivelata);
    // The first shaking frame starts the cover: about 0.17 s back to opaque.
    input->Tilt({3, 2, 0}, 1);
    EXPECT_TRUE(ball()->isPlaying);
    input->Tilt(kStill, 12);
    EXPECT_FALSE(ball()->rispostaRivelata);
    // The cover fade also overshoots its end, here above 1, as the uncover ends below 0.
    EXPECT_GT(Cover(), 1);
    input->Tilt(kStill, 60);
    EXPECT_EQ(Appears(), 2);
    EXPECT_TRUE(ball()->rispostaRivelata);
}

// A shake that ends while the answer is still fading in uncovers nothing new.
TEST_F(TienTriTest, AShakeEndingMidFadeUncoversNothingUntilTheNextShake) {
    Open();
    ShakeFrames(1);
    input->Tilt(kStill, 24);  // the uncover has just begun
    ASSERT_TRUE(ball()->isPlaying);
    ShakeFrames(1);  // during the fade: it does not stop it
    // The second shake ends about 24 frames after it, some 26 frames into a fade that needs more
    // than 28. The ball is still busy then, so StopShaking is logged twice but Shaked once.
    input->Tilt(kStill, 30);
    EXPECT_TRUE(ball()->rispostaRivelata);
    EXPECT_EQ(Appears(), 1);
    EXPECT_EQ(log.Count("StopShaking"), 2);
    EXPECT_EQ(log.Count("Shaked"), 1);
    // Uncovered and idle: the next shake covers, its end brings the second answer.
    ShakeFrames(1);
    input->Tilt(kStill, 60);
    EXPECT_EQ(Appears(), 2);
}

TEST_F(TienTriTest, KeepsPlayingUnderThePauseFlag) {
    Open();
    // Set after opening, so the whole cycle of shake, wait and fade runs with the flag on.
    home()->isGamePause = true;
    ShakeFrames(1);
    input->Tilt(kStill, 60);
    EXPECT_TRUE(ball()->rispostaRivelata);
}

TEST_F(TienTriTest, LeavingMidFadeLeavesNothingBehind) {
    Open();
    ShakeFrames(1);
    // 27 still frames with the helper's own, about 3 past the shake's end, so the fade is under
    // way when the toy closes.
    input->Tilt(kStill, 26);
    ASSERT_TRUE(ball()->isPlaying);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(1.5), "");
    EXPECT_EQ(FindObjectsOfType<MagicBall>(true).size(), 0u);

    // A second visit must start covered again, with nothing kept from the fade that was cut short.
    Open();
    EXPECT_FLOAT_EQ(Cover(), 1);
    EXPECT_FALSE(ball()->rispostaRivelata);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(1.5), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: the dark cover fades and the answer's triangle shows through the window.
TEST_F(TienTriTest, TheFrameShowsTheAnswerAppearThroughTheWindow) {
    Open();
    testsupport::FrameCheck frames;
    auto before = frames.Render("covered");
    // Measured while covered and shrunk by 60 on each side, so that the cover's rim stays out of
    // the comparison.
    const auto window = testsupport::Grow(frames.AreaOf(ball()->spriteRisposta->gameObject()), -60);
    ASSERT_FALSE(window.empty());
    ShakeFrames(1);
    // 81 still frames in all, past the 24 of the wait and the 34 at most of the fade.
    input->Tilt(kStill, 80);
    auto after = frames.Render("answer");
    EXPECT_GT(testsupport::CompareRegion(before, after, window).changedShare, 0.3) << "the answer shows";
}

}  // namespace
