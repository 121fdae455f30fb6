/*
 * Plays the maze toy as a user would: each test boots the shell, opens the toy from its cell and
 * moves the ball with simulated tilts or shakes, or by placing it beside the goal. Results are
 * read from the ball's position, the played victory clips and the solve counter on the home
 * controller. Open has to run first, because the accessors go through a live MazeMap and
 * solvesBefore is taken there. GeneraPuzzle is also called directly to check the random draw of
 * maze halves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/InputAcceleration.h"
#include "game/toys/Mecung/MazeCollider.h"
#include "game/toys/Mecung/MazeMap.h"
#include "game/toys/Mecung/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;

namespace {

constexpr const char* kToy = "MECUNG";

class MecungTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "Mecung", &BuildMecung);
        input->Tilt({0, 0, -1});  // flat on the table
        log.Clear();
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        ASSERT_NE(map(), nullptr);
        StepFrames(2);
        // Taken anew at each opening, so tests compare against the count at that moment and not
        // against zero.
        solvesBefore = home()->countIntQuota;
    }
    // The accessors search the scene on each call and keep no pointer, so they still work after a
    // rebuild or after the toy was closed and opened again.
    MazeMap* map() const { return FindObjectOfType<MazeMap>(); }
    GameObject* ball() const { return map()->pallina.get(); }
    Rigidbody2D* body() const { return ball()->GetComponent<Rigidbody2D>(); }
    Vector3 Start() const { return map()->partenzaPallina->position(); }
    GameObject* goal() const { return FindObjectOfType<MazeCollider>()->gameObject(); }
    // Counts the active halves and skips null entries. The last active index goes to which, so
    // {off, on, off} returns 1 with which = 1; with none active, which keeps the caller's value.
    static int Shown(const std::vector<Ref<GameObject>>& halves, int& which) {
        int n = 0;
        for (size_t i = 0; i < halves.size(); ++i)
            if (halves[i] && halves[i]->activeSelf()) ++n, which = static_cast<int>(i);
        return n;
    }
    // Works as a check as well as a getter: tests call it just to assert that one half of each
    // list shows. An index stays -1 if its list shows none.
    std::pair<int, int> Layout() const {
        int a = -1, b = -1;
        EXPECT_EQ(Shown(map()->pezziSopra, a), 1);
        EXPECT_EQ(Shown(map()->pezziSotto, b), 1);
        return {a, b};
    }
    int Victories() const {
        int n = 0;
        for (auto& p : AudioMixer::Current()->played())
            if (p.clip == "Mecung_Victory") ++n;
        return n;
    }
    // The ball rolled (teleported) onto the goal with some speed.
    void RollIntoGoal() {
        // Starts 0.6 units left of the goal at 3 units per second, about 0.2 s away if nothing
        // slows the ball, which fits the one second the test waits.
        const Vector3 g = goal()->transform()->position();
        body()->SetPosition({g.x - 0.6f, g.y});
        body()->SetVelocity({3, 0});
    }
    bool InsideMaze() const {
        // Measured in the space of the ball's parent, so the limits hold wherever the maze stands
        // in the world.
        const Vector3 p = ball()->transform()->parent()->InverseTransformPoint(ball()->transform()->position());
        return std::fabs(p.x) < 2.5f && std::fabs(p.y) < 4;
    }

    int solvesBefore = 0;
};

TEST_F(MecungTest, OneUpperAndOneLowerHalfShowAndTheTiltRollsTheBall) {
    Open();
    Layout();
    EXPECT_EQ(map()->pezziSopra.size(), map()->pezziSotto.size());
    EXPECT_NEAR(Distance(ball()->transform()->position(), Start()), 0, 1e-3f);

    // Tilted to the right and towards the player: the ball runs right and down.
    input->Tilt({0.5f, -0.5f, -0.7f}, 30);
    const Vector3 p = ball()->transform()->position();
    EXPECT_GT(p.x, Start().x + 0.2f);
    EXPECT_LT(p.y, Start().y);
    input->Tilt({-0.5f, 0.5f, -0.7f}, 60);
    EXPECT_LT(ball()->transform()->position().x, p.x) << "and back to the left when tilted the other way";
    EXPECT_TRUE(InsideMaze());
}

TEST_F(MecungTest, ReachingTheGoalPlaysTheVictoryRestartsAtRestAndCountsOneSolve) {
    Open();
    RollIntoGoal();
    // Stops as soon as the victory clip is found, so the checks below demand that the count, the
    // new layout and the ball's return are already done by then.
    ASSERT_TRUE(StepUntil([&] { return Victories() > 0; }, 1)) << "the goal never fired";
    EXPECT_EQ(Victories(), 1);
    EXPECT_EQ(home()->countIntQuota, solvesBefore + 1);
    Layout();
    EXPECT_NEAR(Distance(ball()->transform()->position(), Start()), 0, 0.05f);
    StepFrames(1);
    EXPECT_LT(Magnitude(body()->velocity()), 0.05f) << "no speed kept from the finished maze";
    StepFrames(30);
    EXPECT_EQ(Victories(), 1);
    EXPECT_EQ(home()->countIntQuota, solvesBefore + 1) << "one solve, one count";
}

TEST_F(MecungTest, EachSolveDrawsAFreshLayoutAndAllNineTurnUp) {
    Open();
    // The layout drawn on opening counts as the first one seen; the loop ends early once nine
    // different pairs have turned up.
    std::set<std::pair<int, int>> seen{Layout()};
    for (int i = 0; i < 60 && seen.size() < 9; ++i) {
        map()->GeneraPuzzle();
        seen.insert(Layout());
    }
    EXPECT_EQ(seen.size(), 9u);
}

// More lower halves than upper ones: every one of both lists is hidden before the draw.
TEST_F(MecungTest, ARebuildHidesEveryHalfOfBothLists) {
    Open();
    // The additional lower half makes the lists unequal, and all halves are switched on before the
    // rebuild. Any half the rebuild forgets to hide would raise a count in Layout above one.
    auto* extra = GameObject::Create("ExtraLower", map()->transform());
    map()->pezziSotto.push_back(extra);
    for (auto& h : map()->pezziSopra) h->SetActive(true);
    for (auto& h : map()->pezziSotto) h->SetActive(true);
    map()->GeneraPuzzle();
    Layout();
}

TEST_F(MecungTest, TheGoalMeetsOnlyTheBall) {
    Open();
    auto* crate = GameObject::Create("Crate", map()->transform());
    const Vector3 g = goal()->transform()->position();
    crate->transform()->localPosition = {g.x, g.y + 0.6f, 0};
    auto* rb = crate->AddComponent<Rigidbody2D>();
    // Without gravity the crate moves down onto the goal by its set velocity alone.
    rb->SetGravityScale(0);
    crate->AddComponent<BoxCollider2D>()->SetSize({0.2f, 0.2f});
    rb->SetVelocity({0, -2});
    StepFrames(30);
    EXPECT_EQ(Victories(), 0);
    EXPECT_EQ(home()->countIntQuota, solvesBefore);
}

TEST_F(MecungTest, HardShakesNeverThrowTheBallOutOfTheMaze) {
    Open();
    for (int i = 0; i < 120; ++i) {
        // The signs run through all four diagonals: i = 0 gives (-4, -3), 1 gives (4, 3), 2 gives
        // (-4, 3) and 3 gives (4, -3).
        input->Shake({i % 2 ? 4.f : -4.f, i % 3 ? 3.f : -3.f, 0}, 1);
        ASSERT_TRUE(InsideMaze()) << "frame " << i;
    }
    input->Tilt({0, 0, -1}, 60);
    EXPECT_TRUE(InsideMaze());
}

TEST_F(MecungTest, LeavingAndReopeningLeavesNothingBehindAndTheBallStartsAgain) {
    Open();
    // Moves the ball off its start first, so finding it there after reopening shows that no old
    // position was kept.
    input->Tilt({0.5f, -0.5f, -0.7f}, 20);
    ASSERT_TRUE(PressBack());
    input->Tilt({0, 0, -1}, 1);
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(FindObjectsOfType<MazeMap>(true).size(), 0u);

    Open();
    EXPECT_NEAR(Distance(ball()->transform()->position(), Start()), 0, 1e-3f);
    Layout();
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: the red ball leaves its start corner when the phone tilts.
TEST_F(MecungTest, TheFrameShowsTheBallRollAwayFromTheStart) {
    Open();
    testsupport::FrameCheck frames;
    auto before = frames.Render("start");
    // Taken before the tilt, because the later comparison needs the place the ball has left. The
    // last check asks for the area again, so the red must also be found where the ball is now.
    const auto startArea = frames.AreaOf(ball());
    ASSERT_FALSE(startArea.empty());
    EXPECT_GT(testsupport::ShareNear(before, testsupport::Grow(startArea, -4), {230, 57, 53, 255}, 60), 0.5);
    input->Tilt({0.7f, 0, -0.7f}, 40);
    auto after = frames.Render("rolled");
    EXPECT_GT(testsupport::CompareRegion(before, after, startArea).changedShare, 0.5) << "the ball left its start";
    EXPECT_GT(testsupport::ShareNear(after, testsupport::Grow(frames.AreaOf(ball()), -4), {230, 57, 53, 255}, 60), 0.5);
}

}  // namespace
