#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/render/ParticleSystem.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/DapLua/ExtinguisherMover.h"
#include "game/toys/DapLua/FireFlighting.h"
#include "game/toys/DapLua/FireOff.h"
#include "game/toys/DapLua/Scene.h"
#include "game/toys/DapLua/Toggle.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using game::ExtinguisherMover;
using game::FireFlighting;
using game::FireOff;
using testsupport::Pixels;
using testsupport::World;

namespace {

constexpr const char* kToy = "DAPLUA";
constexpr float kSprayY = -2.6f;  // the extinguisher's height that sprays the lower fires

class DapLuaTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "DapLua", &game::BuildDapLua);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        ASSERT_NE(flighting(), nullptr);
        ASSERT_EQ(flighting()->maps.size(), 3u);
        ticks_ = Ticks();
    }

    FireFlighting* flighting() const { return FindObjectOfType<FireFlighting>(); }
    game::Toggle* toggle() const { return FindObjectOfType<game::Toggle>(); }
    ExtinguisherMover* mover() const { return FindObjectOfType<ExtinguisherMover>(); }
    // The fires of the map shown.
    std::vector<FireOff*> Fires() const { return FindObjectsOfType<FireOff>(); }
    static bool FlamesOn(const FireOff* fire) {
        for (auto& f : fire->fires)
            if (!f->activeSelf()) return false;
        return true;
    }
    static float Lifetime(const FireOff* fire) {
        return fire->fires[0]->GetComponent<ParticleSystem>()->main.startLifetime.constant;
    }
    int Ticks() const {
        int n = 0;
        for (auto& c : FindObjectOfType<game::CanvasProcessRelax>()->relaxCalls)
            if (c.countRate > 0) ++n;
        return n;
    }
    int TicksSince() const { return Ticks() - ticks_; }

    // Takes the extinguisher by its middle and carries it to (x, y), spraying on the way.
    void Grab() { input->Press(World(mover()->transform()->position())); }
    void CarryTo(float x, float y = kSprayY) { input->MoveTo(World({x, y, 0})); }
    void SprayUnder(const FireOff* fire) {
        Grab();
        CarryTo(fire->transform()->position().x);
    }
    void Next() {
        ASSERT_FALSE(home()->PopUpFortuneCookies->activeInHierarchy());
        input->Tap(Pixels(1080 - 160, 1920 - 400));
    }

    std::string LeftBehind() {
        StepSeconds(1 + game::AudioController::kRecheckSeconds);
        std::string out;
        for (auto& p : testsupport::Storm::CompareHome(home_, testsupport::Storm::CaptureHome(*engine)))
            out += p + "\n";
        return out;
    }

    int ticks_ = 0;
};

TEST_F(DapLuaTest, OpensOnTheFirstMapWithEveryFireBurningAndTheSprayOff) {
    Open();
    StepFrames(2);
    EXPECT_TRUE(flighting()->maps[0]->activeSelf());
    EXPECT_FALSE(flighting()->maps[1]->activeSelf());
    EXPECT_FALSE(flighting()->maps[2]->activeSelf());
    ASSERT_EQ(Fires().size(), 3u);
    for (auto* fire : Fires()) {
        EXPECT_EQ(fire->timer, 100);
        EXPECT_TRUE(FlamesOn(fire));
        EXPECT_FLOAT_EQ(Lifetime(fire), 2);
        EXPECT_GT(fire->fires[0]->GetComponent<ParticleSystem>()->particleCount(), 0);
    }
    EXPECT_FALSE(toggle()->isOpen);
    EXPECT_FALSE(toggle()->smoke->activeSelf());
    EXPECT_FALSE(toggle()->col->activeSelf());
    EXPECT_FALSE(toggle()->soundSc->isPlaying());
}

// 100 frames under the spray, counted only while it covers the fire; the flames shrink
// with the strength and the fire goes out. Nothing else burns down meanwhile.
TEST_F(DapLuaTest, AFireGoesOutAfterAHundredFramesUnderTheSprayWithShrinkingFlames) {
    Open();
    FireOff* target = Fires()[2];
    SprayUnder(target);
    EXPECT_TRUE(toggle()->isOpen);
    EXPECT_TRUE(toggle()->smoke->activeSelf());
    EXPECT_TRUE(toggle()->soundSc->isPlaying());
    ASSERT_TRUE(StepUntil([&] { return target->isOnFire; }, 1));
    const float start = target->timer;
    int frames = 0;
    float halfway = -1;
    while (target->timer > 0 && frames < 200) {
        input->Frames(1);
        ++frames;
        if (target->timer == 49) halfway = Lifetime(target);  // set from 50 at the frame's start
    }
    EXPECT_NEAR(frames, start, 1);
    EXPECT_GT(start, 98);
    EXPECT_FLOAT_EQ(halfway, 1);
    EXPECT_FALSE(FlamesOn(target));
    for (auto* other : Fires())
        if (other != target) {
            EXPECT_EQ(other->timer, 100);
            EXPECT_TRUE(FlamesOn(other));
        }
    // Still under the spray, the strength keeps falling below zero; the flames stay out.
    input->Frames(10);
    EXPECT_LT(target->timer, -5);
    EXPECT_LT(Lifetime(target), 0);
    EXPECT_FALSE(FlamesOn(target));
    input->Release();
}

// A half-sprayed fire keeps its strength while the spray is away, and the release itself
// is a leaving: the fire stops weakening at once.
TEST_F(DapLuaTest, AHalfSprayedFireStaysWeakenedAndReleasingStopsTheCount) {
    Open();
    FireOff* target = Fires()[0];
    SprayUnder(target);
    ASSERT_TRUE(StepUntil([&] { return target->isOnFire; }, 1));
    input->Frames(40);
    CarryTo(2.2f);  // away, still spraying
    input->Frames(3);
    EXPECT_FALSE(target->isOnFire);
    const float left = target->timer;
    EXPECT_LT(left, 65);
    EXPECT_GT(left, 55);
    input->Frames(60);
    EXPECT_EQ(target->timer, left);
    EXPECT_TRUE(FlamesOn(target));
    EXPECT_NEAR(Lifetime(target), left / 50, 1e-5f);

    CarryTo(target->transform()->position().x);
    ASSERT_TRUE(StepUntil([&] { return target->isOnFire; }, 1));
    input->Frames(10);
    EXPECT_LT(target->timer, left - 8);
    input->Release();
    input->Frames(2);
    EXPECT_FALSE(toggle()->isOpen);
    EXPECT_FALSE(toggle()->col->activeSelf());
    EXPECT_FALSE(toggle()->smoke->activeSelf());
    EXPECT_FALSE(toggle()->soundSc->enabled());
    EXPECT_FALSE(target->isOnFire);
    const float released = target->timer;
    input->Frames(30);
    EXPECT_EQ(target->timer, released);
}

// One tick per full second of spray sound; the count restarts at each press and release.
TEST_F(DapLuaTest, QuickPressesNeverTickAndAHeldSprayTicksEverySecond) {
    Open();
    for (int press = 0; press < 5; ++press) {
        Grab();
        input->Frames(50);  // 0.83 s
        input->Release();
        input->Frames(50);
    }
    EXPECT_EQ(TicksSince(), 0);
    Grab();
    input->Frames(2 * 60 + 30);
    input->Release();
    EXPECT_EQ(TicksSince(), 2);
    input->Frames(120);
    EXPECT_EQ(TicksSince(), 2) << "no sound, no ticks";
}

TEST_F(DapLuaTest, TheNextButtonShowsMapsOneTwoZeroOneAndRelightsEveryFire) {
    Open();
    // Put one fire out, and spray another past zero.
    FireOff* target = Fires()[1];
    SprayUnder(target);
    input->Frames(130);
    input->Release();
    ASSERT_LT(target->timer, 0);
    for (int expected : {1, 2, 0, 1}) {
        SCOPED_TRACE(expected);
        Next();
        StepFrames(1);
        EXPECT_EQ(flighting()->i, expected);
        for (int m = 0; m < 3; ++m) EXPECT_EQ(flighting()->maps[static_cast<size_t>(m)]->activeSelf(), m == expected);
        for (auto& fire : flighting()->fireOffs) EXPECT_EQ(fire->timer, 100);
    }
    // Back on map 0 the put-out fire burns again.
    Next();
    Next();
    StepFrames(2);
    EXPECT_EQ(flighting()->i, 0);
    EXPECT_TRUE(FlamesOn(target));
    EXPECT_FLOAT_EQ(Lifetime(target), 2);
}

// The extinguisher stays in its band, so its own collider never meets a fire.
TEST_F(DapLuaTest, TheExtinguisherFollowsTheFingerInsideItsBand) {
    Open();
    Grab();
    CarryTo(-1, -3.5f);
    EXPECT_NEAR(mover()->transform()->position().x, -1, 1e-3f);
    EXPECT_NEAR(mover()->transform()->position().y, -3.5f, 1e-3f);
    CarryTo(1.5f, 2);  // up among the fires: held at the band's top
    EXPECT_NEAR(mover()->transform()->position().y, -2, 1e-3f);
    input->Release();
    const Vector3 left = mover()->transform()->position();
    input->Tap(World({0, 3, 0}));
    EXPECT_EQ(mover()->transform()->position(), left) << "a tap elsewhere neither moves nor sprays";
    EXPECT_FALSE(toggle()->isOpen);
}

TEST_F(DapLuaTest, LeavingWhileSprayingLeavesNothingBehind) {
    Open();
    SprayUnder(Fires()[0]);
    input->Frames(30);
    ASSERT_TRUE(PressBack());
    input->Release();
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(FindObjectsOfType<FireOff>(true).size(), 0u);

    Open();
    StepFrames(2);
    EXPECT_EQ(flighting()->i, 0);
    EXPECT_FALSE(toggle()->isOpen);
    for (auto* fire : Fires()) EXPECT_EQ(fire->timer, 100);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: holding the trigger shows the spray over the fire, and once the fire is out
// and the trigger let go, its flames are gone from the frame.
TEST_F(DapLuaTest, TheFrameShowsTheSprayAndTheFlamesGoOut) {
    Open();
    StepFrames(30);
    testsupport::FrameCheck frames;
    FireOff* target = Fires()[2];
    const auto flames = testsupport::Grow(frames.AreaOf(target->gameObject()), 30);
    auto burning = frames.Render("burning");
    SprayUnder(target);
    input->Frames(5);
    auto spraying = frames.Render("spraying");
    EXPECT_GT(testsupport::CompareRegion(burning, spraying, frames.AreaOf(toggle()->smoke.get())).changedShare, 0.3);
    ASSERT_TRUE(StepUntil([&] { return target->timer <= 0; }, 3));
    input->Release();
    StepSeconds(0.3);
    auto out = frames.Render("out");
    EXPECT_GT(testsupport::CompareRegion(burning, out, flames).changedShare, 0.25);
}

}  // namespace
