#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/TileMatch/Scene.h"
#include "game/toys/TileMatch/TileMatch.h"
#include "game/toys/TileMatch/TileMatchController.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;
using testsupport::Pixels;

namespace {

constexpr const char* kToy = "TILEMATCH";

class TileMatchTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "TileMatch", &BuildTileMatch);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepFrames(1);
        ASSERT_NE(ctrl(), nullptr);
        AudioMixer::Current()->ClearRecord();
    }

    TileMatchController* ctrl() const { return FindObjectOfType<TileMatchController>(); }
    TileMatch* Tile(int i) const { return ctrl()->tileMatches[static_cast<size_t>(i)].get(); }
    bool FaceUp(int i) const { return std::fabs(Mathf::DeltaAngle(Tile(i)->transform()->eulerAngles().z, 0)) < 1; }
    bool FaceDown(int i) const { return std::fabs(Mathf::DeltaAngle(Tile(i)->transform()->eulerAngles().z, 180)) < 1; }
    std::string Count() const { return ctrl()->txtCountDown->text; }
    int Played(const std::string& clip) const { return AudioMixer::Current()->PlayCount(clip); }
    int Pulses() const { return Haptics::Current()->count(); }
    void TapTile(int i) {
        Camera* cam = ctrl()->gameObject()->GetComponentInChildren<Camera>();
        const Vector3 s = cam->WorldToScreenPoint(Tile(i)->transform()->position());
        input->Tap(Pixels(s.x, s.y));
    }
    // A pair: tiles 2k and 2k + 1; the second tap after the first has landed.
    void TapPair(int a, int b) {
        TapTile(a);
        StepSeconds(0.5);
        TapTile(b);
    }

};

// The first game is dealt at once: 18 tiles face down on the 3 x 6 grid in a shuffled
// order, two of each of the 9 pictures, the counter at 0.
TEST_F(TileMatchTest, TheFirstGameLiesFaceDownOnTheShuffledGrid) {
    Open();
    ASSERT_EQ(ctrl()->tileMatches.size(), 18u);
    EXPECT_EQ(TileMatchController::instance.get(), ctrl());
    EXPECT_EQ(Count(), "0");
    EXPECT_TRUE(ctrl()->tileMatchePos.empty());
    std::set<std::pair<int, int>> cells;
    int inOrder = 0;
    for (int i = 0; i < 18; ++i) {
        const Vector3 p = Tile(i)->transform()->position();
        cells.insert({static_cast<int>(std::lround(p.x * 10)), static_cast<int>(std::lround(p.z * 10))});
        EXPECT_NEAR(p.y, 0, 1e-4f);
        EXPECT_TRUE(FaceDown(i)) << i;
        EXPECT_FALSE(Tile(i)->isWaiting);
        EXPECT_EQ(Tile(i)->id, i / 2);
        auto* picture = Tile(i)->transform()->GetChild(TileMatch::kPictureChild)->gameObject();
        EXPECT_EQ(picture->GetComponent<SpriteRenderer>()->sprite, ctrl()->tileImg[static_cast<size_t>(i / 2)]);
        const Vector3 grid{-1.5f + 1.6f * static_cast<float>(i % 3), 0, 1.6f * static_cast<float>(i / 3)};
        inOrder += glm::distance(p, grid) < 1e-3f;
    }
    EXPECT_EQ(cells.size(), 18u);
    for (int x : {-15, 1, 17})
        for (int z : {0, 16, 32, 48, 64, 80}) EXPECT_TRUE(cells.count({x, z})) << x << "," << z;
    EXPECT_LT(inOrder, 18);
    EXPECT_EQ(ErrorCount(), 0);
}

// Equal pictures stay up with the pair sound and a pulse; a tap on a waiting tile does nothing.
TEST_F(TileMatchTest, APairStaysFaceUp) {
    Open();
    const int pulses = Pulses();
    TapTile(4);
    EXPECT_EQ(Count(), "1");
    EXPECT_EQ(Played("TileMatch_Select"), 1);
    TapTile(4);
    EXPECT_EQ(Count(), "1");
    StepSeconds(0.5);
    EXPECT_TRUE(FaceUp(4));
    EXPECT_EQ(ctrl()->idOne, 2);
    TapTile(5);
    EXPECT_TRUE(ctrl()->isFlipTwoObjects);
    StepSeconds(0.6);
    EXPECT_TRUE(Tile(4)->isSusses);
    EXPECT_TRUE(Tile(5)->isSusses);
    EXPECT_EQ(ctrl()->countFlipSusses, 1);
    EXPECT_EQ(Played("TileMatch_Din"), 1);
    EXPECT_EQ(Pulses(), pulses + 1);
    StepSeconds(2);
    EXPECT_TRUE(FaceUp(4));
    EXPECT_TRUE(FaceUp(5));
    EXPECT_EQ(Count(), "2");
}

// Different pictures turn back 0.5 s after the second lands; taps in the 1.4 s lock do
// nothing and are not counted; the third tap is accepted once it ends.
TEST_F(TileMatchTest, AMismatchTurnsBackAndTapsInTheLockAreIgnored) {
    Open();
    const int pulses = Pulses();
    TapPair(0, 2);
    EXPECT_EQ(Count(), "2");
    StepSeconds(0.3);
    TapTile(6);
    EXPECT_EQ(Count(), "2");
    EXPECT_FALSE(Tile(6)->isWaiting);
    StepSeconds(0.3);  // landed and compared
    EXPECT_EQ(Pulses(), pulses + 1);
    EXPECT_FALSE(Tile(0)->isSusses);
    EXPECT_EQ(ctrl()->idOne, -1);
    TapTile(8);
    EXPECT_EQ(Count(), "2");
    StepSeconds(0.8);  // about 1.5 s after the second tap
    EXPECT_FALSE(ctrl()->isFlipTwoObjects);
    for (int i : {0, 2}) {
        EXPECT_TRUE(FaceDown(i)) << i;
        EXPECT_FALSE(Tile(i)->isWaiting) << i;
        EXPECT_NEAR(Tile(i)->transform()->position().y, 0, 1e-3f) << i;
    }
    EXPECT_TRUE(FaceDown(6));
    TapTile(6);
    EXPECT_EQ(Count(), "3");
    EXPECT_TRUE(Tile(6)->isWaiting);
}

// A perfect game: 18 taps; the ninth pair plays the win, counts one quota game and deals a
// new game at once (all face down, hopping, the counter at 0), 0.4 s later on new places.
TEST_F(TileMatchTest, ThePerfectGameCountsEighteenAndTheNinthPairDealsANewGame) {
    Open();
    const int quota = home()->countIntQuota;
    for (int k = 0; k < 8; ++k) {
        TapPair(2 * k, 2 * k + 1);
        StepSeconds(1.5);
    }
    EXPECT_EQ(ctrl()->countFlipSusses, 8);
    std::vector<Vector3> before;
    for (int i = 0; i < 18; ++i) before.push_back(Tile(i)->transform()->position());
    TapPair(16, 17);
    EXPECT_EQ(Count(), "18");
    StepUntil([&] { return Played("TileMatch_Win") > 0; }, 1);
    EXPECT_EQ(Count(), "0");
    EXPECT_EQ(home()->countIntQuota, quota + 1);
    EXPECT_EQ(ctrl()->countFlipSusses, 0);
    for (int i = 0; i < 18; ++i) {
        EXPECT_FALSE(Tile(i)->isSusses) << i;
        EXPECT_TRUE(Tile(i)->isWaiting) << i;
    }
    StepSeconds(0.5);
    int moved = 0;
    for (int i = 0; i < 18; ++i) {
        EXPECT_TRUE(FaceDown(i)) << i;
        EXPECT_FALSE(Tile(i)->isWaiting) << i;
        EXPECT_NEAR(glm::distance(Tile(i)->transform()->position(), ctrl()->posNew[static_cast<size_t>(i)]), 0, 1e-3f);
        moved += glm::distance(before[static_cast<size_t>(i)], ctrl()->posNew[static_cast<size_t>(i)]) > 1e-3f;
    }
    EXPECT_GT(moved, 0);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(TileMatchTest, NoTapUnderThePauseFlag) {
    Open();
    home()->isGamePause = true;
    TapTile(3);
    EXPECT_EQ(Count(), "0");
    EXPECT_FALSE(Tile(3)->isWaiting);
}

TEST_F(TileMatchTest, LeavingMidTurnLeavesNothingBehind) {
    Open();
    TapPair(0, 2);
    StepFrames(10);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_FALSE(TileMatchController::instance);
    EXPECT_EQ(FindObjectsOfType<TileMatch>(true).size(), 0u);
    EXPECT_EQ(ErrorCount(), 0);

    Open();
    EXPECT_EQ(Count(), "0");
    EXPECT_EQ(TileMatchController::instance.get(), ctrl());
    for (int i = 0; i < 18; ++i) EXPECT_TRUE(FaceDown(i)) << i;
    EXPECT_FALSE(ctrl()->isFlipTwoObjects);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: a tapped tile turns over to show its picture in place of its blue back.
TEST_F(TileMatchTest, TheFrameShowsATurnedTilesPicture) {
    Open();
    testsupport::FrameCheck frames;
    const auto area = frames.AreaOf(Tile(7)->gameObject());
    ASSERT_FALSE(area.empty());
    auto down = frames.Render("down");
    TapTile(7);
    StepSeconds(0.6);
    auto up = frames.Render("up");
    EXPECT_GT(testsupport::CompareRegion(down, up, testsupport::Grow(area, -6)).changedShare, 0.5);
}

}  // namespace
