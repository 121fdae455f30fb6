/*
 * Boots the main scene to the home screen, then opens toys, goes back and pokes the popups to
 * check what a return, or a new start, resets, counts and shows. Toys start either from a grid
 * cell or by handing an id to the controller, and returns go through the back button or straight
 * to the home controller. What happened is read from three places: live scene state, the analytics
 * events and the log or SDK journal. Those records run on through a test, so many checks take a
 * count first and compare the difference. Remote settings are overwritten after the boot.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/QualitySettings.h"
#include "engine/sdk/ApplicationSimulator.h"
#include "engine/ui/Button.h"
#include "game/shell/Controller.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/FindCamCanvas.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ModelOfferControl.h"
#include "game/shell/PopupRandomToy.h"
#include "game/shell/TabToyPanel.h"
#include "game/shell/ToyItem.h"
#include "support/MainSceneFixture.h"

#if __has_include("engine/physics2d/Physics2D.h")
#include "engine/physics2d/Physics2D.h"
// Set only when the engine is built with this header, so the gravity lines below drop out together
// with the module and the rest of the return test still compiles and runs.
#define TEST_PHYSICS2D 1
#endif
#if __has_include("engine/physics3d/Physics.h")
#include "engine/physics3d/Physics.h"
#define TEST_PHYSICS3D 1
#endif

using namespace engine;
using namespace game;

namespace {

class ReturnHome : public testsupport::MainSceneTest {
  protected:
    // A running total since the start of the test, so callers compare it with an earlier reading
    // instead of expecting a fixed number.
    int FortuneChecks() { return CountEvent("ads_showed", "FortuneCookies"); }
    GameObject* RandomPopup() { return home()->popupRamdomToy->popup.get(); }
};

// Returns 1, 5 and 9 test the fortune cookie 0.52 s later, returns 3 and 7 open the random-toy
// popup; both delays count real time, so they come at time scale 0 too.
class DelayedOffers : public ReturnHome, public ::testing::WithParamInterface<float> {};

TEST_P(DelayedOffers, FollowTheReturnCountInRealTime) {
    BootToHome();
    remote()->configAds.fortuneCookiesOn = true;
    remote()->configAds.TimeCheckforNextFortune = 0;
    StepSeconds(1);
    // Set after the boot and the settling second, so only the returns run at the tested scale. At
    // 0 a delay counted in game time would never end, and the checks after 0.6 s would fail.
    Time::timeScale = GetParam();
    for (int ret = 1; ret <= 9; ++ret) {
        SCOPED_TRACE("return " + std::to_string(ret));
        // Both popups are closed by hand before each return, so one found open afterwards was
        // opened by this return and not left over from an earlier one.
        home()->PopUpFortuneCookies->SetActive(false);
        RandomPopup()->SetActive(false);
        const int checks = FortuneChecks();
        home()->BackMenu();
        // The two steps straddle the delay: at 0.5 s the 0.52 s have not passed and nothing may
        // show, at 0.6 s they have. On return 5 the check count therefore stays put at the first
        // look and is one higher at the second.
        StepSeconds(0.5);
        EXPECT_EQ(FortuneChecks(), checks);
        EXPECT_FALSE(RandomPopup()->activeSelf());
        StepSeconds(0.1);
        const bool fortune = ret == 1 || ret == 5 || ret == 9;
        const bool random = ret == 3 || ret == 7;
        EXPECT_EQ(FortuneChecks(), checks + (fortune ? 1 : 0));
        EXPECT_EQ(home()->PopUpFortuneCookies->activeSelf(), fortune);
        EXPECT_EQ(RandomPopup()->activeSelf(), random);
    }
}

INSTANTIATE_TEST_SUITE_P(TimeScale, DelayedOffers, ::testing::Values(1.f, 0.f));

TEST_F(ReturnHome, BackPutsTheAppBackAsTheHomeScreenWants) {
    BootToHome();
    // Not a child of the toy, so it outlives the toy and can show whether the return switches it
    // back on.
    auto* disabledCanvas = GameObject::Create("ToyCanvas")->AddComponent<FindCamCanvas>();
    ASSERT_TRUE(OpenToyFromCell("BIA"));
    EXPECT_TRUE(home()->featureBannerControl->isNotMove);  // frozen while the toy runs
    EXPECT_FALSE(controller()->menu->activeSelf());
    EXPECT_TRUE(controller()->opzioni->activeSelf());
    // Taken before the return because the controller's own field moves on. The reference tests
    // false once the object is destroyed, which is how the toy's end is checked below.
    Ref<GameObject> toy = controller()->scenaAttiva;

    // What a toy may leave behind.
    disabledCanvas->SetEnabled(false);
    // The values left behind here all differ from those expected after the return, for example
    // quality 0 against 5, so the checks cannot pass unless the return really writes them.
    QualitySettings::SetQualityLevel(0);
#ifdef TEST_PHYSICS2D
    Physics2D::SetGravity({0.5f, 3});
#endif
#ifdef TEST_PHYSICS3D
    Physics::gravity = {0, -20, 0};
#endif
    home()->isGamePause = true;
    home()->PopUpContinueToyVideo->SetActive(true);
    // Starts well above the limit checked below: a timer that was not zeroed would still read 4 or
    // more, while a zeroed one has only gathered the half second of loading screen and a frame or
    // two.
    home()->featureBannerControl->timeSwipe = 4;

    ASSERT_TRUE(PressBack());
    EXPECT_FALSE(toy);
    EXPECT_EQ(home()->nameToySelect, "MENU");
    EXPECT_TRUE(disabledCanvas->enabled());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
#ifdef TEST_PHYSICS2D
    EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));
#endif
#ifdef TEST_PHYSICS3D
    EXPECT_EQ(Physics::gravity, Vector3(0, -9.81f, 0));
#endif
    EXPECT_FALSE(home()->isGamePause);
    EXPECT_FALSE(home()->PopUpContinueToyVideo->activeSelf());
    EXPECT_FALSE(home()->featureBannerControl->isNotMove);
    // Zeroed at the switch, behind the loading screen that stays 0.5 s longer.
    EXPECT_LT(home()->featureBannerControl->timeSwipe, 0.5f + 2 * testsupport::kFrame);
    EXPECT_EQ(controller()->countHome, 1);
}

// Once the back button is pressed the toy runs on behind the fake loading screen; what it
// reports then opens nothing, and home starts unpaused with no toy popup up.
TEST_F(ReturnHome, ReportsAfterTheBackButtonOpenNothing) {
    struct Case {
        const char* name;
        // The two continue reports go through the home controller's singleton and ignore both
        // arguments; the two item offers need the component and the lock icons that live on the
        // toy.
        std::function<void(ModelOfferControl*, const ModelOfferControl::LockIcons&)> report;  // while the toy lives
    };
    const std::vector<Case> cases = {
        {"continue by turns", [](auto*, auto&) { HovantaController::Instance()->CheckContinuePopupBuyCount(); }},
        {"continue by time", [](auto*, auto&) { HovantaController::Instance()->CheckContinuePopupBuyTime(1); }},
        {"item offer by actions",
         [](ModelOfferControl* offer, auto& locks) { offer->CheckModelOfferBuyCount(locks, nullptr, nullptr); }},
        {"item offer by time",
         [](ModelOfferControl* offer, auto& locks) { offer->CheckModelOfferBuyTime(locks, nullptr, nullptr, 0); }},
    };
    BootToHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenToyFromCell("BIA"));
        GameObject* toy = controller()->scenaAttiva.get();
        // The offer is part of the toy and is destroyed with it, so the reference going false
        // tells the loop below when to stop reporting.
        Ref<ModelOfferControl> offer(toy->AddComponent<ModelOfferControl>());
        auto* panel = GameObject::Create("OfferPanel", toy->transform());
        panel->SetActive(false);
        offer->offerPanel = panel;
        ModelOfferControl::LockIcons locks = {GameObject::Create("Lock", toy->transform())};
        StepFrames(2);
        // All cases share one boot, so earlier openings may already have logged events. Only a
        // rise above this sum during the case counts as a popup shown.
        const int shown = CountEvent("ads_showed", "continueBIA") + CountEvent("ads_showed", "modelOfferBIA");
        ClickBack();
        int reports = 0;
        // Reports on every frame from the click until home is reached. The cap of 600 frames turns
        // a return that never finishes into a failed assertion instead of an endless loop.
        while (!AtHome() && reports < 600) {
            if (offer) c.report(offer.get(), locks);
            ++reports;
            StepFrames(1);
        }
        ASSERT_TRUE(AtHome());
        // Guards against an empty pass: if home came at once, hardly any report would have been
        // made and the checks below would prove nothing. The number counts frames, including those
        // after the offer is gone.
        EXPECT_GT(reports, 10);
        StepSeconds(1);
        EXPECT_FALSE(home()->isGamePause);
        EXPECT_FALSE(home()->PopUpContinueToyVideo->activeSelf());
        EXPECT_EQ(CountEvent("ads_showed", "continueBIA") + CountEvent("ads_showed", "modelOfferBIA"), shown);
    }
}

// A new toy start clears what the previous toy left set.
TEST_F(ReturnHome, OpeningAToyClearsThePauseAndTheContinueCounters) {
    BootToHome();
    ASSERT_TRUE(OpenToyFromCell("BIA"));
    Ref<GameObject> first = controller()->scenaAttiva;
    home()->isGamePause = true;
    home()->countFQuota = 12.5f;
    home()->countIntQuota = 4;
    home()->isQuota = true;
    // A high threshold keeps interstitials away from the second start; at 0 every start would ask
    // for one.
    remote()->configAds.StartToyCount = 100;
    // Starts the second toy directly over the first, with no return home between. No frame is
    // stepped before the checks, so the old toy must be gone and the counters cleared by the time
    // the call returns.
    controller()->CreaScena("XUCXAC");
    EXPECT_FALSE(first);
    EXPECT_TRUE(ToyRunning());
    EXPECT_EQ(home()->nameToySelect, "XUCXAC");
    EXPECT_FALSE(home()->isGamePause);
    EXPECT_EQ(home()->countFQuota, 0);
    EXPECT_EQ(home()->countIntQuota, 0);
    EXPECT_FALSE(home()->isQuota);
    EXPECT_EQ(home()->quotaContinue, remote()->GetQuotaContinue("XUCXAC"));
    EXPECT_EQ(CountEvent("level_start_id", "XUCXAC"), 1);
}

TEST_F(ReturnHome, MenuAtHomeDestroysNothingAndClosesTheSettingsAndNoAdsPopups) {
    BootToHome();
    // Counted before the popups are shown, since showing or hiding an object does not change how
    // many exist. The frame stepped later gives a delayed destruction time to show up in the
    // second count.
    const int objects = scene().ObjectCount();
    home()->PopUpSetting->SetActive(true);
    home()->PopupNoAds->SetActive(true);
    controller()->CreaScena("MENU");
    StepFrames(1);
    EXPECT_FALSE(home()->PopUpSetting->activeSelf());
    EXPECT_FALSE(home()->PopupNoAds->activeSelf());
    EXPECT_EQ(scene().ObjectCount(), objects);
    EXPECT_TRUE(AtHome());
}

// A catalogue id this build has no toy for is found before anything counts it: no start,
// no "level_start_id", no interstitial, no return counted; one log line, and home as it was.
TEST_F(ReturnHome, AnIdWithoutAToyIsFoundFirstAndCountsNothing) {
    BootToHome();
    remote()->configAds.StartToyCount = 0;  // every start would ask for an interstitial
    remote()->configAds.TimeCheckforNextAd = 0;
    const int interstitials = JournalCount("Max.ShowInterstitial(");
    const int backCount = home()->BackCount;
    controller()->CreaScena("SLIME");
    EXPECT_EQ(log.Count("No toy object for SLIME; back to the home screen"), 1);
    EXPECT_EQ(CountEvent("level_start_id", "SLIME"), 0);
    EXPECT_EQ(controller()->countStartToy, 0);
    EXPECT_TRUE(AtHome());
    EXPECT_EQ(home()->nameToySelect, "MENU");
    // Waits out anything that might have been started with a delay, then looks again: still home,
    // no interstitial, and still a single log line rather than one per attempt.
    StepSeconds(2);
    EXPECT_TRUE(AtHome());
    EXPECT_EQ(JournalCount("Max.ShowInterstitial("), interstitials);
    EXPECT_EQ(controller()->countHome, 0);
    EXPECT_EQ(home()->BackCount, backCount);
    EXPECT_FALSE(home()->featureBannerControl->isNotMove);
    EXPECT_EQ(log.Count("No toy object for SLIME; back to the home screen"), 1);
    EXPECT_EQ(ErrorCount(), 0);
}

// The random-toy popup offers only toys this build can open, and only over an idle home screen.
TEST_F(ReturnHome, RandomToyPopupOffersOnlyOpenableToysAtHome) {
    BootToHome();
    remote()->configAds.StartToyCount = 100;
    // Only "bia" can be opened. With an even draw over all three entries, 20 hits in a row would
    // have a chance of 1 in 3 to the 20th, so the loop shows that the others are filtered out. The
    // popup keeps the catalogue's spelling, while the started toy is named "BIA".
    remote()->toyDatas = {ToyData{"slime", 0, 0, 0, 0}, ToyData{"bia", 0, 0, 0, 0}, ToyData{"DVD", 0, 0, 0, 0}};
    for (int i = 0; i < 20; ++i) {
        home()->popupRamdomToy->Init();
        ASSERT_TRUE(RandomPopup()->activeSelf());
        EXPECT_EQ(home()->popupRamdomToy->nameToy, "bia");
        RandomPopup()->SetActive(false);
    }
    home()->popupRamdomToy->Init();
    home()->popupRamdomToy->OnClickPlayGame();
    EXPECT_TRUE(ToyRunning());
    EXPECT_EQ(home()->nameToySelect, "BIA");

    // Over a running toy, or while one is on its way behind the fake loading screen: nothing.
    home()->popupRamdomToy->Init();
    EXPECT_FALSE(RandomPopup()->activeSelf());
    ASSERT_TRUE(PressBack());
    // Clicking the cell takes the route through the fake loading screen, unlike the popup's play
    // button. Two frames later the toy is still on its way, which is the state the next call has
    // to refuse.
    Cell("XUCXAC")->gameObject()->GetComponent<Button>()->onClick.Invoke();
    StepFrames(2);
    ASSERT_TRUE(FakeLoadingShown());
    home()->popupRamdomToy->Init();
    EXPECT_FALSE(RandomPopup()->activeSelf());

    remote()->toyDatas = {ToyData{"slime", 0, 0, 0, 0}};  // nothing openable
    // The start already under way must finish and its loading screen must go before the back
    // button is pressed; otherwise the last check would again meet a busy home screen instead of
    // an empty choice.
    ASSERT_TRUE(StepUntil([this] { return ToyRunning() && !FakeLoadingShown(); }, 20));
    ASSERT_TRUE(PressBack());
    RandomPopup()->SetActive(false);
    home()->popupRamdomToy->Init();
    EXPECT_FALSE(RandomPopup()->activeSelf());
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ReturnHome, RandomPicksOnlyGridToysAndEmptyListsDoNothing) {
    BootToHome();
    remote()->configAds.StartToyCount = 1000;
    std::set<std::string> picked;
    // Twenty draws make it very unlikely to miss one of two toys: about 2 in a million if both are
    // equally likely. The set therefore checks both that each can come up and that nothing else
    // does.
    for (int i = 0; i < 20; ++i) {
        controller()->OnBtnRandomClick();
        ASSERT_TRUE(ToyRunning());
        picked.insert(home()->nameToySelect);
        home()->BackMenu();
    }
    EXPECT_EQ(picked, (std::set<std::string>{"BIA", "XUCXAC"}));  // never a catalogue toy without an icon

    // The random button draws from the panel's own list, while the popup below draws from the
    // remote catalogue. Each is emptied separately and has its own log line.
    home()->toyPanel->toyDatas.clear();
    controller()->OnBtnRandomClick();
    EXPECT_TRUE(log.Contains("RandomGame: no toy in the list"));
    EXPECT_TRUE(AtHome());

    remote()->toyDatas.clear();
    RandomPopup()->SetActive(false);
    home()->popupRamdomToy->Init();
    EXPECT_TRUE(log.Contains("PopupRandomToy: the catalogue is empty, nothing to offer"));
    EXPECT_FALSE(RandomPopup()->activeSelf());
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ReturnHome, RandomToyPopupShowsTheDrawnToysIcon) {
    BootToHome();
    // A catalogue of one entry makes the draw certain, so the icon's name can be checked.
    remote()->toyDatas = {ToyData{"XUCXAC", 0, 0, 0, 0}};
    home()->popupRamdomToy->Init();
    EXPECT_EQ(home()->popupRamdomToy->nameToy, "XUCXAC");
    auto* icon = home()->popupRamdomToy->iconGame.get();
    ASSERT_NE(icon->sprite, nullptr);
    EXPECT_EQ(icon->sprite->name, "XUCXAC");
    // The icon starts at half size in the same call that opens the popup and has grown to full
    // size 0.45 s later.
    EXPECT_FLOAT_EQ(icon->transform()->localScale.x, 0.5f);
    StepSeconds(0.45);
    EXPECT_FLOAT_EQ(icon->transform()->localScale.x, 1);
    home()->popupRamdomToy->OnClickPlayGame();  // no fake loading screen
    EXPECT_TRUE(ToyRunning());
    EXPECT_EQ(home()->nameToySelect, "XUCXAC");
}

TEST_F(ReturnHome, SoundAndVibrationSwitchesAreStoredAndShown) {
    BootToHome();
    EXPECT_TRUE(controller()->volume);
    EXPECT_EQ(AudioListener::volume, 1);
    controller()->ToggleVolume();
    EXPECT_EQ(AudioListener::volume, 0);
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), 0);
    EXPECT_EQ(controller()->spriteVolume->sprite, controller()->volumOff);
    controller()->ToggleVolume();
    EXPECT_EQ(AudioListener::volume, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), 1);
    EXPECT_EQ(controller()->spriteVolume->sprite, controller()->volumOn);

    EXPECT_TRUE(controller()->iconVibOn->gameObject()->activeSelf());
    EXPECT_FALSE(controller()->iconVibOff->gameObject()->activeSelf());
    controller()->ToggleVibrazione();
    EXPECT_FALSE(controller()->iconVibOn->gameObject()->activeSelf());
    EXPECT_TRUE(controller()->iconVibOff->gameObject()->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("vibrazione", -1), 0);
}

// The settings popup's buttons as the scene binds them.
TEST_F(ReturnHome, SettingsPopupButtons) {
    BootToHome();
    // Finds a button by its path below the root and gives null if the path leads nowhere. Invoking
    // onClick directly runs the scene's bindings without any pointer input, so it does not matter
    // whether the button is visible.
    auto button = [](GameObject* root, const char* path) {
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<Button>() : nullptr;
    };
    GameObject* menu = controller()->menu.get();
    GameObject* popup = home()->PopUpSetting.get();
    ASSERT_NE(button(menu, "BtnSetting"), nullptr);
    button(menu, "BtnSetting")->onClick.Invoke();
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(CountEvent("open_settings", ""), 1);

    button(popup, "Panel/BtnVolume")->onClick.Invoke();
    EXPECT_FALSE(controller()->volume);
    button(popup, "Panel/BtnVibration")->onClick.Invoke();
    EXPECT_FALSE(controller()->vibrazione);
    button(popup, "Panel/BtnRate")->onClick.Invoke();
    button(popup, "Panel/BtnPrivacy")->onClick.Invoke();
    // Compares the whole list, so the rate link must come before the privacy link and no other
    // button may have opened anything.
    EXPECT_EQ(
        sdk::ApplicationSimulator::OpenedUrls(),
        (std::vector<std::string>{"market://details?id=com.example.toybox", "https://example.com/toybox/privacy"}));
    button(popup, "Panel/BtnClose")->onClick.Invoke();
    EXPECT_FALSE(popup->activeSelf());
    // The popup is already closed at this point; the click is invoked on the object itself and
    // still has to log the event and request the quit.
    button(popup, "Panel/BtnQuit")->onClick.Invoke();
    EXPECT_EQ(CountEvent("quit", ""), 1);
    EXPECT_TRUE(sdk::ApplicationSimulator::QuitRequested());
}

}  // namespace
