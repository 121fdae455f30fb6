/*
 * Plays a game of pressing crocodile teeth as a player would, entering from the home screen and
 * tapping teeth at their world positions. Nine teeth sink harmlessly and one shuts the jaw and
 * ends the game. The fixture boots to the home screen, and the tests then open the toy themselves,
 * because one sets remote config first and another visits twice. Lookups go through the toy's
 * current crocodile copy, which a reset or model change replaces. Sounds, pulses, ticks and offer
 * actions are running totals, so a test either compares with a value taken earlier or counts on
 * from its own first press.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/Controller.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toys/Casau/CrocodileController.h"
#include "game/toys/Casau/ModelCrocodile.h"
#include "game/toys/Casau/Scene.h"
#include "game/toys/Casau/ToothCrocodile.h"
#include "game/toys/ToyRegistry.h"
#include "support/EngineFixture.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

// Holds raw pointers to the toy and the gauge that are valid for one visit only; Open() fetches
// them again after a return to the home screen.
class CasauTest : public testsupport::MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        ToyRegistry::Register("CASAU", "Casau", &BuildCasau);
        BootToHome();
        input = std::make_unique<testsupport::InputHelpers>(*engine);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell("CASAU")) << "the toy never opened";
        toy = controller()->scenaAttiva->GetComponent<CrocodileController>();
        ASSERT_NE(toy, nullptr);
        gauge = CanvasProcessRelax::Instance();
        ASSERT_NE(gauge, nullptr);
        // Hidden so that the popup can't lie over the teeth when they are tapped.
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        StepFrames(2);
        ASSERT_NE(Model(), nullptr);
        ASSERT_EQ(Model()->toothCrocodiles.size(), 10u);
        // Taken last, so ToyErrors() counts just what is logged once the toy is up and its ten
        // teeth are in place.
        errorsAtOpen = ErrorCount();
    }
    int ToyErrors() const { return ErrorCount() - errorsAtOpen; }
    // Looked up on every call rather than stored: a reset destroys the copy, and a kept pointer
    // would dangle. Gives null while there is no copy.
    ModelCrocodile* Model() const { return toy->itemSp ? toy->itemSp->GetComponent<ModelCrocodile>() : nullptr; }
    ToothCrocodile* Tooth(int i) const { return Model()->toothCrocodiles[static_cast<size_t>(i)].get(); }
    // Index of the first tooth that bites, or -1. Callers hand the result straight to Press(),
    // which needs a real index, so they rely on the crocodile having a biting tooth.
    int Biting() const {
        for (int i = 0; i < 10; ++i)
            if (Tooth(i)->isOver) return i;
        return -1;
    }
    // Filters on isOver alone, so a tooth already pressed stays in the list and Safe()[0] names
    // the same tooth before and after its press.
    std::vector<int> Safe() const {
        std::vector<int> out;
        for (int i = 0; i < 10; ++i)
            if (!Tooth(i)->isOver) out.push_back(i);
        return out;
    }
    // Reads the tooth's position at the time of the tap, so it still hits after the crocodile has
    // turned. The extra frame lets the toy react before the test looks.
    void Press(int i) {
        input->Tap(testsupport::World(Tooth(i)->transform()->position()));
        StepFrames(1);
    }
    // Brings the angle into the signed range around 0, so a head pitch stored as 320 reads as -40,
    // the open jaw; 0 is shut.
    float JawAngle() const { return Mathf::DeltaAngle(0, Model()->Head->localEulerAngles().x); }
    bool ResetShown() const { return Model()->btnReset->activeSelf(); }
    int Pulses() const { return Haptics::Current()->count(); }
    // Counts the gauge calls with a rate of 1; calls with another rate are left out.
    int Ticks() const {
        int n = 0;
        for (const auto& call : gauge->relaxCalls) n += call.countRate == 1;
        return n;
    }
    static int Played(const std::string& clip) {
        int n = 0;
        for (const auto& p : AudioMixer::Current()->played()) n += p.clip == clip;
        return n;
    }
    int OfferActions() const { return ModelOfferControl::Instance()->countIntQuota; }

    std::unique_ptr<testsupport::InputHelpers> input;
    CrocodileController* toy = nullptr;
    CanvasProcessRelax* gauge = nullptr;
    int errorsAtOpen = 0;
};

TEST_F(CasauTest, OpensWithTheMouthOpenAndOneBitingTooth) {
    Open();
    EXPECT_EQ(CrocodileController::Instance(), toy);
    EXPECT_EQ(toy->idItem, 0);
    EXPECT_EQ(toy->itemSp->transform()->parent(), toy->transform());
    // Both turning axes are the first child of the spawned copy, so they have to be set again
    // whenever the copy is replaced.
    EXPECT_EQ(toy->asseX.get(), toy->itemSp->transform()->GetChild(0));
    EXPECT_EQ(toy->asseY.get(), toy->asseX.get());
    // The listed models stay hidden; the crocodile in play is a separate object under the toy.
    for (const auto& model : toy->modelCrocodiles) EXPECT_FALSE(model->activeSelf());
    EXPECT_NEAR(JawAngle(), -40, 1e-3);
    EXPECT_EQ(Safe().size(), 9u);
    EXPECT_FALSE(ResetShown());
    EXPECT_FALSE(Model()->isGameOver);
    EXPECT_EQ(ToyErrors(), 0);
}

// The main action: each safe tooth sinks with its click and a relax tick; with one tooth
// left the reset shows, no bite and no offer action yet; the last tooth bites.
TEST_F(CasauTest, NineSafeTeethShowTheResetAndTheTenthBites) {
    Open();
    const int pulses = Pulses();
    const int ticks = Ticks();
    const int actions = OfferActions();
    // Listed once before the first press; the nine indices hold for the whole loop.
    const std::vector<int> safe = Safe();
    for (size_t k = 0; k < safe.size(); ++k) {
        ToothCrocodile* tooth = Tooth(safe[k]);
        const float y = tooth->transform()->localPosition.y;
        Press(safe[k]);
        EXPECT_TRUE(tooth->isDown);
        StepSeconds(0.3);
        EXPECT_NEAR(tooth->transform()->localPosition.y, y - 0.3f, 1e-4);
        EXPECT_EQ(Played("Casau_Click"), static_cast<int>(k) + 1);
        EXPECT_EQ(Ticks() - ticks, static_cast<int>(k) + 1);
        // True at k = 8 only: the ninth safe tooth brings up the reset, the eighth must not.
        EXPECT_EQ(ResetShown(), k + 1 == safe.size()) << k;
    }
    EXPECT_FALSE(Model()->isGameOver);
    EXPECT_EQ(Pulses(), pulses);
    EXPECT_EQ(Played("Casau_Bite"), 0);
    EXPECT_EQ(OfferActions(), actions);
    EXPECT_NEAR(JawAngle(), -40, 1e-3);

    // The biting tooth clicks and ticks like the others, hence 10 of each, and adds the pulse, the
    // bite sound and the offer action.
    Press(Biting());
    EXPECT_EQ(Played("Casau_Click"), 10);
    EXPECT_EQ(Ticks() - ticks, 10);
    EXPECT_EQ(Pulses(), pulses + 1);
    EXPECT_EQ(Played("Casau_Bite"), 1);
    EXPECT_TRUE(Model()->isGameOver);
    EXPECT_EQ(OfferActions(), actions + 1);
    StepSeconds(0.2);
    EXPECT_NEAR(JawAngle(), 0, 1e-3);
    EXPECT_EQ(ToyErrors(), 0);
}

// The biting tooth first ends the game at once; the other teeth stay up until the reset,
// which brings a fresh, open crocodile.
TEST_F(CasauTest, TheBitingToothFirstEndsTheGameUntilTheReset) {
    Open();
    const int bite = Biting();
    Press(bite);
    EXPECT_TRUE(Model()->isGameOver);
    EXPECT_TRUE(ResetShown());
    EXPECT_EQ(Played("Casau_Click"), 1);
    EXPECT_EQ(Played("Casau_Bite"), 1);
    StepSeconds(0.3);
    // A tooth sure to differ from the biting one: 1 if tooth 0 bites, else 0.
    const int other = bite == 0 ? 1 : 0;
    Press(other);
    Press(bite);
    StepSeconds(0.3);
    EXPECT_FALSE(Tooth(other)->isDown);
    EXPECT_EQ(Played("Casau_Click"), 1);
    EXPECT_EQ(Played("Casau_Bite"), 1);

    // The reference turns false once its object is destroyed, which proves that the reset replaced
    // the old copy instead of reusing it.
    const Ref<GameObject> old = toy->itemSp;
    Model()->btnReset->GetComponent<Button>()->onClick.Invoke();
    StepFrames(2);
    EXPECT_FALSE(old);
    ASSERT_NE(Model(), nullptr);
    EXPECT_FALSE(Model()->isGameOver);
    EXPECT_FALSE(ResetShown());
    EXPECT_NEAR(JawAngle(), -40, 1e-3);
    EXPECT_EQ(Safe().size(), 9u);
    EXPECT_EQ(toy->asseX.get(), toy->itemSp->transform()->GetChild(0));
    Press(Safe()[0]);
    // The record runs on through the reset: one click from the bite before it, one from this
    // press.
    EXPECT_EQ(Played("Casau_Click"), 2);
    EXPECT_EQ(ToyErrors(), 0);
}

// A reset or a model change in the middle of the snap and the sink runs nothing on the
// destroyed copy.
TEST_F(CasauTest, AResetOrModelChangeMidTweenLeavesNothingRunning) {
    remote()->configAds.isResetSkinModelNewDay = true;
    Open();
    // Pressed back to back so that the sink and the jaw snap are both under way when InitGame()
    // replaces the copy.
    Press(Safe()[0]);
    Press(Biting());
    const int tweens = Tween::TotalActiveTweens();
    EXPECT_GE(tweens, 1);
    toy->InitGame();
    // Longer than the 0.3 s sink and the 0.2 s snap, so a tween left on the destroyed copy would
    // have had time to run and log an error.
    StepSeconds(0.5);
    EXPECT_EQ(scene().FindObjectsOfType<ModelCrocodile>().size(), 1u);
    Press(Safe()[0]);
    toy->OnEarned(2);  // the reward of model 2
    StepSeconds(0.5);
    EXPECT_EQ(toy->idItem, 2);
    EXPECT_EQ(toy->itemSp->name, toy->modelCrocodiles[2]->name);
    EXPECT_EQ(scene().FindObjectsOfType<ModelCrocodile>().size(), 1u);
    EXPECT_FALSE(toy->iconRewards[2]->activeSelf());
    EXPECT_TRUE(home()->GetItemSkinReward(2, ""));
    EXPECT_EQ(ToyErrors(), 0);
}

// Paused, teeth ignore presses but the crocodile still turns under the finger.
TEST_F(CasauTest, PauseStopsTheTeethButNotTheRotation) {
    Open();
    home()->isGamePause = true;
    Press(Safe()[0]);
    EXPECT_FALSE(Tooth(Safe()[0])->isDown);
    EXPECT_EQ(Played("Casau_Click"), 0);
    const Quaternion before = toy->asseX->rotation();
    input->Drag({testsupport::Viewport(0.2f, 0.6f), testsupport::Viewport(0.7f, 0.6f)}, 0.3);
    EXPECT_GT(Angle(toy->asseX->rotation(), before), 5);
    home()->isGamePause = false;
    // The same tooth now sinks, so it was the pause that held it and not a missed tap.
    Press(Safe()[0]);
    EXPECT_TRUE(Tooth(Safe()[0])->isDown);
}

// Compares two visits that both end mid-bite. The baselines come after the first one, so objects
// the shell creates once and keeps don't count as leftovers; the second visit must then return to
// exactly the same numbers.
TEST_F(CasauTest, LeavingMidBiteLeavesNothingBehind) {
    Open();
    Press(Biting());
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    // The true argument includes inactive objects, so a toy merely hidden would fail here.
    EXPECT_TRUE(scene().FindObjectsOfType<CrocodileController>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<ToothCrocodile>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<ModelOfferControl>(true).empty());
    const int objectsAtHome = scene().ObjectCount();
    const int coroutinesAtHome = scene().CoroutineCount();
    const int tweensAtHome = Tween::TotalActiveTweens();
    StepSeconds(5);  // the shell's connection re-check after a sound has run
    const int timersAtHome = scene().TimerCount();

    Open();
    EXPECT_FALSE(Model()->isGameOver);
    EXPECT_NEAR(JawAngle(), -40, 1e-3);
    Press(Biting());  // as on the first visit, so the shell's own timers match
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_EQ(scene().CoroutineCount(), coroutinesAtHome);
    EXPECT_EQ(Tween::TotalActiveTweens(), tweensAtHome);
    // The same wait as before the timer baseline, so both counts are taken at the same point after
    // leaving.
    StepSeconds(5);
    EXPECT_EQ(scene().TimerCount(), timersAtHome);
}

// On the rendered frames: the bite shuts the jaw over the teeth.
TEST_F(CasauTest, TheRenderedFrameShowsTheJawSnapShut) {
    Open();
    testsupport::FrameCheck frames;
    const auto open = frames.Render("open");
    // Measured with the jaw open and used for both frames, so the comparison covers the same
    // pixels.
    const testsupport::FrameRect area = frames.AreaOf(toy->asseX->gameObject());
    ASSERT_FALSE(area.empty());
    Press(Biting());
    StepSeconds(0.3);
    const auto shut = frames.Render("shut");
    EXPECT_GT(testsupport::CompareRegion(open, shut, area).changedShare, 0.1);
    // The button was hidden in the open frame, so its area must change from the background to the
    // button.
    EXPECT_GT(testsupport::CompareRegion(open, shut, frames.AreaOf(Model()->btnReset.get())).changedShare, 0.3);
}

}  // namespace
