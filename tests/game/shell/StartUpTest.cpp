#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/AppSettings.h"
#include "engine/sdk/ApplicationSimulator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/sdk/AdMobSimulator.h"
#include "engine/sdk/MaxSimulator.h"
#include "game/ads/AppOpenAdController.h"
#include "game/ads/MaxMediationController.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/shell/TabToyPanel.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;
using engine::sdk::ApplicationSimulator;
using engine::sdk::NetworkReachability;

namespace {

class StartUp : public testsupport::MainSceneTest {
  protected:
    float BarWidth() { return home()->loadingProgress->sizeDelta().x; }
    float BarHeight() { return home()->loadingProgress->sizeDelta().y; }
    CanvasGroup* LoadingGroup() { return home()->LoadingAnim->GetComponent<CanvasGroup>(); }
    Image* LoadingImage() { return home()->LoadingAnim->GetComponent<Image>(); }
    bool StepUntilLog(const std::string& text, double seconds = 60) {
        return StepUntil([&] { return log.Contains(text); }, seconds);
    }
    void SetOnline(bool online) {
        ApplicationSimulator::Settings().reachability =
            online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
    }
    void ClickRetry() { home()->BtnReConnect->onClick.Invoke(); }
    // Log texts in order, for the lines given.
    std::vector<std::string> Sequence(const std::vector<std::string>& of) {
        std::vector<std::string> out;
        for (auto& e : log.Entries())
            for (auto& s : of)
                if (e.text == s) out.push_back(s);
        return out;
    }
};

TEST_F(StartUp, OnlineTheBarEndsFullThenTheLoadingScreenFadesOverHalfASecond) {
    Boot();
    ASSERT_TRUE(StepUntilLog("Open Game Call 2"));
    // The home screen is built before the fade starts.
    EXPECT_FLOAT_EQ(BarWidth(), HovantaController::kBarFullWidth);
    EXPECT_FLOAT_EQ(BarHeight(), 45.2f);
    EXPECT_TRUE(home()->panelGame->activeSelf());
    EXPECT_FALSE(home()->panelFavourite->activeSelf());
    EXPECT_TRUE(home()->toyPanel->isInit);
    EXPECT_TRUE(home()->featureBannerControl->isInit);
    EXPECT_TRUE(home()->isFirstOpen);
    ASSERT_NE(AppOpenAdController::Instance(), nullptr);
    EXPECT_TRUE(AppOpenAdController::Instance()->isFirstOpen);
    EXPECT_GE(JournalCount("Max.ShowBanner("), 1);
    EXPECT_TRUE(home()->LoadingAnim->activeSelf());
    EXPECT_TRUE(LoadingImage()->raycastTarget);  // still swallows touches
    EXPECT_FLOAT_EQ(LoadingGroup()->alpha, 1);
    EXPECT_EQ(home()->txtLoadingStates->text, "Open Game");

    const double fadeStart = Time::time;
    StepSeconds(0.25);
    EXPECT_TRUE(home()->LoadingAnim->activeSelf());
    EXPECT_GT(LoadingGroup()->alpha, 0);
    EXPECT_LT(LoadingGroup()->alpha, 1);

    ASSERT_TRUE(StepUntilLog("Open Game Call 3", 2));
    EXPECT_NEAR(Time::time - fadeStart, 0.5, 1.5 * testsupport::kFrame);
    EXPECT_FALSE(home()->LoadingAnim->activeSelf());
    EXPECT_FALSE(LoadingImage()->raycastTarget);
    EXPECT_FALSE(home()->PopupNoConnection->activeSelf());
    EXPECT_EQ(Sequence({"LoadingFirstOpen", "CheckConnectInternet", "Co Internet", "LoadingFirstOpen 1",
                        "Open Game Call", "Open Game Call 1", "Open Game Call 2", "Open Game Call 3"}),
              (std::vector<std::string>{"LoadingFirstOpen", "CheckConnectInternet", "Co Internet", "LoadingFirstOpen 1",
                                        "Open Game Call", "Open Game Call 1", "Open Game Call 2", "Open Game Call 3"}));
    EXPECT_TRUE(home()->isConnected);
    // The first frames' settings of the switcher and the home controller.
    EXPECT_TRUE(Screen::sleepTimeoutNever);
    EXPECT_EQ(AppSettings::targetFrameRate, 240);
    EXPECT_TRUE(Input::multiTouchEnabled());
    EXPECT_EQ(home()->nameToySelect, "MENU");
    EXPECT_EQ(ErrorCount(), 0);
}

// Each stretch animates from where the bar is; a later one overrides an earlier one while
// both run, and the earlier one's callback still comes at its end.
TEST_F(StartUp, ProgressStretchesRunSideBySideAndKeepTheHeight) {
    BootToHome();
    home()->loadingProgress->SetSizeDelta({0, HovantaController::kBarHeight});
    int first = 0, second = 0;
    home()->SetProgressLoading(100, 3, [&] { ++first; });
    StepSeconds(3.05);
    EXPECT_FLOAT_EQ(BarWidth(), 100);
    EXPECT_EQ(first, 1);
    home()->SetProgressLoading(300, 3, [&] { ++first; });
    StepSeconds(1);
    home()->SetProgressLoading(800, 1, [&] { ++second; });
    ASSERT_TRUE(StepUntil([&] { return second == 1; }, 1.1));
    EXPECT_FLOAT_EQ(BarWidth(), 800);  // the later stretch writes last while it runs
    StepFrames(1);
    EXPECT_LT(BarWidth(), 300);  // then the earlier one goes on from where it is
    StepSeconds(1.05);
    EXPECT_EQ(first, 2);
    EXPECT_FLOAT_EQ(BarWidth(), 300);  // the earlier stretch writes last
    EXPECT_FLOAT_EQ(BarHeight(), 45.2f);
}

// Opening pauses every running tween, so a stretch still on its way never calls back, and
// puts the time scale back to 1 (an app-open ad may have set it to 0).
TEST_F(StartUp, OpeningStopsRunningStretchesAndRestoresTheTimeScale) {
    BootToHome();
    int late = 0;
    home()->SetProgressLoading(800, 10, [&] { ++late; });
    StepSeconds(1);
    Time::timeScale = 0;
    home()->OpenAdsConplete();
    EXPECT_EQ(Time::timeScale, 1);
    StepSeconds(12);
    EXPECT_EQ(late, 0);
    EXPECT_FLOAT_EQ(BarWidth(), HovantaController::kBarFullWidth);
}

TEST_F(StartUp, OfflineTheStartStopsAtThePopupAndRetryGoesOnOnceOnline) {
    SetOnline(false);
    Boot();
    StepSeconds(4);
    EXPECT_TRUE(home()->PopupNoConnection->activeSelf());
    EXPECT_TRUE(home()->LoadingAnim->activeSelf());  // under the popup
    EXPECT_EQ(home()->txtLoadingStates->text, "Checking Connection");
    EXPECT_FLOAT_EQ(BarWidth(), 100);
    EXPECT_TRUE(log.Contains("Khong Internet"));
    EXPECT_TRUE(log.Contains("LoadingFirstOpen 2"));
    EXPECT_FALSE(log.Contains("UMP start"));
    EXPECT_GE(JournalCount("Max.HideBanner("), 1);
    EXPECT_FALSE(home()->isConnected);

    // Retry while still offline: the same again.
    ClickRetry();
    EXPECT_FLOAT_EQ(BarWidth(), 0);
    StepSeconds(1);
    EXPECT_EQ(log.Count("Khong Internet"), 2);
    EXPECT_TRUE(home()->PopupNoConnection->activeSelf());

    SetOnline(true);
    ClickRetry();
    EXPECT_FALSE(home()->PopupNoConnection->activeSelf());
    EXPECT_EQ(log.Count("LoadingFirstOpen"), 3);
    ASSERT_TRUE(RunUntilHome());
    EXPECT_EQ(log.Count("UMP start"), 1);
    EXPECT_EQ(log.Count("Open Game Call"), 1);
}

// Once the home screen is open, a failed re-check (the sound service's) shows the popup
// over the app; retry only tests again, and on success hides the popup and brings the
// banner back without covering the screen or starting the sequence over.
TEST_F(StartUp, AfterOpeningRetryTestsTheConnectionAndBringsTheBannerBack) {
    BootToHome();
    SetOnline(false);
    const int hidden = JournalCount("Max.HideBanner(");
    home()->CheckConnectionGame(true);
    StepFrames(2);
    EXPECT_TRUE(home()->PopupNoConnection->activeSelf());
    EXPECT_EQ(JournalCount("Max.HideBanner("), hidden + 1);
    EXPECT_FALSE(home()->isConnected);

    const int shown = JournalCount("Max.ShowBanner(");
    SetOnline(true);
    ClickRetry();
    StepFrames(2);
    EXPECT_FALSE(home()->PopupNoConnection->activeSelf());
    EXPECT_EQ(JournalCount("Max.ShowBanner("), shown + 1);
    EXPECT_TRUE(home()->isConnected);
    EXPECT_FALSE(home()->LoadingAnim->activeSelf());
    EXPECT_EQ(log.Count("LoadingFirstOpen"), 1);
    EXPECT_EQ(log.Count("UMP start"), 1);
    StepSeconds(15);
    EXPECT_FALSE(home()->LoadingAnim->activeSelf());
}

TEST_F(StartUp, ASecondTestInTheSameFrameIsIgnoredWithItsCallbacks) {
    BootToHome();
    const int tests = log.Count("CheckConnectInternet");
    int first = 0, second = 0, failed = 0;
    home()->CheckConnectionGame(
        false, [&] { ++first; }, [&] { ++failed; });
    home()->CheckConnectionGame(
        false, [&] { ++second; }, [&] { ++failed; });
    EXPECT_EQ(first, 0);  // the answer comes a frame later
    StepFrames(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(log.Count("CheckConnectInternet"), tests + 1);
}

}  // namespace

// Start-up waits for the mediation SDK and the AdMob start, but not for ever: 30 s of real
// time after the consent step ends, the home screen opens the usual way.
class StartUpWithoutAds : public StartUp, public ::testing::WithParamInterface<const char*> {};

TEST_P(StartUpWithoutAds, TheHomeScreenOpensThirtySecondsAfterConsent) {
    const std::string silent = GetParam();
    if (silent == "max") engine::sdk::MaxSimulator::Settings().initCompletes = false;
    if (silent == "admob") engine::sdk::AdMobSimulator::Settings().initCompletes = false;
    Boot();
    ASSERT_TRUE(StepUntil([this] { return log.Contains("UMP complete"); }, 40));
    const double consentEnd = Time::realtimeSinceStartup;
    ASSERT_TRUE(RunUntilHome(40)) << "still on \"" << home()->txtLoadingStates->text << "\"";
    const double waited = Time::realtimeSinceStartup - consentEnd;
    EXPECT_GE(waited, 30);
    EXPECT_LT(waited, 32);
    EXPECT_TRUE(log.ContainsSubstring("opening the home screen"));
    EXPECT_NE(home()->toyPanel->toyDatas.size(), 0u);
    auto* mediation = MaxMediationController::Instance();
    EXPECT_FALSE(mediation->isAdsCreated);

    // The formats are still made once both flags come.
    if (silent == "admob") {
        mediation->OnInitUMPSuccess();
        StepFrames(2);
        EXPECT_TRUE(mediation->isAdsCreated);
    }
    StepSeconds(5);
    EXPECT_TRUE(AtHome());
    EXPECT_EQ(ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Silent, StartUpWithoutAds, ::testing::Values("max", "admob"));
