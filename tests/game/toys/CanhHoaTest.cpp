#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/CanhHoa/Flower.h"
#include "game/toys/CanhHoa/FlowerManager.h"
#include "game/toys/CanhHoa/PetalManager.h"
#include "game/toys/CanhHoa/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;
using testsupport::At;
using testsupport::World;

namespace {

constexpr const char* kToy = "CANHHOA";

class CanhHoaTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "CanhHoa", &BuildCanhHoa);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepSeconds(0.6);  // grown in
        ASSERT_NE(flower(), nullptr);
        Mark();
    }
    Flower* flower() const { return FindObjectOfType<Flower>(); }
    FlowerManager* shown() const { return flower()->flowerManager.get(); }
    GameObject* Petal(int i) const { return shown()->petal[static_cast<size_t>(i)].get(); }
    Rigidbody2D* Body(int i) const { return Petal(i)->GetComponent<Rigidbody2D>(); }
    bool Torn(int i) const { return Body(i)->gravityScale() != 0; }
    // A point on the outer half of a petal, where no other petal overlaps it.
    At Tip(int i) const {
        Transform* t = Petal(i)->transform();
        return World(t->position() + t->up() * 0.45f);
    }
    // Tears petal i with a tap at its tip.
    void TearPetal(int i) { input->Tap(Tip(i)); }

    void Mark() {
        tears_ = AudioMixer::Current()->PlayCount("CanhHoa_Tear");
        pulses_ = Haptics::Current()->count();
        ticks_ = RelaxTicks();
        quota_ = home()->countIntQuota;
    }
    int TearsSince() const { return AudioMixer::Current()->PlayCount("CanhHoa_Tear") - tears_; }
    int PulsesSince() const { return Haptics::Current()->count() - pulses_; }
    int TicksSince() const { return RelaxTicks() - ticks_; }
    int QuotaSince() const { return home()->countIntQuota - quota_; }

    int tears_ = 0, pulses_ = 0, ticks_ = 0, quota_ = 0;
};

TEST_F(CanhHoaTest, OpensWithTheFirstFlowerGrownIn) {
    Open();
    EXPECT_EQ(flower()->index, 0);
    EXPECT_TRUE(flower()->flowers[0]->activeSelf());
    EXPECT_FALSE(flower()->flowers[1]->activeSelf());
    ASSERT_EQ(shown()->petal.size(), 16u);
    EXPECT_EQ(shown()->visible, std::vector<bool>(16, true));
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(Petal(i)->transform()->localScale.y, 0.4f, 1e-4f);
        EXPECT_FALSE(Torn(i));
    }
    StepSeconds(2);  // the flower holds together
    EXPECT_NEAR(Magnitude(Vector2(Petal(3)->transform()->position()) - Vector2(shown()->posPetal[3])), 0, 1e-3f);
}

// A tap tears the petal: sound, pulse, tick, it falls behind the flower; a second touch on
// it tears nothing; two fingers landing on two petals tear both.
TEST_F(CanhHoaTest, TearingAPetalOnceAndTwoAtOnce) {
    Open();
    const float y = Petal(0)->transform()->position().y;
    TearPetal(0);
    EXPECT_TRUE(Torn(0));
    EXPECT_EQ(shown()->torn, 1);
    EXPECT_EQ(TearsSince(), 1);
    EXPECT_EQ(PulsesSince(), 1);
    EXPECT_EQ(TicksSince(), 1);
    EXPECT_EQ(Petal(0)->GetComponent<SpriteRenderer>()->sortingOrder, -1);
    StepSeconds(0.5);
    EXPECT_LT(Petal(0)->transform()->position().y, y - 0.2f);
    TearPetal(0);
    EXPECT_EQ(shown()->torn, 1);
    EXPECT_EQ(TicksSince(), 1);

    const At a = Tip(4), b = Tip(11);
    input->Stroke(
        2, [&](int index, float) { return index == 0 ? a : b; }, 0.05);
    EXPECT_TRUE(Torn(4));
    EXPECT_TRUE(Torn(11));
    EXPECT_EQ(shown()->torn, 3);
}

// A torn petal lands on the ground and stays in view; the finger drags it, and at the lift
// its fall comes back with no damping.
TEST_F(CanhHoaTest, ATornPetalLandsAndIsDraggedByTheFinger) {
    Open();
    TearPetal(8);
    StepSeconds(4);
    const Vector3 rest = Petal(8)->transform()->position();
    EXPECT_LT(rest.y, -3);
    EXPECT_GT(rest.y, -4.5f);
    input->Press(World(rest));
    for (int f = 1; f <= 40; ++f) input->MoveTo(World(rest + Vector3(0.04f * f, 0.05f * f, 0)));
    EXPECT_GT(Petal(8)->transform()->position().y, rest.y + 1);
    input->Release();
    EXPECT_EQ(Body(8)->drag(), 0);
    EXPECT_FLOAT_EQ(Body(8)->gravityScale(), 0.6f);
    EXPECT_EQ(shown()->torn, 1);
}

// The 16th tear switches to the other flower the next frame with one continue tick; the
// flower comes back after the next 16, every petal back on its pose.
TEST_F(CanhHoaTest, TheSixteenthTearSwitchesTheFlowerWithOneContinueTick) {
    Open();
    Ref<GameObject> first = flower()->flowers[0];
    for (int i = 0; i < 15; ++i) TearPetal(i);
    EXPECT_EQ(shown()->torn, 15);
    EXPECT_EQ(flower()->index, 0);
    EXPECT_EQ(QuotaSince(), 0);
    TearPetal(15);  // the switch comes by the next frame
    EXPECT_EQ(QuotaSince(), 1);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(flower()->flowers[1]->activeSelf());
    EXPECT_EQ(shown()->torn, 0);
    ASSERT_EQ(shown()->posPetal.size(), 16u);
    StepSeconds(0.6);
    for (int i = 0; i < 16; ++i) EXPECT_FALSE(Torn(i));

    for (int i = 0; i < 16; ++i) TearPetal(i);
    StepFrames(1);
    EXPECT_EQ(flower()->index, 0);
    EXPECT_EQ(QuotaSince(), 2);
    StepSeconds(0.6);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FALSE(Torn(i));
        EXPECT_NEAR(Magnitude(Vector2(Petal(i)->transform()->position()) - Vector2(shown()->posPetal[i])), 0, 1e-3f);
        EXPECT_NEAR(Petal(i)->transform()->localScale.y, 0.4f, 1e-4f);
        const int order = Petal(i)->GetComponent<SpriteRenderer>()->sortingOrder;
        EXPECT_TRUE(order == 1 || order == 2);
    }
}

// Two tears landing in one frame past 15 still switch (the count reaches 17).
TEST_F(CanhHoaTest, TwoTearsPastFifteenInOneFrameStillSwitch) {
    Open();
    for (int i = 0; i < 15; ++i) shown()->Strappa();
    shown()->Strappa();
    shown()->Strappa();
    StepFrames(1);
    EXPECT_EQ(flower()->index, 1);
    EXPECT_EQ(QuotaSince(), 1);
}

TEST_F(CanhHoaTest, PausedPetalsDoNotTear) {
    Open();
    home()->isGamePause = true;
    TearPetal(2);
    EXPECT_FALSE(Torn(2));
    EXPECT_EQ(TicksSince(), 0);
    home()->isGamePause = false;
}

TEST_F(CanhHoaTest, LeavingMidDragLeavesNothingBehind) {
    Open();
    TearPetal(5);
    input->Press(World(Petal(5)->transform()->position()));
    input->MoveTo(World(Vector3(1, 1, 0)));
    ASSERT_TRUE(PressBack());
    input->Release();
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
    Open();
    EXPECT_EQ(shown()->torn, 0);
    for (int i = 0; i < 16; ++i) EXPECT_FALSE(Torn(i));
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: a torn petal leaves its place on the flower.
TEST_F(CanhHoaTest, TheFramesShowATornPetalLeavingTheFlower) {
    Open();
    testsupport::FrameCheck frames;
    const auto place = testsupport::Grow(frames.AreaOf(Petal(0)->GetComponent<SpriteRenderer>()), -4);
    auto whole = frames.Render("whole");
    TearPetal(0);
    StepSeconds(1);
    auto torn = frames.Render("torn");
    EXPECT_GT(testsupport::CompareRegion(whole, torn, place).changedShare, 0.2);
}

}  // namespace
