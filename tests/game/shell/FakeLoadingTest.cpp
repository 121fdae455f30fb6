/*
 * Measures when the loading screen calls back and when it hides, for different remote delays and
 * switches, and checks the popup helper that shows the same big banner. A timing test boots the
 * main scene, sets the gate, calls Init with a callback and steps simulated time until the screen
 * is inactive. The gate has to be set before Init or before a popup is activated, since the banner
 * is checked right after those calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/ads/AdmobAdsController.h"
#include "game/shell/Controller.h"
#include "game/shell/FakeLoadingController.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/ShowAndHideBigBannerPopup.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;
using testsupport::kFrame;

namespace {

// A callbackAt of 0 makes the test work out both expected times from the frame length, so hiddenAt
// is then ignored.
struct LoadingCase {
    const char* name;
    bool gateOpen;  // the master switch and a completed fetch
    bool active;    // the remote record's switch
    float timeDelay;
    double callbackAt;  // seconds after Init; 0: the next frame
    double hiddenAt;
    bool bigBanner;
    bool warns;  // the delay was not usable
};

// Lets the test framework print the case name in a failure instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const LoadingCase& c) {
    return os << c.name;
}

class FakeLoading : public testsupport::MainSceneTest {
  protected:
    void SetGate(bool open, bool active, float delay) {
        auto* admob = AdmobAdsController::Instance();
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_NE(admob, nullptr);
        admob->isInited = open;
        admob->bigBannerAdsData = BigBannerAdsData{active, delay};
        // Set for both values of open, so isInited alone decides between the open and the closed
        // gate.
        remote()->isFetchCompleted = true;
    }
    FakeLoadingController& Screen() { return *controller()->fakeLoadingCanvas; }
    float BarScale() { return Screen().progressBar->transform()->localScale.x; }
};

class FakeLoadingTimings : public FakeLoading, public ::testing::WithParamInterface<LoadingCase> {};

TEST_P(FakeLoadingTimings, CallbackBeforeTheEndThenHidden) {
    const LoadingCase& c = GetParam();
    BootToHome();
    SetGate(c.gateOpen, c.active, c.timeDelay);
    // Drops the messages of the boot, so a warning found below comes from this run.
    log.Clear();
    const double start = Time::time;
    std::optional<double> calledAt, hiddenAt;
    // bannerAfter and barAtHide start with values that fail the checks, so a hide that was never
    // observed cannot pass.
    bool bannerDuringRun = false, bannerAfter = true;
    float barAtHide = -1;
    // The callback writes to locals of this test by reference, so the run has to finish inside the
    // test body.
    Screen().Init([&] { calledAt = Time::time - start; });
    EXPECT_TRUE(Screen().gameObject()->activeSelf());
    bannerDuringRun = AdmobAdsController::Instance()->isShowBigBanner();
    EXPECT_EQ(calledAt, std::nullopt);  // never within the call
    ASSERT_TRUE(StepUntil(
        [&] {
            // Takes time, bar and banner in the first frame that finds the screen inactive, before
            // later frames can change them. The limit of 70 s leaves room for the longest case, 60
            // s.
            if (!Screen().gameObject()->activeSelf() && !hiddenAt) {
                hiddenAt = Time::time - start;
                barAtHide = BarScale();
                bannerAfter = AdmobAdsController::Instance()->isShowBigBanner();
            }
            return hiddenAt.has_value();
        },
        70));
    ASSERT_TRUE(calledAt);
    const double callbackAt = c.callbackAt > 0 ? c.callbackAt : kFrame;
    EXPECT_NEAR(*calledAt, callbackAt, 1.5 * kFrame);
    // When the callback comes on the next frame, the screen is expected to hide half a second
    // after it. The other cases carry their own hide time.
    EXPECT_NEAR(*hiddenAt, c.callbackAt > 0 ? c.hiddenAt : callbackAt + 0.5, 1.5 * kFrame);
    EXPECT_FLOAT_EQ(barAtHide, 1);
    EXPECT_EQ(bannerDuringRun, c.bigBanner);
    EXPECT_FALSE(bannerAfter);
    EXPECT_EQ(log.ContainsSubstring("is not usable, using 3 s"), c.warns);
}

// NaN fails every ordered comparison, so a plain test for more than 60 would let it through. Its
// case makes sure it falls back like other unusable delays.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// A usable delay hides the screen at its end and calls back 0.5 s earlier: 5 gives 4.5 and 5. A
// closed gate ignores the delay and runs 3 s, hence 2.5 and 3. Delays of 0.3 and -2 leave no room
// for that half second, so the callback comes on the next frame. 60 is still accepted; 61, NaN and
// infinity are replaced by 3 s with a warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, FakeLoadingTimings,
    ::testing::Values(LoadingCase{"GateOff", false, true, 5, 2.5, 3, false, false},
                      LoadingCase{"GateOnDelay5", true, true, 5, 4.5, 5, true, false},
                      LoadingCase{"GateOpenBannerOffDelay5", true, false, 5, 4.5, 5, false, false},
                      LoadingCase{"ShortDelayCallsNextFrame", true, true, 0.3f, 0, 0, true, false},
                      LoadingCase{"NegativeDelayCallsNextFrame", true, true, -2, 0, 0, true, false},
                      LoadingCase{"AMinuteIsKept", true, false, 60, 59.5, 60, false, false},
                      LoadingCase{"OverAMinuteFallsBackTo3", true, false, 61, 2.5, 3, false, true},
                      LoadingCase{"NaNFallsBackTo3", true, false, kNaN, 2.5, 3, false, true},
                      LoadingCase{"InfinityFallsBackTo3", true, false, kInf, 2.5, 3, false, true}),
    [](const ::testing::TestParamInfo<LoadingCase>& info) { return std::string(info.param.name); });

TEST_F(FakeLoading, ASecondInitDuringARunReplacesTheCallback) {
    BootToHome();
    // A closed gate gives the 3 s run, with its callback due at 2.5 s.
    SetGate(false, false, 0);
    int first = 0, second = 0;
    Screen().Init([&] { ++first; });
    StepSeconds(1);
    Screen().Init([&] { ++second; });
    // The clock goes on from the first Init: 1 + 1.45 = 2.45 s is just short of the callback, and
    // 0.1 s more passes it. The second Init swaps the callback without restarting the run.
    StepSeconds(1.45);
    EXPECT_EQ(second, 0);
    StepSeconds(0.1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    StepSeconds(0.5);
    EXPECT_FALSE(Screen().gameObject()->activeSelf());
    // Another full run length shows that the callback is not repeated.
    StepSeconds(3);
    EXPECT_EQ(second, 1);
}

// The popup helper: with posIfShow at zero the panel never moves.
TEST_F(FakeLoading, BigBannerPopupMovesItsPanelOnlyWithAShowPosition) {
    BootToHome();
    auto make = [&](Vector3 show) {
        BuildScope build;
        auto* popup = GameObject::Create("Popup");
        auto* panel = GameObject::Create("Panel", popup->transform());
        // A start that is neither the show nor the hide position, so a panel that was not moved
        // can be told from one that was.
        panel->transform()->localPosition = {7, 7, 0};
        auto* helper = popup->AddComponent<ShowAndHideBigBannerPopup>();
        helper->Panel = panel;
        helper->posIfShow = show;
        helper->posIfHide = {0, -300, 0};
        // Left inactive once the fields are set, so activating it in the test is what shows the
        // banner and places the panel.
        popup->SetActive(false);
        return helper;
    };
    auto* admob = AdmobAdsController::Instance();
    for (bool open : {true, false}) {
        SCOPED_TRACE(open ? "gate open" : "gate closed");
        SetGate(open, true, 3);
        // A zero show position also switches off the hide position: the panel stays at 7, 7 even
        // with the gate closed, while the banner still follows the gate.
        auto* still = make({0, 0, 0});
        still->gameObject()->SetActive(true);
        EXPECT_EQ(still->Panel->transform()->localPosition, Vector3(7, 7, 0));
        EXPECT_EQ(admob->isShowBigBanner(), open);
        still->gameObject()->SetActive(false);
        EXPECT_FALSE(admob->isShowBigBanner());

        auto* moving = make({0, 200, 0});
        moving->gameObject()->SetActive(true);
        // With a show position the panel follows the gate: up to 200 when the banner is shown,
        // down to -300 when it is not.
        EXPECT_EQ(moving->Panel->transform()->localPosition, open ? Vector3(0, 200, 0) : Vector3(0, -300, 0));
        moving->gameObject()->SetActive(false);
    }
}

}  // namespace
