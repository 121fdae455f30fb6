#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/Controller.h"
#include "game/shell/HovantaController.h"
#include "engine/ui/Button.h"
#include "game/toolkit/Touchable.h"
#include "game/toys/BIA/BallBIA.h"
#include "game/toys/BIA/Billiard.h"
#include "game/toys/BIA/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/EngineFixture.h"
#include "support/InputHelpers.h"
#include "support/FrameCheck.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;
using testsupport::World;

namespace {

constexpr const char* kClick = "BallHit";

// ---- The table, opened through the shell ----

class BIATest : public testsupport::MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        ToyRegistry::Register("BIA", "BIA", &BuildBIA);  // the real toy, not the fixture's stand-in
        BootToHome();
        input = std::make_unique<testsupport::InputHelpers>(*engine);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell("BIA")) << "the toy never opened";
        toy = controller()->scenaAttiva.get();
        ASSERT_NE(toy, nullptr);
        table = toy->GetComponentInChildren<Billiard>();
        ASSERT_NE(table, nullptr);
        gauge = CanvasProcessRelax::Instance();
        ASSERT_NE(gauge, nullptr);
        // The home screen's fortune cookie may be up over the toy: the player closes it.
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        errorsAtOpen = ErrorCount();
    }
    int ToyErrors() const { return ErrorCount() - errorsAtOpen; }

    Vector3 Cue() const { return table->ball->position(); }
    // The cloth's point under a spot on the table.
    static Vector3 Cloth(const Vector3& p) { return {p.x, p.y, 0}; }
    // A finger lands just behind the cue ball, pulls back by `pull` and lets go.
    void Shoot(const Vector3& pullBack) {
        const Vector3 from = Cloth(Cue());
        input->Press(World(from));
        for (int i = 1; i <= 4; ++i) input->MoveTo(World(from + pullBack * (static_cast<float>(i) / 4)));
        input->Release();
    }
    // A touch record as the table's Touchable would give it.
    static Tocco At(const Vector3& world, bool onTable = true) {
        Tocco t;
        t.isOnGameObject = onTable;
        t.posizioneWorld = world;
        return t;
    }
    std::vector<BallBIA*> RackBalls() {
        std::vector<BallBIA*> out;
        for (auto* b : scene().FindObjectsOfType<BallBIA>())
            if (!b->isCue()) out.push_back(b);
        return out;
    }
    Vector3 HolePosition(int i = 0) const {
        return toy->transform()->Find("Pockets/Hole" + std::to_string(i))->position();
    }
    int Clicks() const { return log.Count("PlayAudio"); }
    int Plays() const { return AudioMixer::Current()->PlayCount(kClick); }
    int Pulses() const { return Haptics::Current()->count(); }
    int Ticks() {
        int n = 0;
        for (const auto& call : gauge->relaxCalls)
            if (call.countRate == 1) {
                EXPECT_TRUE(call.isReduced);
                EXPECT_FLOAT_EQ(call.timeSpeed, 0.2f);
                ++n;
            }
        return n;
    }
    bool HintShown() const { return table->trigger->activeSelf(); }
    std::string Shown() const { return table->showPoint->text; }
    // Steps until a physics step has run.
    void OnePhysicsStep() {
        const double t = Time::fixedTime;
        for (int i = 0; i < 3 && Time::fixedTime == t; ++i) StepFrames(1);
    }

    std::unique_ptr<testsupport::InputHelpers> input;
    GameObject* toy = nullptr;
    Billiard* table = nullptr;
    CanvasProcessRelax* gauge = nullptr;
    int errorsAtOpen = 0;
};

TEST_F(BIATest, OpensWithARackTheCueBallOnItsSpotAndNoAim) {
    Open();
    StepFrames(2);
    EXPECT_EQ(home()->nameToySelect, "BIA");
    EXPECT_EQ(table->countBall, 0);
    EXPECT_EQ(table->racks(), 1);
    EXPECT_EQ(RackBalls().size(), 15u);
    EXPECT_EQ(Shown(), "0");
    EXPECT_TRUE(HintShown());
    EXPECT_FALSE(table->arrow->gameObject()->activeSelf());
    EXPECT_FALSE(table->trajectory->gameObject()->activeSelf());
    EXPECT_EQ(Cue(), table->ballCulbe->position());
    EXPECT_FALSE(table->ballPrefab->activeSelf());  // the template stays hidden
    EXPECT_EQ(table->ball->collisionDetectionMode, CollisionDetectionMode::ContinuousDynamic);
    for (BallBIA* b : RackBalls())
        EXPECT_EQ(b->gameObject()->GetComponent<Rigidbody>()->collisionDetectionMode, CollisionDetectionMode::ContinuousDynamic);
    EXPECT_EQ(ToyErrors(), 0);
}

// The main action: a pull back from the cue ball aims (arrow and marker up), the release
// shoots it up the table at force x pull, and it breaks the rack with clicks, relax ticks.
TEST_F(BIATest, APullBackAndReleaseShootsTheCueBallIntoTheRackWithClicks) {
    Open();
    StepSeconds(0.6);  // the rack has settled: contacts click from now on
    const Vector3 spot = Cue();
    const int clicks = Clicks(), plays = Plays(), ticks = Ticks();

    const Vector3 from = Cloth(spot);
    input->Press(World(from));
    EXPECT_TRUE(table->isOnGameObject);
    EXPECT_TRUE(table->arrow->gameObject()->activeSelf());
    for (int i = 1; i <= 4; ++i) input->MoveTo(World(from + Vector3(0, -0.5f * static_cast<float>(i), 0)));
    EXPECT_TRUE(table->trajectory->gameObject()->activeSelf());
    EXPECT_NEAR(table->dir.x, 0, 0.02f);
    EXPECT_NEAR(table->dir.y, 2, 0.02f);
    EXPECT_EQ(table->dir.z, 0);  // flat on the table: no hop
    EXPECT_NEAR(table->force, 6.2f, 0.02f);
    EXPECT_NEAR(table->arrow->localScale.z, Billiard::ArrowLength(table->force), 1e-4f);
    EXPECT_NEAR(Dot(table->trajectory->forward(), kUp), 1, 1e-3f);  // the shot goes up the table
    EXPECT_NEAR(Dot(table->arrow->forward(), kDown), 1, 1e-3f);     // the arrow points at the finger

    input->Release();
    EXPECT_FALSE(table->isOnGameObject);
    EXPECT_FALSE(table->arrow->gameObject()->activeSelf());
    EXPECT_FALSE(table->trajectory->gameObject()->activeSelf());
    EXPECT_FALSE(HintShown());
    EXPECT_GT(table->ball->velocity().y, 10);

    // The rack breaks: balls move, every contact clicks and ticks the gauge.
    std::vector<Vector3> before;
    for (BallBIA* b : RackBalls()) before.push_back(b->transform()->position());
    StepSeconds(1.5);
    EXPECT_GT(Cue().y, spot.y + 1);
    int moved = 0;
    const auto after = RackBalls();
    for (size_t i = 0; i < after.size() && i < before.size(); ++i)
        moved += Distance(after[i]->transform()->position(), before[i]) > 0.05f;
    EXPECT_GT(moved + (15 - static_cast<int>(after.size())), 0);
    EXPECT_GE(Clicks() - clicks, 2);  // ball to ball: both report
    EXPECT_EQ(Plays() - plays, Clicks() - clicks);
    EXPECT_EQ(Ticks() - ticks, Clicks() - clicks);
    EXPECT_EQ(ToyErrors(), 0);
}

struct PullCase {
    const char* name;
    float pull;
    float force;
    float arrow;
};

class BIAPull : public BIATest, public ::testing::WithParamInterface<PullCase> {};

TEST_P(BIAPull, ForceAndArrowFollowThePullClampedAtTen) {
    const PullCase& c = GetParam();
    Open();
    StepFrames(2);
    const Vector3 finger = Cloth(Cue()) + Vector3(c.pull, 0, 0);
    table->OnPress(At(finger));
    table->OnKeep(At(finger));
    EXPECT_NEAR(table->force, c.force, 1e-3f);
    EXPECT_NEAR(table->arrow->localScale.z, c.arrow, 1e-3f);
    EXPECT_EQ(table->arrow->localScale.x, 1);
    table->Lancia(At(finger));
    EXPECT_NEAR(Magnitude(table->ball->velocity()), c.force * c.pull, 1e-2f);  // not normalised
}

INSTANTIATE_TEST_SUITE_P(Cases, BIAPull,
                         ::testing::Values(PullCase{"None", 0, 5, 1}, PullCase{"Half", 2.5f, 6.5f, 4},
                                           PullCase{"Full", 8.34f, 10, 11}, PullCase{"Beyond", 12, 10, 11}),
                         [](const auto& info) { return std::string(info.param.name); });

// A release off the table doesn't shoot: the aim stays up and the next hold aims again
// even though its press was off the table.
TEST_F(BIATest, AReleaseOffTheTableKeepsTheAim) {
    Open();
    StepFrames(2);
    const Vector3 cue = Cloth(Cue());
    table->OnPress(At(cue + Vector3(0, -1, 0)));
    table->OnKeep(At(cue + Vector3(0, -1, 0)));
    table->Lancia(At(cue + Vector3(0, -1, 0), false));
    EXPECT_TRUE(table->isOnGameObject);
    EXPECT_TRUE(table->arrow->gameObject()->activeSelf());
    EXPECT_TRUE(table->trajectory->gameObject()->activeSelf());
    EXPECT_EQ(table->ball->velocity(), kZero3);
    EXPECT_TRUE(HintShown());

    table->OnPress(At(cue, false));  // a press off the table changes nothing
    table->OnKeep(At(cue + Vector3(-2, 0, 0), false));
    EXPECT_NEAR(table->dir.x, 2, 1e-3f);
    table->Lancia(At(cue + Vector3(-2, 0, 0)));
    EXPECT_FALSE(table->isOnGameObject);
    EXPECT_GT(table->ball->velocity().x, 10);
}

TEST_F(BIATest, AFastShotIsCappedAtFiftyInTheNextPhysicsStep) {
    Open();
    StepFrames(2);
    table->ball->SetVelocity({0, 60, 0});
    OnePhysicsStep();
    const float speed = Magnitude(table->ball->velocity());
    EXPECT_LE(speed, 50.01f);
    EXPECT_GT(speed, 45);
}

// A shot hides the hint; after 7.5 s the cue ball is stopped and the hint is back.
TEST_F(BIATest, ARollingShotIsStoppedAfterSevenAndAHalfSeconds) {
    Open();
    StepSeconds(0.6);
    table->ball->SetPosition({0, -3.5f, Cue().z});  // a long straight run, clear of the rack
    const Vector3 finger = Cloth(Cue()) + Vector3(0.3f, 0, 0);
    table->OnPress(At(finger));
    table->OnKeep(At(finger));
    table->Lancia(At(finger));
    EXPECT_FALSE(HintShown());
    StepSeconds(7.3);
    if (Dot(table->ball->velocity(), table->ball->velocity()) >= Billiard::kStill) {
        EXPECT_FALSE(HintShown());
    }
    StepSeconds(0.3);
    EXPECT_TRUE(HintShown());
    EXPECT_EQ(table->ball->velocity(), kZero3);
}

// Every pocketed ball counts with a pulse; the 15th brings a new rack in the next step,
// the counter shown goes back to 0 and the cue ball returns to its spot at rest.
TEST_F(BIATest, TheFifteenthPocketedBallBringsANewRack) {
    Open();
    StepSeconds(0.6);
    auto balls = RackBalls();
    ASSERT_EQ(balls.size(), 15u);
    const int pulses = Pulses();
    balls[0]->gameObject()->GetComponent<Rigidbody>()->SetPosition(HolePosition(0));
    StepSeconds(0.1);
    EXPECT_EQ(table->countBall, 1);
    EXPECT_EQ(Shown(), "1");
    EXPECT_EQ(Pulses(), pulses + 1);
    EXPECT_EQ(RackBalls().size(), 14u);

    table->ball->SetPosition({1, 0, Cue().z});
    table->ball->SetVelocity({0.1f, 0, 0});
    table->countBall = 14;
    balls = RackBalls();
    balls[0]->gameObject()->GetComponent<Rigidbody>()->SetPosition(HolePosition(3));
    StepSeconds(0.1);
    EXPECT_EQ(table->countBall, 0);
    EXPECT_EQ(Shown(), "0");
    EXPECT_EQ(table->racks(), 2);
    EXPECT_EQ(RackBalls().size(), 13u + 15u);  // beside what is left of the old one
    EXPECT_NEAR(Distance(Cue(), table->ballCulbe->position()), 0, 0.05f);
}

// The cue ball in a pocket comes back to its spot at rest with a pulse and doesn't count.
TEST_F(BIATest, ThePocketedCueBallComesBackAndDoesNotCount) {
    Open();
    StepSeconds(0.6);
    const int pulses = Pulses();
    table->ball->SetPosition(HolePosition(2));
    StepSeconds(0.1);
    EXPECT_NEAR(Distance(Cue(), table->ballCulbe->position()), 0, 0.05f);
    EXPECT_LT(Magnitude(table->ball->velocity()), 0.05f);
    EXPECT_EQ(Pulses(), pulses + 1);
    EXPECT_EQ(table->countBall, 0);
    EXPECT_EQ(RackBalls().size(), 15u);
}

// A ball that leaves the table without a pocket still counts, so the racks keep coming;
// a cue ball that leaves comes back.
TEST_F(BIATest, ABallThatLeavesTheTableCountsSoTheNextRackStillComes) {
    Open();
    StepSeconds(0.6);
    table->countBall = 14;
    auto balls = RackBalls();
    balls[5]->gameObject()->GetComponent<Rigidbody>()->SetPosition({40, 0, -0.25f});
    table->ball->SetPosition({-40, 0, -0.25f});
    StepSeconds(0.1);
    EXPECT_EQ(table->racks(), 2);
    EXPECT_EQ(table->countBall, 0);
    EXPECT_NEAR(Distance(Cue(), table->ballCulbe->position()), 0, 0.05f);
}

// Balls at rest don't click; a new rack is silent for its first 0.5 s, then its
// contacts click (twice for a ball-to-ball contact).
TEST_F(BIATest, ARestingTableIsQuietAndANewRackIsSilentForHalfASecond) {
    Open();
    int clicks = Clicks();
    StepSeconds(1);
    EXPECT_EQ(Clicks(), clicks);

    for (BallBIA* b : RackBalls()) Destroy(b->gameObject());  // the first rack is gone
    table->countBall = 15;
    OnePhysicsStep();
    ASSERT_EQ(table->racks(), 2);
    StepFrames(1);
    std::vector<BallBIA*> fresh;
    for (BallBIA* b : RackBalls())
        if (b->isPauseMusic) fresh.push_back(b);
    ASSERT_EQ(fresh.size(), 15u);
    clicks = Clicks();
    fresh.back()->gameObject()->GetComponent<Rigidbody>()->SetVelocity({-3, 0, 0});  // into its neighbour
    StepSeconds(0.3);
    EXPECT_EQ(Clicks(), clicks);
    StepSeconds(0.3);
    for (BallBIA* b : fresh) EXPECT_FALSE(b->isPauseMusic);
    clicks = Clicks();
    fresh[0]->gameObject()->GetComponent<Rigidbody>()->SetVelocity({0, 3, 0});  // the apex into the row behind
    StepSeconds(0.5);
    EXPECT_GE(Clicks() - clicks, 2);
}

// Leaving mid-shot leaves nothing behind; the next visit starts with a fresh rack.
TEST_F(BIATest, LeavingMidShotLeavesNothingBehind) {
    const float cameraSize = Camera::main()->orthographicSize;
    Open();
    StepSeconds(0.6);
    Shoot({0, -2, 0});
    StepSeconds(0.3);
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_TRUE(scene().FindObjectsOfType<Billiard>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<BallBIA>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<CanvasProcessRelax>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<Touchable>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<Rigidbody>(true).empty());
    const int objectsAtHome = scene().ObjectCount();
    const int timersAtHome = scene().TimerCount();
    const int coroutinesAtHome = scene().CoroutineCount();
    const int tweensAtHome = Tween::TotalActiveTweens();
    EXPECT_EQ(Physics::gravity, Vector3(0, -9.81f, 0));
    EXPECT_EQ(Camera::main()->orthographicSize, cameraSize) << "the home screen's view is back";
    const int clicks = Clicks();
    StepSeconds(8);  // the shot's time-out is gone with it
    EXPECT_EQ(Clicks(), clicks);

    Open();
    StepFrames(2);
    EXPECT_EQ(scene().FindObjectsOfType<Billiard>().size(), 1u);
    EXPECT_EQ(RackBalls().size(), 15u);
    EXPECT_EQ(table->countBall, 0);
    EXPECT_EQ(Shown(), "0");
    EXPECT_EQ(Cue(), table->ballCulbe->position());
    StepSeconds(0.6);
    Shoot({0, -2, 0});
    EXPECT_GT(table->ball->velocity().y, 10);
    EXPECT_EQ(ToyErrors(), 0);

    // A second visit leaves the home screen as the first did: nothing piles up.
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_LE(scene().TimerCount(), timersAtHome);  // the home screen's own come and go
    EXPECT_EQ(scene().CoroutineCount(), coroutinesAtHome);
    EXPECT_EQ(Tween::TotalActiveTweens(), tweensAtHome);
}


// ---- On the screen ----

// A finger that drags from the cue ball may end anywhere on the screen: past the cloth it
// still shoots, and the far corner of the screen is a pull long enough for the full force.
struct ReleaseCase {
    const char* name;
    float x, y;  // where the finger lets go, as a share of the screen (0..1, origin bottom left)
    bool full;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) {
    *os << c.name;
}

class BIARelease : public BIATest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(BIARelease, AReleaseAnywhereOnTheScreenShoots) {
    const ReleaseCase& c = GetParam();
    Open();
    StepSeconds(0.6);
    const Vector3 from = Cloth(Cue());
    const Vector2 end{c.x * static_cast<float>(Screen::width - 1), c.y * static_cast<float>(Screen::height - 1)};
    input->Press(World(from));
    const Vector3 start = Camera::main()->WorldToScreenPoint(from);
    for (int i = 1; i <= 4; ++i) {
        const float t = static_cast<float>(i) / 4;
        input->MoveTo(testsupport::Pixels(start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t));
    }
    if (c.full) {
        EXPECT_FLOAT_EQ(table->force, 10);
    }
    input->Release();
    EXPECT_FALSE(table->isOnGameObject);
    EXPECT_FALSE(table->arrow->gameObject()->activeSelf());
    EXPECT_GT(Magnitude(table->ball->velocity()), 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, BIARelease,
                         ::testing::Values(ReleaseCase{"BelowTheCloth", 0.5f, 0, false},
                                           ReleaseCase{"PastTheRightCushion", 1, 0.3f, false},
                                           ReleaseCase{"TopLeftCorner", 0, 1, true},
                                           ReleaseCase{"TopRightCorner", 1, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The main action on the frame: the cue ball leaves its spot and shows where it rolled.
TEST_F(BIATest, TheFrameShowsTheShotBallMove) {
    Open();
    StepSeconds(0.6);
    testsupport::FrameCheck frames;
    auto* cue = table->ball->gameObject()->GetComponent<MeshRenderer>();  // the ball, not its trail
    const testsupport::FrameRect spot = frames.AreaOf(cue);
    FrameBuffer before = frames.Render("aim");
    Shoot({0.8f, -1.5f, 0});
    StepSeconds(0.25);
    FrameBuffer after = frames.Render("rolling");
    const testsupport::FrameRect now = frames.AreaOf(cue);
    ASSERT_FALSE(testsupport::Overlap(spot, now)) << "the ball has not left its spot";
    // The white ball is gone from the spot and shows where it is now.
    const Color32 white{255, 255, 255, 255};
    EXPECT_GT(testsupport::ShareNear(before, testsupport::Grow(spot, -3), white, 40), 0.5);
    EXPECT_LT(testsupport::ShareNear(after, testsupport::Grow(spot, -3), white, 40), 0.1);
    EXPECT_GT(testsupport::ShareNear(after, testsupport::Grow(now, -3), white, 40), 0.5);
}

// The shell's back button and the score stay clear of the pockets.
TEST_F(BIATest, NoPocketLiesUnderTheBackButton) {
    Open();
    testsupport::FrameCheck frames;
    frames.Render("table");
    auto* back = controller()->opzioni->GetComponentInChildren<Button>();
    const testsupport::FrameRect button = frames.AreaOfTree(back->gameObject());
    ASSERT_FALSE(button.empty());
    for (int i = 0; i < 6; ++i) {
        GameObject* hole = toy->transform()->Find("Pockets/Hole" + std::to_string(i))->gameObject();
        EXPECT_FALSE(testsupport::Overlap(button, frames.AreaOfTree(hole))) << hole->name;
    }
}

}  // namespace
