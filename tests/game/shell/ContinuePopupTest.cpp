/*
 * Checks the popup that interrupts a toy once its quota of play time or turns is used up. The
 * tests boot the main scene, start a toy with two quotas, report time or turns to home, and read
 * the popup, the pause flag and the ad events. A watched video closes the popup, resumes the toy
 * and starts a new count against the second quota; without a video the toy stays paused.
 */
#include <gtest/gtest.h>

#include "engine/sdk/MaxSimulator.h"
#include "engine/ui/Button.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;
using engine::sdk::MaxSimulator;

namespace {

class ContinuePopup : public testsupport::MainSceneTest {
  protected:
    void StartToy(int before, int after) {
        home()->SetGameStart("XUCXAC");
        // Assigned after SetGameStart, which fills quotaContinue itself and would overwrite these
        // values.
        home()->quotaContinue = PopupContinueData("XUCXAC", before, after);
    }
    bool Shown() { return home()->PopUpContinueToyVideo->activeSelf(); }
    int Offers() { return CountEvent("ads_showed", "continueXUCXAC"); }
    void Watch() {
        home()->btnContinue->onClick.Invoke();
        // The ad plays in simulated time, so its result can be read only after stepping.
        StepSeconds(5);
    }
};

// 30 s at 1/60 s a frame: it opens on the report where the whole seconds first reach 30.
TEST_F(ContinuePopup, TheTimeQuotaOpensOnceOnTheFrameItIsReached) {
    BootToHome();
    StartToy(30, 10);
    const float dt = 1.f / 60.f;
    int expected = 0;
    // Repeats the float additions of the code under test. 30 * 60 = 1800 would be the exact count,
    // but the rounding of 1/60 can move the first whole 30 by a frame.
    for (float sum = 0; static_cast<int>(sum) < 30; sum += dt) ++expected;
    // The 120 reports past the opening, two more seconds, must neither offer a second ad nor raise
    // the count.
    for (int i = 1; i <= expected + 120; ++i) {
        home()->CheckContinuePopupBuyTime(dt);
        if (i == expected - 1) {
            EXPECT_FALSE(Shown());
            EXPECT_FALSE(home()->isGamePause);
        }
        if (i == expected) {
            EXPECT_TRUE(Shown());
            EXPECT_TRUE(home()->isGamePause);
            EXPECT_TRUE(home()->isQuota);
        }
    }
    EXPECT_EQ(Offers(), 1);
    EXPECT_GE(home()->countFQuota, 30);
    EXPECT_LT(home()->countFQuota, 30.1f);  // later reports were not counted

    // A watched video starts a new count with the after-quota.
    Watch();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(home()->isGamePause);
    EXPECT_EQ(home()->quotaContinue.Quota_Before, 10);
    EXPECT_EQ(CountEvent("ads_viewed", "continueXUCXAC"), 1);
    // 540 reports make 9 s, short of the new quota of 10. Another 62 bring it to about 10.03 s,
    // with two frames to spare for float rounding.
    for (int i = 0; i < 9 * 60; ++i) home()->CheckContinuePopupBuyTime(dt);
    EXPECT_FALSE(Shown());
    for (int i = 0; i < 62; ++i) home()->CheckContinuePopupBuyTime(dt);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Offers(), 2);
}

TEST_F(ContinuePopup, TheTurnQuotaReopensOnEveryFurtherTurnUntilTheVideo) {
    BootToHome();
    StartToy(3, 5);
    home()->CheckContinuePopupBuyCount();
    home()->CheckContinuePopupBuyCount();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Offers(), 0);
    home()->CheckContinuePopupBuyCount();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(home()->isGamePause);
    EXPECT_EQ(Offers(), 1);
    // The third turn met the quota of 3, and a fourth offers the ad again although the popup is
    // already open.
    home()->CheckContinuePopupBuyCount();  // no guard on the turn path
    EXPECT_EQ(Offers(), 2);
    EXPECT_EQ(home()->btnContinue->onClick.RuntimeListenerCount(), 1);  // replaced, not added

    Watch();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(home()->isGamePause);
    EXPECT_EQ(home()->countIntQuota, 0);
    // The count restarted at 0 and the quota is now 5, so four turns stay quiet and the fifth
    // opens the popup.
    for (int turn = 1; turn <= 4; ++turn) home()->CheckContinuePopupBuyCount();
    EXPECT_FALSE(Shown());
    home()->CheckContinuePopupBuyCount();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Offers(), 3);
}

// A toy without an "Optimize" record has quotas 0: the first report of the visit opens it.
TEST_F(ContinuePopup, AToyWithoutARecordOpensAtTheFirstReport) {
    BootToHome();
    home()->SetGameStart("NORECORD");
    EXPECT_EQ(home()->quotaContinue, PopupContinueData("NORECORD", 0, 0));
    // The whole seconds are still 0 here, which already meets a quota of 0.
    home()->CheckContinuePopupBuyTime(0.001f);
    EXPECT_TRUE(Shown());
    // Starting the toy again lifts the pause, so the turn path below is tested from a running toy.
    home()->SetGameStart("NORECORD");
    EXPECT_FALSE(home()->isGamePause);
    home()->CheckContinuePopupBuyCount();
    EXPECT_TRUE(home()->isGamePause);
}

class ContinuePopupNoVideo : public ContinuePopup {
  protected:
    void SetUp() override {
        ContinuePopup::SetUp();
        // With fill off the simulator has no rewarded video to give, so the same button press
        // leads to the other popup and the quota stays as it was.
        MaxSimulator::Settings().rewarded.base.fill = false;
    }
};

TEST_F(ContinuePopupNoVideo, WithoutAVideoTheNoAdsPopupOpensAndTheToyStaysPaused) {
    BootToHome();
    StartToy(1, 1);
    home()->CheckContinuePopupBuyCount();
    Watch();
    EXPECT_TRUE(home()->PopupNoAds->activeSelf());
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(home()->isGamePause);
    EXPECT_EQ(home()->quotaContinue.Quota_Before, 1);
}

}  // namespace
