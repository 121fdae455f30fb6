#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/Slot/Scene.h"
#include "game/toys/Slot/SlotMachine.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;
using testsupport::World;

namespace {

constexpr const char* kToy = "SLOT";
constexpr int kSpinFrames = 120;

class SlotTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "Slot", &BuildSlot);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepFrames(1);
        ASSERT_NE(slot(), nullptr);
        AudioMixer::Current()->ClearRecord();
    }

    SlotMachine* slot() const { return FindObjectOfType<SlotMachine>(); }
    float ReelAngle() const { return slot()->machine->transform()->localEulerAngles().z; }
    int Played(const std::string& clip) const { return AudioMixer::Current()->PlayCount(clip); }
    bool Sounding(const std::string& clip) const {
        for (auto& v : AudioMixer::Current()->Voices())
            if (v.clip == clip) return true;
        return false;
    }
    bool ConfettiPlaying() const {
        for (auto& fx : slot()->paperFxs)
            if (!fx || !fx->isPlaying()) return false;
        return !slot()->paperFxs.empty();
    }
    // The press lands in its frame and the reel turns in that frame too; Tap adds the release frame.
    void Pull() { input->Tap(World(slot()->transform()->position())); }
    // The rest of a spin that Pull started: the frame the reel stops in.
    void ToTheStop() { StepFrames(kSpinFrames - 2); }

};

TEST_F(SlotTest, OpensIdleWithTheReelStill) {
    Open();
    EXPECT_TRUE(slot()->isWin);
    EXPECT_EQ(slot()->speed, 0);
    EXPECT_EQ(slot()->anim.get(), slot()->gameObject()->GetComponent<Animator>());
    EXPECT_EQ(slot()->paperFxs.size(), 2u);
    EXPECT_FALSE(ConfettiPlaying());
    StepSeconds(1);
    EXPECT_NEAR(ReelAngle(), 0, 1e-3f);
}

// A pull: turn and drag sounds, the lever state, 120 frames slowing down to a stop 7260
// degrees on (60 more than where it started), the turn sound cut; the frame after, the
// win, the confetti and one quota game.
TEST_F(SlotTest, APullSpinsTheReel7260DegreesAndWinsTheFrameAfter) {
    Open();
    const int quota = home()->countIntQuota;
    Pull();
    EXPECT_FALSE(slot()->isWin);
    EXPECT_EQ(Played("Slot_Turn"), 1);
    EXPECT_EQ(Played("Slot_Drag"), 1);
    EXPECT_TRUE(slot()->anim->GetCurrentAnimatorStateInfo(0).IsName(SlotMachine::kPullState));
    EXPECT_FLOAT_EQ(slot()->speed, SlotMachine::kPullSpeed - 2);
    EXPECT_NEAR(Mathf::DeltaAngle(ReelAngle(), 120 + 119), 0, 1e-2f);

    StepFrames(kSpinFrames - 3);
    EXPECT_FALSE(slot()->isWin);  // one frame of turning left
    EXPECT_TRUE(Sounding("Slot_Turn"));
    StepFrames(1);
    EXPECT_TRUE(slot()->isWin);
    EXPECT_LE(slot()->speed, 0);
    EXPECT_NEAR(Mathf::DeltaAngle(ReelAngle(), 60), 0, 0.05f);
    EXPECT_FALSE(Sounding("Slot_Turn"));
    EXPECT_EQ(Played("Slot_Win"), 0);
    EXPECT_EQ(home()->countIntQuota, quota);

    StepFrames(1);
    EXPECT_EQ(Played("Slot_Win"), 1);
    EXPECT_EQ(Played("Slot_PaperFx"), 1);
    EXPECT_TRUE(ConfettiPlaying());
    EXPECT_EQ(home()->countIntQuota, quota + 1);
    StepSeconds(2);
    EXPECT_NEAR(Mathf::DeltaAngle(ReelAngle(), 60), 0, 0.05f);  // still, and no second win
    EXPECT_EQ(Played("Slot_Win"), 1);
    EXPECT_EQ(home()->countIntQuota, quota + 1);

    // The second spin ends 60 degrees further on.
    Pull();
    ToTheStop();
    StepFrames(1);
    EXPECT_NEAR(Mathf::DeltaAngle(ReelAngle(), 120), 0, 0.1f);
    EXPECT_EQ(home()->countIntQuota, quota + 2);
    EXPECT_EQ(ErrorCount(), 0);
}

// Only an idle machine takes a pull, and never under the pause flag; a spin that has
// started finishes under a popup.
TEST_F(SlotTest, PressesMidSpinOrUnderThePauseDoNothing) {
    Open();
    home()->isGamePause = true;
    Pull();
    EXPECT_TRUE(slot()->isWin);
    EXPECT_EQ(Played("Slot_Turn"), 0);
    home()->isGamePause = false;

    Pull();
    StepFrames(40);
    const float speed = slot()->speed;
    Pull();
    EXPECT_FLOAT_EQ(slot()->speed, speed - 2);  // no restart
    EXPECT_EQ(Played("Slot_Turn"), 1);
    EXPECT_EQ(Played("Slot_Drag"), 1);

    home()->isGamePause = true;  // the reel keeps slowing down and the win still comes
    const int quota = home()->countIntQuota;
    StepFrames(kSpinFrames);
    EXPECT_TRUE(slot()->isWin);
    EXPECT_NEAR(Mathf::DeltaAngle(ReelAngle(), 60), 0, 0.05f);
    EXPECT_EQ(Played("Slot_Win"), 1);
    EXPECT_EQ(home()->countIntQuota, quota + 1);
}

// The toy's quota before the continue popup is 8 games: the eighth win shows it.
TEST_F(SlotTest, TheEighthWinShowsTheContinuePopupAndStopsPulls) {
    Open();
    const int before = home()->quotaContinue.Quota_Before;
    ASSERT_EQ(before, 8);
    for (int game = home()->countIntQuota; game < before; ++game) {
        EXPECT_FALSE(home()->isGamePause);
        Pull();
        ToTheStop();
        StepFrames(2);
    }
    EXPECT_TRUE(home()->isGamePause);
    const int turns = Played("Slot_Turn");
    Pull();
    EXPECT_EQ(Played("Slot_Turn"), turns);
    EXPECT_TRUE(slot()->isWin);
}

// The back button mid-spin: once the toy is gone no turn, win or quota game follows.
TEST_F(SlotTest, LeavingMidSpinLeavesNothingBehind) {
    Open();
    Pull();
    StepFrames(10);
    ClickBack();
    ASSERT_TRUE(StepUntil([&] { return !ToyRunning(); }, 20));
    const int wins = Played("Slot_Win");
    const int quota = home()->countIntQuota;
    ASSERT_TRUE(StepUntil([&] { return AtHome(); }, 20));
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(Played("Slot_Win"), wins);
    EXPECT_EQ(home()->countIntQuota, quota);
    EXPECT_EQ(FindObjectsOfType<SlotMachine>(true).size(), 0u);
    EXPECT_EQ(ErrorCount(), 0);

    Open();
    EXPECT_TRUE(slot()->isWin);
    EXPECT_EQ(slot()->speed, 0);
    EXPECT_NEAR(ReelAngle(), 0, 1e-3f);
    EXPECT_FALSE(ConfettiPlaying());
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: the reel's symbols move round while it spins, and the confetti shows over
// the machine after the win.
TEST_F(SlotTest, TheFrameShowsTheReelTurningAndTheConfetti) {
    Open();
    testsupport::FrameCheck frames;
    const auto reel = frames.AreaOf(slot()->machine.get());
    ASSERT_FALSE(reel.empty());
    auto still = frames.Render("still");
    Pull();
    StepFrames(30);
    auto spinning = frames.Render("spinning");
    EXPECT_GT(testsupport::CompareRegion(still, spinning, reel).changedShare, 0.1);
    ToTheStop();
    StepFrames(20);
    auto confetti = frames.Render("confetti");
    const auto above = testsupport::Union(frames.AreaOf(slot()->paperFxs[0]->gameObject()),
                                          frames.AreaOf(slot()->paperFxs[1]->gameObject()));
    const auto sky = above.empty() ? testsupport::Whole(confetti) : testsupport::Grow(above, 300);
    EXPECT_GT(testsupport::CompareRegion(still, confetti, sky).changedShare, 0.01);
}

}  // namespace
