#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/BobaTea/BobaTeaController.h"
#include "game/toys/BobaTea/Scene.h"
#include "game/toys/BobaTea/ToppingBobatea.h"
#include "game/toys/BobaTea/WaterBobatea.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;
using testsupport::World;

namespace {

constexpr const char* kToy = "BOBATEA";

class BobaTeaTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "BobaTea", &BuildBobaTea);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepFrames(1);
        ASSERT_NE(tea(), nullptr);
        AudioMixer::Current()->ClearRecord();
    }
    // Open with the tea poured and every topping unlocked.
    void OpenFilled() {
        input->source().SetAcceleration({0, -1, 0});  // upright
        Open();
        for (auto& lock : tea()->iconToppingRewards) lock->SetActive(false);
        ASSERT_TRUE(StepUntil([&] { return tea()->isRotateWater; }, 3));
    }

    BobaTeaController* tea() const { return FindObjectOfType<BobaTeaController>(); }
    Transform* Body() const { return tea()->waterRotate->transform()->GetChild(0); }
    WaterBobatea* Water() const { return tea()->waterRotate->GetComponent<WaterBobatea>(); }
    GameObject* Straw() const { return tea()->transform()->Find("Straw")->gameObject(); }
    float TeaAngle() const { return Mathf::DeltaAngle(0, tea()->waterRotate->transform()->localEulerAngles().z); }
    int Played(const std::string& clip) const { return AudioMixer::Current()->PlayCount(clip); }
    std::vector<ToppingBobatea*> InCup() const { return FindObjectsOfType<ToppingBobatea>(false); }
    int Notices() const {
        int n = 0;
        for (auto* b : FindObjectsOfType<RectTransform>(false)) n += b->gameObject()->name == "FullTopping";
        return n;
    }
    Color Frame(const std::vector<Ref<GameObject>>& locks, int i) const {
        return locks[static_cast<size_t>(i)]
            ->transform()
            ->parent()
            ->GetChild(1)
            ->gameObject()
            ->GetComponent<Image>()
            ->color;
    }
    void ClickCell(const std::vector<Ref<GameObject>>& locks, int i) {
        locks[static_cast<size_t>(i)]->transform()->parent()->gameObject()->GetComponent<Button>()->onClick.Invoke();
    }
    void Topping(int i) { ClickCell(tea()->iconToppingRewards, i); }
    // The straw's tip to a world point (the finger keeps its offset from the tip).
    void StrawTo(Vector3 at) {
        const Vector3 from = Straw()->transform()->position();
        input->Drag({World(from), World(at)}, 0.2);
        input->Frames(3);
    }

};

// The toy starts with cup 0 (open, its frame white, the others red and locked), the panels
// out of view, the cup walls at their markers, and the tea pouring from y -1 up to its
// full height over the pour sound; only then does the surface follow the tilt.
TEST_F(BobaTeaTest, TheCupFillsWithThePourBeforeTheSurfaceFollowsTheTilt) {
    ASSERT_TRUE(OpenToyFromCell(kToy));
    ASSERT_NE(tea(), nullptr);
    ASSERT_EQ(tea()->iconCupTeaRewards.size(), 4u);
    ASSERT_EQ(tea()->iconToppingRewards.size(), 6u);
    EXPECT_FALSE(tea()->iconCupTeaRewards[0]->activeSelf());
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(tea()->iconCupTeaRewards[static_cast<size_t>(i)]->activeSelf()) << i;
        EXPECT_EQ(Frame(tea()->iconCupTeaRewards, i), Color(1, 0, 0, 1)) << i;
    }
    EXPECT_EQ(Frame(tea()->iconCupTeaRewards, 0), Color(1, 1, 1, 1));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Frame(tea()->iconToppingRewards, i), Color(1, 0, 0, 1)) << i;
    EXPECT_EQ(tea()->scrollCupTea->anchoredPosition(), Vector2(0, 1380));
    EXPECT_EQ(tea()->scrollTopping->anchoredPosition(), Vector2(0, 1380));
    for (size_t i = 0; i < tea()->boxColliders.size(); ++i)
        EXPECT_EQ(tea()->boxColliders[i]->transform()->position(), tea()->posColliders[i]->transform()->position());
    EXPECT_EQ(tea()->inWater->sprite, tea()->bGBobaTeas[0].inWater);

    // Reopened fresh to time the pour from its start.
    ASSERT_TRUE(PressBack());
    ASSERT_TRUE(OpenToyFromCell(kToy));
    StepFrames(1);
    AudioMixer::Current()->ClearRecord();
    tea()->InitGame();
    EXPECT_EQ(Played("BobaTea_Pour"), 1);
    EXPECT_NEAR(Body()->position().y, -1, 1e-4f);
    EXPECT_FALSE(tea()->isRotateWater);
    input->source().SetAcceleration({1, 0, 0});
    StepSeconds(0.75);
    EXPECT_GT(Body()->position().y, -1);
    EXPECT_LT(Body()->position().y, tea()->waterSizeY);
    EXPECT_NEAR(TeaAngle(), 0, 1e-3f);
    StepSeconds(0.8);
    EXPECT_NEAR(Body()->localPosition.y, tea()->waterSizeY - tea()->waterRotate->transform()->position().y, 1e-3f);
    EXPECT_TRUE(tea()->isRotateWater);
    EXPECT_EQ(ErrorCount(), 0);
}

// The surface eases toward level: upright gives 0, on its side 90, the other side -90;
// a reading shorter than 0.2 g (free fall) leaves it where it is.
TEST_F(BobaTeaTest, TheSurfaceTurnsTowardTheTiltsTargetAngle) {
    OpenFilled();
    struct Case {
        Vector3 a;
        float angle;
    };
    for (const Case& c : {Case{{0, -1, 0}, 0}, Case{{1, 0, 0}, 90}, Case{{-0.7f, -0.7f, 0}, -45},
                          Case{{0.1f, 0.1f, 0.1f}, -45}, Case{{-1, 0, 0}, -90}}) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y);
        input->source().SetAcceleration(c.a);
        const float before = TeaAngle();
        StepFrames(1);
        if (c.angle != before) {
            EXPECT_NEAR(TeaAngle() - before, Mathf::DeltaAngle(before, c.angle) / 60, 0.05f);  // 1/60 of the way
        }
        StepSeconds(10);
        EXPECT_NEAR(TeaAngle(), c.angle, 1);
    }
}

// Toppings: one per 0.5 s (a second press sooner adds nothing), each with its drop sound;
// the 21st shows the cup-full notice (gone 1 s later) and adds nothing; one swallowed at the
// straw's tip makes room for one more. They fall toward the tilt's down and stay in the cup.
TEST_F(BobaTeaTest, ToppingsComeOneAtATimeUpToTwentyAndTheStrawSwallowsThem) {
    OpenFilled();
    Topping(1);
    Topping(2);
    EXPECT_EQ(tea()->countTopping, 1);
    EXPECT_TRUE(tea()->isToppingSpawn);
    EXPECT_EQ(Frame(tea()->iconToppingRewards, 1), Color(1, 1, 1, 1));
    EXPECT_EQ(Frame(tea()->iconToppingRewards, 2), Color(1, 0, 0, 1));
    StepSeconds(0.45);
    Topping(2);
    EXPECT_EQ(tea()->countTopping, 1);
    StepSeconds(0.1);
    EXPECT_FALSE(tea()->isToppingSpawn);
    for (int k = 1; k < 20; ++k) {
        Topping(k % 6);
        StepSeconds(0.55);
    }
    EXPECT_EQ(tea()->countTopping, 20);
    EXPECT_EQ(static_cast<int>(InCup().size()), 20);
    EXPECT_EQ(Played("BobaTea_Plop"), 20);
    Topping(0);
    EXPECT_EQ(tea()->countTopping, 20);
    EXPECT_EQ(Notices(), 1);
    StepSeconds(0.9);
    EXPECT_EQ(Notices(), 1);
    StepSeconds(0.2);
    EXPECT_EQ(Notices(), 0);

    // Upright, they all lie in the cup's lower part, inside its walls.
    StepSeconds(2);
    for (auto* t : InCup()) {
        const Vector3 p = t->transform()->position();
        EXPECT_LT(std::fabs(p.x), 1.3f);
        EXPECT_GT(p.y, -1.25f);
        EXPECT_LT(p.y, 1.0f);
    }
    // The straw's tip onto one of them swallows it.
    const Vector3 target = InCup().front()->transform()->position();
    StrawTo(target);
    StepSeconds(0.2);
    EXPECT_LE(tea()->countTopping, 19);
    EXPECT_LT(static_cast<int>(InCup().size()), 20);
    StrawTo({0, 2, 0});
    StepSeconds(0.6);
    const int before = tea()->countTopping;
    Topping(3);
    EXPECT_EQ(tea()->countTopping, before + 1);
    EXPECT_EQ(ErrorCount(), 0);
}

// A locked topping or cup costs its video (named toy id + "_" + (id + 1), its own event);
// a topping so earned comes in even with a full cup, and stays unlocked.
TEST_F(BobaTeaTest, LockedItemsComeByTheirVideo) {
    Open();
    ASSERT_TRUE(tea()->iconToppingRewards[2]->activeSelf());
    Topping(2);
    EXPECT_EQ(tea()->countTopping, 0);
    StepSeconds(5);
    EXPECT_EQ(CountEvent("model_BOBATEA_TOPPING", "BOBATEA_3"), 1);
    EXPECT_EQ(tea()->countTopping, 1);
    EXPECT_FALSE(tea()->iconToppingRewards[2]->activeSelf());
    EXPECT_TRUE(home()->GetItemSkinReward(2, BobaTeaController::kToppingMode));
    tea()->countTopping = tea()->toppingMax;
    tea()->toppingPicker->Apply(4);  // as a reward would
    EXPECT_EQ(tea()->countTopping, tea()->toppingMax + 1);

    ClickCell(tea()->iconCupTeaRewards, 2);
    StepSeconds(5);
    EXPECT_EQ(CountEvent("model_BOBATEA_CUPTEA", "BOBATEA_3"), 1);
    EXPECT_EQ(tea()->inWater->sprite, tea()->bGBobaTeas[2].inWater);
    EXPECT_EQ(tea()->waterSurface->sprite, tea()->bGBobaTeas[2].waterSurface);
    EXPECT_EQ(Frame(tea()->iconCupTeaRewards, 2), Color(1, 1, 1, 1));
    EXPECT_EQ(Frame(tea()->iconCupTeaRewards, 0), Color(1, 0, 0, 1));
    EXPECT_TRUE(home()->GetItemSkinReward(2, BobaTeaController::kCupMode));
}

// Drinking: the tip in the tea sinks it at its speed with the drink sound; out of it the
// sound pauses; drunk down, the completion sound and the reset button, which refills.
TEST_F(BobaTeaTest, DrinkingEmptiesTheCupAndTheResetRefills) {
    OpenFilled();
    StrawTo({0, 2.4f, 0});
    ASSERT_FALSE(Water()->isDrink);
    StrawTo({0, -0.5f, 0});
    EXPECT_TRUE(Water()->isDrink);
    EXPECT_TRUE(Water()->audioDrink->isPlaying());
    EXPECT_TRUE(log.Contains("Drink"));
    const float y0 = Body()->localPosition.y;
    StepSeconds(0.5);
    EXPECT_NEAR(y0 - Body()->localPosition.y, Water()->speed * 0.5f, 0.03f);
    StrawTo({0, 2.4f, 0});
    StepSeconds(1);  // the surface has sunk below the straw's old place: not drinking
    EXPECT_FALSE(Water()->isDrink);
    const float held = Body()->localPosition.y;
    StepSeconds(0.5);
    EXPECT_EQ(Body()->localPosition.y, held);
    StrawTo({0, -1.3f, 0});  // as low as it goes
    ASSERT_TRUE(StepUntil([&] { return tea()->btnReset->activeSelf(); }, 10));
    EXPECT_LT(Body()->localPosition.y, WaterBobatea::kEmptyY);
    EXPECT_FALSE(Water()->isDrink);
    EXPECT_FALSE(tea()->isRotateWater);
    EXPECT_EQ(Played("BobaTea_Done"), 1);
    tea()->btnReset->GetComponent<Button>()->onClick.Invoke();
    EXPECT_FALSE(tea()->btnReset->activeSelf());
    EXPECT_NEAR(Body()->position().y, -1, 1e-4f);
    EXPECT_TRUE(StepUntil([&] { return tea()->isRotateWater; }, 2));
}

// A cup change mid-drink refills and empties the cup of toppings; the refill stops only
// the toy's own tweens (a panel mid-slide), not the shell's.
TEST_F(BobaTeaTest, ACupChangeMidDrinkRefillsAndSparesTheShellsTweens) {
    OpenFilled();
    tea()->iconCupTeaRewards[1]->SetActive(false);
    Topping(0);
    StepSeconds(0.6);
    Topping(5);
    StrawTo({0.5f, 0.5f, 0});
    StepSeconds(0.3);
    auto* shellThing = home()->gameObject();
    Tween::Float(0, 1, 5, [](float) {}).SetTarget(shellThing);
    tea()->OnClickShowTopping();
    EXPECT_TRUE(Tween::IsTweening(tea()->scrollTopping.get()));
    ClickCell(tea()->iconCupTeaRewards, 1);
    EXPECT_EQ(tea()->countTopping, 0);
    EXPECT_TRUE(tea()->topPingRigids.empty());
    StepFrames(1);
    EXPECT_TRUE(InCup().empty());
    EXPECT_NEAR(Body()->position().y, -1, 0.1f);
    EXPECT_FALSE(tea()->isRotateWater);
    EXPECT_EQ(tea()->inWater->sprite, tea()->bGBobaTeas[1].inWater);
    EXPECT_FALSE(Tween::IsTweening(tea()->scrollTopping.get()));
    EXPECT_TRUE(Tween::IsTweening(shellThing));
}

// The offer counts with the list that still has a locked item: with every cup unlocked it
// always counts the toppings (at its second list's pictures), the reverse too, and with
// everything unlocked it counts nothing; paused or at a full cup it is not ticked.
TEST_F(BobaTeaTest, TheOfferTicksWithTheListThatStillHasLockedItems) {
    Open();
    auto* offer = ModelOfferControl::Instance();
    ASSERT_NE(offer, nullptr);
    auto unlock = [](std::vector<Ref<GameObject>>& locks) {
        for (auto& l : locks) l->SetActive(false);
    };
    StepSeconds(1);
    const float counting = offer->countFQuota;
    EXPECT_GT(counting, 0);
    home()->isGamePause = true;
    StepSeconds(1);
    EXPECT_EQ(offer->countFQuota, counting);
    home()->isGamePause = false;
    tea()->countTopping = tea()->toppingMax;
    StepSeconds(1);
    EXPECT_EQ(offer->countFQuota, counting);
    tea()->countTopping = 0;
    unlock(tea()->iconCupTeaRewards);
    StepSeconds(1);
    EXPECT_GT(offer->countFQuota, counting);
    unlock(tea()->iconToppingRewards);
    const float all = offer->countFQuota;
    StepSeconds(1);
    EXPECT_EQ(offer->countFQuota, all);
}

TEST_F(BobaTeaTest, LeavingMidPourAndMidDrinkLeavesNothingBehind) {
    OpenFilled();
    Topping(0);
    tea()->OnClickShowCupTea();
    Topping(0);
    StepSeconds(0.6);
    Topping(1);
    for (int i = 0; i < 20; ++i) tea()->InitTopPing(1);  // a notice up
    StrawTo({0, -0.5f, 0});
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(FindObjectsOfType<BobaTeaController>(true).size(), 0u);
    EXPECT_EQ(Singleton<BobaTeaController>::Instance(), nullptr);
    EXPECT_EQ(ErrorCount(), 0);

    Open();
    EXPECT_EQ(tea()->countTopping, 0);
    EXPECT_TRUE(InCup().empty());
    EXPECT_FALSE(tea()->btnReset->activeSelf());
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: the tea drunk down leaves the cup's upper part showing the glass.
TEST_F(BobaTeaTest, TheFrameShowsTheTeaDrunkDown) {
    OpenFilled();
    testsupport::FrameCheck frames;
    const auto tea = frames.AreaOf(Body()->GetChild(0)->gameObject());
    ASSERT_FALSE(tea.empty());
    auto full = frames.Render("full");
    StrawTo({-0.9f, -1.3f, 0});
    StepSeconds(2);
    auto drunk = frames.Render("drunk");
    const auto cup = frames.AreaOf(this->tea()->transform()->Find("Glass")->gameObject());
    EXPECT_GT(testsupport::CompareRegion(full, drunk, testsupport::Grow(cup, -30)).changedShare, 0.2);
}

}  // namespace
