#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/SplinePath.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/TenLua/Rocket.h"
#include "game/toys/TenLua/Scene.h"
#include "game/toys/TenLua/SplineRk.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;
using testsupport::Pixels;

namespace {

constexpr const char* kToy = "TENLUA";

class TenLuaTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "TenLua", &BuildTenLua);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepFrames(1);
        ASSERT_NE(launcher(), nullptr);
        AudioMixer::Current()->ClearRecord();
        ticks_ = RelaxTicks();
    }

    Rocket* launcher() const { return FindObjectOfType<Rocket>(); }
    // The flying copies: the template is inactive.
    std::vector<GameObject*> Rockets() const {
        std::vector<GameObject*> out;
        Transform* self = launcher()->transform();
        for (int i = 0; i < self->childCount(); ++i) {
            GameObject* go = self->GetChild(i)->gameObject();
            if (go->name.rfind("Rocket", 0) == 0 && go->activeSelf()) out.push_back(go);
        }
        return out;
    }
    int TicksSince() const { return RelaxTicks() - ticks_; }
    int Launches() const { return AudioMixer::Current()->PlayCount("TenLua_Launch"); }
    // A screen point at world x (just above the launch line).
    testsupport::At AtX(float x) const {
        const Vector3 s = launcher()->cam->WorldToScreenPoint({x, -30, 0});
        return Pixels(s.x, s.y);
    }
    // Only path 0, so every launch draws it.
    void OnePath() {
        launcher()->splines.resize(1);
        launcher()->splineRks.resize(1);
    }
    SplinePath* Path0() const { return launcher()->splines[0].get(); }
    bool Busy0() const { return launcher()->splineRks[0]->isMove; }

    int ticks_ = 0;
};

// A tap fires a rocket from (x, -40) with a random body and skin, a sound and a tick; it
// flies the path moved above the touch, facing its way, and is gone at 3 s.
TEST_F(TenLuaTest, ATapLaunchesARocketThatFliesItsPathAndIsGoneAtThreeSeconds) {
    Open();
    OnePath();
    input->Press(AtX(3));
    ASSERT_EQ(Rockets().size(), 1u);
    GameObject* rocket = Rockets()[0];
    Ref<GameObject> alive(rocket);
    EXPECT_NEAR(launcher()->posX, 3, 0.05f);
    EXPECT_TRUE(log.Contains(Text(AtX(3).ToPixels().x)));  // the touch's screen x
    EXPECT_NEAR(rocket->transform()->position().x, 3, 0.05f);
    EXPECT_NEAR(rocket->transform()->position().y, Rocket::kStartY, 0.05f);
    EXPECT_EQ(Launches(), 1);
    EXPECT_EQ(TicksSince(), 1);
    EXPECT_NEAR(Path0()->transform()->localPosition.x, 3, 0.05f);
    EXPECT_TRUE(Busy0());
    input->Release();

    // Random look on the body: a listed mesh and skin, on its own material.
    Transform* body = rocket->transform()->GetChild(0);
    bool listed = false;
    for (auto& m : launcher()->meshs)
        listed = listed || m == body->gameObject()->GetComponent<MeshFilter>()->sharedMesh;
    EXPECT_TRUE(listed);
    auto* skin = body->gameObject()->GetComponent<MeshRenderer>();
    listed = false;
    for (auto& t : launcher()->texture2Ds) listed = listed || t == skin->sharedMaterial()->mainTexture();
    EXPECT_TRUE(listed);
    EXPECT_EQ(launcher()
                  ->rocket->transform()
                  ->GetChild(0)
                  ->gameObject()
                  ->GetComponent<MeshRenderer>()
                  ->sharedMaterial()
                  ->mainTexture(),
              nullptr);

    // Mid-flight it is on the path and faces along it.
    StepSeconds(1.5);
    const Vector3 p = rocket->transform()->position();
    EXPECT_NEAR(p.y, Path0()->GetPoint(50).y, 1.5f);
    EXPECT_GT(Dot(rocket->transform()->up(), Path0()->GetTangent(50)), 0.9f);
    StepSeconds(1.4);
    ASSERT_TRUE(alive);
    EXPECT_NEAR(Distance(rocket->transform()->position(), Path0()->GetPoint(100)), 0, 0.5f);
    StepSeconds(0.2);
    EXPECT_FALSE(alive);
}

// A drawn path that is busy gives nothing; it is free again at 2000 ms, while its rocket
// still flies; the new launch moves the path and the first rocket flies on undisturbed.
TEST_F(TenLuaTest, ABusyPathLaunchesNothingUntilTwoSecondsAfterItsLaunch) {
    Open();
    OnePath();
    input->Tap(AtX(-4));
    ASSERT_EQ(Rockets().size(), 1u);
    Ref<GameObject> first(Rockets()[0]);
    StepSeconds(1.8);
    input->Tap(AtX(5));
    EXPECT_EQ(Rockets().size(), 1u);
    EXPECT_EQ(Launches(), 1);
    EXPECT_EQ(TicksSince(), 1);
    EXPECT_NEAR(Path0()->transform()->localPosition.x, -4, 0.05f);
    EXPECT_TRUE(Busy0());
    StepSeconds(0.2);
    EXPECT_FALSE(Busy0());

    Vector3 last = first->transform()->position();
    input->Press(AtX(5));
    EXPECT_EQ(Rockets().size(), 2u);
    EXPECT_NEAR(Path0()->transform()->localPosition.x, 5, 0.05f);
    bool smooth = true;
    while (first) {
        const Vector3 now = first->transform()->position();
        if (Distance(now, last) > 1.5f) smooth = false;
        if (now.x > 2) smooth = false;  // still on its own path, far left of the new one
        last = now;
        StepFrames(1);
    }
    EXPECT_TRUE(smooth);
    input->Release();
    EXPECT_EQ(Launches(), 2);
}

// Only the first frame of the first finger launches: held, moved and second fingers don't.
TEST_F(TenLuaTest, OnlyANewFirstTouchLaunches) {
    Open();
    input->Press(AtX(0));
    EXPECT_EQ(Launches(), 1);
    input->Frames(10);
    input->MoveTo(AtX(4));
    input->Press(AtX(-6), 1);
    StepSeconds(2.5);  // every path is free again
    input->MoveTo(AtX(2));
    input->Frames(5);
    EXPECT_EQ(Launches(), 1);
    input->Release(1);
    input->Release();
}

// With every path busy nothing launches until 2 s after the oldest launch.
TEST_F(TenLuaTest, WithEveryPathBusyTouchesWaitForTheOldestToFree) {
    Open();
    for (int i = 0; i < 40 && Launches() < 4; ++i) input->Tap(AtX(-8 + 0.4f * i));
    ASSERT_EQ(Launches(), 4);
    const double full = Time::time;
    int blocked = 0;
    while (Time::time - full < 1.0) {
        input->Tap(AtX(1));
        ++blocked;
    }
    EXPECT_EQ(Launches(), 4) << blocked << " taps";
    EXPECT_TRUE(StepUntil(
        [&] {
            input->Tap(AtX(1));
            return Launches() == 5;
        },
        3));
}

TEST_F(TenLuaTest, LeavingMidFlightLeavesNothingBehind) {
    Open();
    input->Tap(AtX(2));
    StepSeconds(1);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);

    Open();
    EXPECT_TRUE(Rockets().empty());
    for (auto& busy : launcher()->splineRks) EXPECT_FALSE(busy->isMove);
    input->Tap(AtX(-2));
    EXPECT_EQ(Rockets().size(), 1u);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: a launched rocket shows climbing above the launch line.
TEST_F(TenLuaTest, TheFrameShowsTheRocketClimbing) {
    Open();
    testsupport::FrameCheck frames;
    auto before = frames.Render("before");
    input->Tap(AtX(0));
    StepSeconds(1.2);
    auto flying = frames.Render("flying");
    const auto area = frames.AreaOfMeshes(Rockets()[0], launcher()->cam.get());
    ASSERT_FALSE(area.empty());
    EXPECT_GT(testsupport::CompareRegion(before, flying, area).changedShare, 0.3);
}

}  // namespace
