#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/BeCa/Aquarium.h"
#include "game/toys/BeCa/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;
using testsupport::Pixels;

namespace {

constexpr const char* kToy = "BECA";

class BeCaTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "BeCa", &BuildBeCa);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepFrames(1);
        ASSERT_NE(tank(), nullptr);
        AudioMixer::Current()->ClearRecord();
        ticks_ = RelaxTicks();
        pulses_ = Haptics::Current()->count();
    }

    Aquarium* tank() const { return FindObjectOfType<Aquarium>(); }
    Transform* Fish(int i) const { return tank()->pesci[static_cast<size_t>(i)]->transform(); }
    int TicksSince() const { return RelaxTicks() - ticks_; }
    int PulsesSince() const { return Haptics::Current()->count() - pulses_; }
    int Played(const std::string& clip) const { return AudioMixer::Current()->PlayCount(clip); }
    testsupport::At ScreenOf(const Vector3& world) const {
        const Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return Pixels(s.x, s.y);
    }
    testsupport::At OnFood() const { return ScreenOf(tank()->ciboScatola->position()); }
    // Holds every fish still where it is, so distances can be set exactly.
    void StillFish() {
        tank()->StopAllCoroutines();
        for (int i = 0; i < 4; ++i) Tween::KillTweensOf(Fish(i));
    }
    void Place(int i, float x) {
        Vector3 p = Fish(i)->position();
        p.x = x;
        Fish(i)->SetPosition(p);
    }
    bool Fleeing(int i) const { return tank()->isFleeing[static_cast<size_t>(i)]; }
    bool FoodFalling() const { return tank()->ciboParticle->isEmitting(); }

    int ticks_ = 0;
    int pulses_ = 0;
};

TEST_F(BeCaTest, FishSwimBetweenTheLimitsWithWavingTails) {
    Open();
    float lo = 1e9f, hi = -1e9f;
    std::vector<float> tails;
    for (int f = 0; f < 60 * 14; ++f) {
        StepFrames(1);
        lo = std::min(lo, Fish(2)->position().x);
        hi = std::max(hi, Fish(2)->position().x);
        if (f % 10 == 0) tails.push_back(tank()->pesciSkin[2]->GetBlendShapeWeight(0));
    }
    EXPECT_NEAR(lo, tank()->limiteSx->position().x, 0.05f);
    EXPECT_NEAR(hi, tank()->limiteDx->position().x, 0.05f);
    const auto [tmin, tmax] = std::minmax_element(tails.begin(), tails.end());
    EXPECT_LT(*tmin, 10);
    EXPECT_GT(*tmax, 90);
    EXPECT_GT(tank()->acquarioOndoso->GetBlendShapeWeight(0) + 1, 0);
    for (auto& skin : tank()->pesciSkin) {
        bool listed = false;
        for (auto& m : tank()->materiali) listed = listed || skin->sharedMaterial() == m;
        EXPECT_TRUE(listed);
    }
}

// A knock on the glass: a pulse and the knock sound; the fish nearer than 3 units flee,
// one at 3 does not, and one already fleeing ignores a second knock.
TEST_F(BeCaTest, AKnockOnTheGlassScaresTheFishNearerThanThree) {
    Open();
    StillFish();
    for (int i = 0; i < 4; ++i) Place(i, -2);
    const Vector3 near = Fish(1)->position(), far = Fish(3)->position();
    // The fish stand in a column 1.1 to 1.2 apart: a knock 2.9 across from fish 1 is over 3
    // from the others.
    input->Tap(ScreenOf({near.x + 2.9f, near.y, 0}));
    EXPECT_EQ(PulsesSince(), 1);
    EXPECT_EQ(Played("BeCa_Tap"), 1);
    EXPECT_TRUE(Fleeing(1));
    EXPECT_FALSE(Fleeing(3));
    input->Tap(ScreenOf({far.x + 3.0f, far.y, 0}));
    EXPECT_FALSE(Fleeing(3));
    const CoroutineId flight = tank()->coroutineScappa[1];
    input->Tap(ScreenOf({near.x + 1, near.y, 0}));
    EXPECT_EQ(tank()->coroutineScappa[1].value, flight.value);
    EXPECT_EQ(PulsesSince(), 3);
    EXPECT_FALSE(tank()->isFeeding);
}

// The flight lasts 3 / distance to the nearer limit, at most 6 s: a fish at a limit is
// not frozen for the visit.
TEST_F(BeCaTest, AFlightLasts3OverTheDistanceToTheNearerLimit) {
    struct Case {
        float distance, seconds;
    };
    for (Case c : {Case{0.5f, 6}, Case{3, 1}, Case{0, 6}, Case{0.2f, 6}})
        EXPECT_FLOAT_EQ(Aquarium::FleeSeconds(c.distance), c.seconds) << c.distance;

    Open();
    StillFish();
    struct Play {
        float x, limit, knock, seconds, end;
    };
    // At the right limit, and in the middle of limits 3 away on both sides.
    for (Play p : {Play{2.2f, 2.2f, 1.0f, 6, 2.2f}, Play{0, 3, -1, 1, 3}}) {
        tank()->limiteDx->SetPosition({p.limit, 0, 0});
        tank()->limiteSx->SetPosition({-p.limit, 0, 0});
        for (int i = 0; i < 4; ++i) Place(i, -p.limit);
        Place(0, p.x);
        input->Press(ScreenOf({p.knock, Fish(0)->position().y, 0}));
        ASSERT_TRUE(Fleeing(0));
        EXPECT_LT(Fish(0)->localScale.x, 0) << "faces right, away from the knock";
        StepSeconds(p.seconds - 0.1);
        EXPECT_TRUE(Fleeing(0)) << p.x;
        StepSeconds(0.15);
        EXPECT_FALSE(Fleeing(0)) << p.x;
        EXPECT_NEAR(Fish(0)->position().x, p.end, 0.05f);
        input->Release();
        StillFish();
    }
}

// Feeding starts only on a touch that begins on the food box, never through the glass.
TEST_F(BeCaTest, OnlyATouchBegunOnTheFoodBoxFeeds) {
    Open();
    // The box moved behind the glass: the knock wins.
    const Vector3 home = tank()->ciboTrans->position();
    tank()->ciboTrans->SetPosition({0, -1, 0});
    tank()->ciboScatola->localPosition = {0, 0, 1};
    StepFrames(2);
    input->Tap(OnFood());
    EXPECT_EQ(PulsesSince(), 1);
    EXPECT_FALSE(tank()->isFeeding);
    tank()->ciboTrans->SetPosition(home);
    tank()->ciboScatola->localPosition = {0, 0.87f, -1};
    StepFrames(2);

    // Begun beside the box, then slid onto it: nothing.
    const testsupport::At box = OnFood();
    input->Drag({box.Offset(-300, 200), box}, 0.3);
    EXPECT_FALSE(tank()->isFeeding);
    EXPECT_EQ(Played("BeCa_Food"), 0);

    input->Press(box);
    EXPECT_TRUE(tank()->isFeeding);
    StepFrames(1);
    EXPECT_TRUE(FoodFalling());
    input->Release();
    EXPECT_FALSE(tank()->isFeeding);
    StepFrames(1);
    EXPECT_FALSE(FoodFalling());
}

// Dragging the food: the sprinkle follows the finger halfway each frame, the box shakes,
// the sprinkle sounds, fish within 2 turn to it and stop; a tick every 0.3 s of feeding.
TEST_F(BeCaTest, DraggingTheFoodDrawsNearbyFishAndTicksEveryThreeTenths) {
    Open();
    StillFish();
    for (int i = 0; i < 4; ++i) Place(i, 2.2f);
    Place(0, -1.5f);         // the food comes to x -0.5: fish 0 on its left
    Place(1, 0.8f);          // on its right
    tank()->StartLeg(0, 1);  // swimming again
    tank()->StartLeg(1, -1);
    input->Press(OnFood());
    testsupport::At at = OnFood();
    const testsupport::At target = ScreenOf({-0.5f, tank()->ciboScatola->position().y, 0});
    for (int f = 0; f < 60; ++f)
        input->MoveTo(f < 10 ? at.Offset((target.point.x - at.point.x) * (f + 1) / 10, 0) : target);
    EXPECT_NEAR(tank()->ciboTrans->position().x, -0.5f, 0.02f);
    EXPECT_NE(tank()->ciboScatola->localPosition.y, 0.87f);
    EXPECT_NEAR(tank()->ciboScatola->localPosition.y, 0.87f, 0.5f);
    EXPECT_GE(Played("BeCa_Food"), 1);
    EXPECT_EQ(TicksSince(), 3);  // at 0.3, 0.6 and 0.9 s of a 61-frame feed
    EXPECT_LT(Fish(0)->localScale.x, 0) << "left of the food, it faces right";
    EXPECT_GT(Fish(1)->localScale.x, 0) << "right of the food, it faces left";
    const float x0 = Fish(0)->position().x, x1 = Fish(1)->position().x;
    input->Frames(10);
    EXPECT_EQ(Fish(0)->position().x, x0);
    EXPECT_EQ(Fish(1)->position().x, x1);
    input->Release();
    EXPECT_FALSE(tank()->isFeeding);
    const int ticks = TicksSince();
    StepSeconds(1);
    EXPECT_EQ(TicksSince(), ticks);
}

// Two fingers: a knock with a second finger resting is one knock; feeding pauses under
// two fingers and goes on under one; both lifted in one frame end the feeding.
TEST_F(BeCaTest, TwoFingersNeitherRepeatAKnockNorLeaveTheFoodFalling) {
    Open();
    input->Press(ScreenOf({0, -1, 0}));
    input->Press(Pixels(100, 300), 1);
    input->Frames(30);
    EXPECT_EQ(Played("BeCa_Tap"), 1);
    EXPECT_EQ(PulsesSince(), 1);
    input->Release(1);
    input->Release();

    input->Press(OnFood());
    input->Frames(5);
    ASSERT_TRUE(tank()->isFeeding);
    input->Press(Pixels(900, 300), 1);
    const float x = tank()->ciboTrans->position().x;
    ticks_ = RelaxTicks();
    for (int f = 0; f < 40; ++f) input->MoveTo(OnFood().Offset(-10.f * f, 0));
    EXPECT_EQ(tank()->ciboTrans->position().x, x);
    EXPECT_EQ(TicksSince(), 0);
    EXPECT_TRUE(tank()->isFeeding);
    input->Release(1);
    input->MoveTo(Pixels(300, OnFood().point.y));
    input->Frames(30);
    EXPECT_LT(tank()->ciboTrans->position().x, x - 0.5f);
    EXPECT_GE(TicksSince(), 1);

    input->Press(Pixels(900, 300), 1);
    input->source().FingerUp(0);
    input->source().FingerUp(1);
    input->Frames(2);
    EXPECT_FALSE(tank()->isFeeding);
    StepFrames(1);
    EXPECT_FALSE(FoodFalling());
}

// Under the pause flag the quota still counts, but touches do nothing.
TEST_F(BeCaTest, ThePauseFlagStopsTouchesButNotTheQuota) {
    Open();
    home()->isGamePause = true;
    const float quota = home()->countFQuota;
    input->Tap(ScreenOf({0, -1, 0}));
    input->Press(OnFood());
    input->Frames(60);
    input->Release();
    EXPECT_EQ(PulsesSince(), 0);
    EXPECT_FALSE(tank()->isFeeding);
    EXPECT_NEAR(home()->countFQuota - quota, 1.05f, 0.05f);
    home()->isGamePause = false;
}

TEST_F(BeCaTest, LeavingMidFlightAndFeedLeavesNothingBehind) {
    Open();
    input->Tap(ScreenOf({0, -1, 0}));
    input->Press(OnFood());
    input->Frames(20);
    ASSERT_TRUE(PressBack());
    input->Release();
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);

    Open();
    EXPECT_FALSE(tank()->isFeeding);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Fleeing(i));
    StepSeconds(2);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: a knock sends a fish across, and feeding shows the food falling.
TEST_F(BeCaTest, TheFrameShowsTheScaredFishAndTheFallingFood) {
    Open();
    StillFish();
    for (int i = 0; i < 4; ++i) Place(i, 0);
    testsupport::FrameCheck frames;
    StepFrames(1);
    auto calm = frames.Render("calm");
    const auto fish = frames.AreaOf(Fish(2)->gameObject());
    ASSERT_FALSE(fish.empty());
    input->Tap(ScreenOf({-1.5f, Fish(2)->position().y, 0}));
    StepSeconds(1.5);
    auto fled = frames.Render("fled");
    EXPECT_GT(testsupport::CompareRegion(calm, fled, fish).changedShare, 0.4);

    input->Press(OnFood());
    input->Frames(40);
    auto feeding = frames.Render("feeding");
    const auto below = frames.AreaOf(tank()->ciboScatola->gameObject());
    const int h = below.y1 - below.y0;
    const testsupport::FrameRect fall{below.x0, below.y1, below.x1, below.y1 + 2 * h};
    EXPECT_GT(testsupport::CompareRegion(fled, feeding, fall).changedShare, 0.03);
    input->Release();
}

}  // namespace
