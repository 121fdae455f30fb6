/*
 * Plays rounds of starting a toy and returning home, and checks when an interstitial is asked for,
 * when one is shown and how the two counters move. Each case sets the ad conditions before boot
 * and the limits after it, then lists the expected outcome of each round. Starts and returns are
 * counted separately, and a counter goes back to zero when its ad closes, including a close by
 * display failure. Without an ad the counters keep growing and the toy opens at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdk/MaxSimulator.h"
#include "game/shell/Controller.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/DataController.h"
#include "game/toolkit/ToolHelper.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;
using engine::sdk::MaxSimulator;

namespace {

// CoolDown is arranged through the config and the saved time stamp, NoFill and DisplayFails
// through the simulator's settings. Ready leaves the simulator as it is.
enum class Ad { Ready, NoFill, CoolDown, DisplayFails };

// The five vectors run in parallel, one entry per round. The test loops over the size of
// opensAtOnce and indexes the others unchecked, so they must all be equally long.
struct PacingCase {
    const char* name;
    int startToyCount;
    int homeCount;
    Ad ad;
    // Per round (a toy start, then a return home through the back button):
    std::vector<bool> opensAtOnce;      // the toy object exists in the frame of the start
    std::vector<int> startCounter;      // countStartToy once the toy runs
    std::vector<bool> asksAtStart;      // "Show Interstitial": the cool-down let the facade ask
    std::vector<int> homeCounter;       // countHome once home
    std::vector<bool> adShownOnReturn;  // the mediation SDK was asked to show one on the way home
};

std::ostream& operator<<(std::ostream& os, const PacingCase& c) {
    return os << c.name;
}

class InterstitialPacing : public testsupport::MainSceneTest, public ::testing::WithParamInterface<PacingCase> {
  protected:
    // A running total since the journal began. Callers take it before an action and compare
    // afterwards.
    int Shows() { return JournalCount("Max.ShowInterstitial("); }
};

TEST_P(InterstitialPacing, StartAndReturnCounters) {
    const PacingCase& c = GetParam();
    // Set before boot so that the first interstitial load already meets these conditions.
    if (c.ad == Ad::NoFill) MaxSimulator::Settings().interstitial.base.fill = false;
    if (c.ad == Ad::DisplayFails) MaxSimulator::Settings().interstitial.base.displayFails = true;
    BootToHome();
    auto& config = remote()->configAds;
    config.StartToyCount = c.startToyCount;
    config.HomeCount = c.homeCount;
    config.TimeCheckforNextAd = c.ad == Ad::CoolDown ? 60 : 0;
    // A stamp 30 seconds old against a 60 second cool-down leaves about 30 seconds in which no ad
    // may be asked for.
    const double coolDownStamp = ToolHelper::ConvertToUnixTimeNow() - 30;
    if (c.ad == Ad::CoolDown) data()->gameData.AdsFullTimeStamp = coolDownStamp;
    StepSeconds(2);  // the interstitial has loaded (or failed to)

    for (size_t round = 0; round < c.opensAtOnce.size(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        const int asked = log.Count("Show Interstitial");
        controller()->CreaScena(testsupport::kTestToys[round % 2]);
        // Read before any frame is stepped: true means the toy was created inside the call, false
        // that it waits for an ad to close.
        EXPECT_EQ(ToyRunning(), c.opensAtOnce[round]);
        ASSERT_TRUE(StepUntil([this] { return ToyRunning(); }, 10));
        EXPECT_EQ(controller()->countStartToy, c.startCounter[round]);
        // Compares the log with its count before the start, so a request from an earlier round is
        // not counted again.
        EXPECT_EQ(log.Count("Show Interstitial") > asked, c.asksAtStart[round]);

        const int shows = Shows();
        ASSERT_TRUE(PressBack(15));
        EXPECT_EQ(controller()->countHome, c.homeCounter[round]);
        EXPECT_EQ(Shows() > shows, c.adShownOnReturn[round]);
        StepSeconds(1);  // the next interstitial loads
    }
    if (c.ad == Ad::CoolDown) {
        // The stamp must be exactly the one written above, since no ad has closed to renew it.
        EXPECT_EQ(data()->gameData.AdsFullTimeStamp, coolDownStamp);
    }
    if (c.ad == Ad::DisplayFails) {
        EXPECT_GT(data()->gameData.AdsFullTimeStamp, 0);  // a failure counts as a close
    }
}

// In the first case the limits are 3 and 2. Starts one and two only count; the third reaches 3,
// asks, resets the counter to 0 and opens the toy after the ad. Returns show an ad on rounds two
// and four. With no fill the counter is not reset, so starts three and four both ask while the
// toys still open at once.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialPacing,
    ::testing::Values(
        PacingCase{"EveryThirdStartAndSecondReturn",
                   3,
                   2,
                   Ad::Ready,
                   {true, true, false, true},
                   {1, 2, 0, 1},
                   {false, false, true, false},
                   {1, 0, 1, 0},
                   {false, true, false, true}},
        PacingCase{
            "CountOneAsksEveryTime", 1, 1, Ad::Ready, {false, false}, {0, 0}, {true, true}, {0, 0}, {true, true}},
        PacingCase{
            "CountZeroAsksEveryTime", 0, 0, Ad::Ready, {false, false}, {0, 0}, {true, true}, {0, 0}, {true, true}},
        PacingCase{"NoFillOpensAtOnceAndCountersGrow",
                   3,
                   2,
                   Ad::NoFill,
                   {true, true, true, true},
                   {1, 2, 3, 4},
                   {false, false, true, true},
                   {1, 2, 3, 4},
                   {false, false, false, false}},
        PacingCase{"CoolDownNeverAsks",
                   3,
                   2,
                   Ad::CoolDown,
                   {true, true, true, true},
                   {1, 2, 3, 4},
                   {false, false, false, false},
                   {1, 2, 3, 4},
                   {false, false, false, false}},
        PacingCase{"DisplayFailureCountsAsClosed",
                   3,
                   2,
                   Ad::DisplayFails,
                   {true, true, false, true},
                   {1, 2, 0, 1},
                   {false, false, true, false},
                   {1, 0, 1, 0},
                   {false, true, false, true}}),
    [](const ::testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

}  // namespace
