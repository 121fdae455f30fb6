/*
 * Takes the whole shell from launch to a toy and back home under different conditions. Some tests
 * hand the trip to the headless road, which taps by itself and reports how far it came. The
 * counter test takes each step through the fixture to look at the state in between. Simulator
 * settings for consent, ads and network are made before boot, because launch already depends on
 * them.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/sdk/ApplicationSimulator.h"
#include "engine/sdk/ConsentSimulator.h"
#include "engine/sdk/MaxSimulator.h"
#include "game/scenes/HeadlessRoad.h"
#include "game/shell/Controller.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;
using engine::sdk::ApplicationSimulator;
using engine::sdk::ConsentSimulator;
using engine::sdk::MaxSimulator;
using engine::sdk::NetworkReachability;

namespace {

class MainRoad : public testsupport::MainSceneTest {};

// The headless app's road, with real taps on the cells and buttons.
TEST_F(MainRoad, HeadlessRoadTapsACellPlaysAndComesHome) {
    Boot();
    RoadResult road = RunHeadlessRoad(*engine);
    EXPECT_TRUE(road.homeOpened);
    EXPECT_EQ(road.toy, "BIA");  // first cell of the grid: catalogue order among equal tags
    EXPECT_TRUE(road.toyOpened);
    EXPECT_TRUE(road.backHome);
    EXPECT_EQ(CountEvent("level_start_id", "BIA"), 1);
    EXPECT_TRUE(log.Contains("Road: closing PopUpFortuneCookies"));
    // The selected name returns to MENU on the way home, so it does not keep the id of the toy
    // just left.
    EXPECT_EQ(home()->nameToySelect, "MENU");
    EXPECT_EQ(ErrorCount(), 0);
}

// Launch, a toy from a cell, play, back home, three times: the third start and the second
// return go through an interstitial.
TEST_F(MainRoad, ToysFromCellsWithInterstitialsByTheCounters) {
    BootToHome();
    auto& config = remote()->configAds;
    // Set after boot on the live config. With the time check at 0, only the counters decide when
    // an ad appears.
    config.StartToyCount = 3;
    config.HomeCount = 2;
    config.TimeCheckforNextAd = 0;
    StepSeconds(1);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Rounds 1, 2 and 3 open toys 1, 0 and 1 of the list, so each start follows a different
        // toy.
        const std::string id = testsupport::kTestToys[round % 2];
        ASSERT_TRUE(OpenToyFromCell(id));
        EXPECT_EQ(home()->nameToySelect, id);
        StepSeconds(0.5);
        // Half a second is about 30 frames, so more than 25 proves the toy is really being
        // updated, with a little room for its start.
        EXPECT_GT(controller()->scenaAttiva->GetComponent<testsupport::FrameCounterToy>()->frames, 25);
        ASSERT_TRUE(PressBack());
        StepSeconds(1);
    }
    // One ad comes from the third start and one from the second return. The third start resets its
    // counter to 0; the returns count 1, then 0 after the ad, then 1 again.
    EXPECT_EQ(JournalCount("Max.ShowInterstitial("), 2);
    EXPECT_EQ(controller()->countStartToy, 0);
    EXPECT_EQ(controller()->countHome, 1);
    EXPECT_EQ(CountEvent("level_start_id"), 3);
    EXPECT_EQ(ErrorCount(), 0);
}

// The road holds with the consent form required and answered, and with no ad fill at all.
struct Conditions {
    const char* name;
    bool consentForm;
    bool noFill;
};

std::ostream& operator<<(std::ostream& os, const Conditions& c) {
    return os << c.name;
}

// Ad counters are left at their configured values here; only the completion of the trip matters.
class MainRoadUnder : public testsupport::MainSceneTest, public ::testing::WithParamInterface<Conditions> {};

TEST_P(MainRoadUnder, LaunchToyAndHome) {
    const Conditions& c = GetParam();
    if (c.consentForm) {
        // The form delays the launch until it is answered, so the road must wait for home instead
        // of expecting it at once.
        ConsentSimulator::Settings().formRequired = true;
        ConsentSimulator::Settings().formAnswerAfter = 3;
    }
    if (c.noFill)
        for (auto* plan :
             {&MaxSimulator::Settings().interstitial, &MaxSimulator::Settings().rewarded,
              &MaxSimulator::Settings().appOpen, &MaxSimulator::Settings().banner, &MaxSimulator::Settings().mrec})
            plan->base.fill = false;
    Boot();
    RoadResult road = RunHeadlessRoad(*engine);
    EXPECT_TRUE(road.homeOpened);
    EXPECT_TRUE(road.toyOpened);
    EXPECT_TRUE(road.backHome);
    // The launch has to reach its opening step exactly once, whether or not a consent answer came
    // in between.
    EXPECT_EQ(log.Count("Open Game Call"), 1);
    if (c.noFill) {
        EXPECT_EQ(JournalCount("Max.ShowInterstitial("), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MainRoadUnder,
                         ::testing::Values(Conditions{"ConsentRequiredAndAnswered", true, false},
                                           Conditions{"NoFill", false, true}),
                         [](const ::testing::TestParamInfo<Conditions>& info) { return std::string(info.param.name); });

TEST_F(MainRoad, OfflineThenBackOnline) {
    // Must be set before boot, so that the launch itself finds no network.
    ApplicationSimulator::Settings().reachability = NetworkReachability::NotReachable;
    Boot();
    StepSeconds(5);
    ASSERT_TRUE(home()->PopupNoConnection->activeSelf());
    // The network returns before the button is pressed, because the click is what makes the shell
    // try again.
    ApplicationSimulator::Settings().reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    home()->BtnReConnect->onClick.Invoke();
    RoadResult road = RunHeadlessRoad(*engine);
    EXPECT_TRUE(road.homeOpened);
    EXPECT_TRUE(road.toyOpened);
    EXPECT_TRUE(road.backHome);
    // Checked after the full trip, so the popup must neither remain nor come back once the
    // connection holds.
    EXPECT_FALSE(home()->PopupNoConnection->activeSelf());
}

}  // namespace
