#include <gtest/gtest.h>

#include "engine/Log.h"
#include "game/scenes/HeadlessRoad.h"
#include "game/shell/Controller.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;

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
    EXPECT_EQ(home()->nameToySelect, "MENU");
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
