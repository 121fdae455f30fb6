#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/Haptics.h"
#include "engine/input/KeyCode.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/Controller.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/ShakeTrigger.h"
#include "game/toys/ToyRegistry.h"
#include "game/toys/XucXac/ColliderDado.h"
#include "game/toys/XucXac/Dice.h"
#include "game/toys/XucXac/Scene.h"
#include "game/toys/XucXac/Xucxac.h"
#include "support/EngineFixture.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

class XucXacTest : public testsupport::MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        ToyRegistry::Register("XUCXAC", "XucXac", &BuildXucXac);  // the real toy, not the fixture's stand-in
        BootToHome();
        input = std::make_unique<testsupport::InputHelpers>(*engine);
        input->Tilt({0, 0, -1});  // flat on the table, still
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell("XUCXAC")) << "the toy never opened";
        toy = controller()->scenaAttiva->GetComponent<Xucxac>();
        ASSERT_NE(toy, nullptr);
        gauge = CanvasProcessRelax::Instance();
        ASSERT_NE(gauge, nullptr);
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        StepFrames(2);
        ASSERT_EQ(toy->diceScripts.size(), 2u);
        errorsAtOpen = ErrorCount();
    }
    int ToyErrors() const { return ErrorCount() - errorsAtOpen; }
    Dice* Die(int i) const { return toy->diceScripts[static_cast<size_t>(i)].get(); }
    int Pulses() const { return Haptics::Current()->count(); }
    int Ticks() const {
        int n = 0;
        for (const auto& call : gauge->relaxCalls) n += call.countRate == 1;
        return n;
    }
    float SumScale() const { return toy->scrittaPunti->transform()->localScale.y; }
    // Turns a die so face `face` (1..6) looks up.
    static void FaceUp(Dice* die, int face, const Vector3& at) {
        const Vector3 n = die->numeri[static_cast<size_t>(face - 1)]->localPosition;
        const Quaternion q = FromToRotation(Normalized(n), kUp);
        die->transform()->SetPositionAndRotation(at, q);
        die->rigid->SetPosition(at);
        die->rigid->SetRotation(q);
    }
    // Shakes hard for `frames` frames, then the phone lies still again.
    void ShakeFor(int frames) {
        for (int i = 0; i < frames; ++i) input->Shake({i % 2 ? 3.f : -3.f, 0, 0}, 1);
    }

    std::unique_ptr<testsupport::InputHelpers> input;
    Xucxac* toy = nullptr;
    CanvasProcessRelax* gauge = nullptr;
    int errorsAtOpen = 0;
};

TEST_F(XucXacTest, OpensWithTheFirstSetInTheBoxAndItsGravity) {
    Open();
    EXPECT_EQ(home()->nameToySelect, "XUCXAC");
    EXPECT_EQ(Physics::gravity, Vector3(0, -25.81f, 0));
    ASSERT_TRUE(toy->diceSp);
    EXPECT_TRUE(toy->diceSp->activeSelf());
    EXPECT_EQ(toy->diceSp->transform()->parent(), toy->transform());
    ASSERT_EQ(toy->dadiRigid.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(toy->dadiRigid[static_cast<size_t>(i)].get(), Die(i)->rigid.get());
        EXPECT_EQ(Die(i)->rigid->collisionDetectionMode, CollisionDetectionMode::ContinuousDynamic);
        EXPECT_EQ(Die(i)->numeri.size(), 6u);
    }
    for (const auto& set : toy->dicePfs) EXPECT_FALSE(set->activeSelf());  // the templates stay hidden
    EXPECT_EQ(toy->scrittaLoss->text, "ROLLS: 0");
    EXPECT_EQ(SumScale(), 0);
    EXPECT_TRUE(toy->shakeTrigger->enabled());
    EXPECT_EQ(ToyErrors(), 0);
}

// The face whose marker stands highest wins; markers at or below -10 never do.
TEST_F(XucXacTest, GetNumeroReadsTheTopFaceAndALostDieReadsOne) {
    Open();
    Dice* die = Die(0);
    for (int face = 1; face <= 6; ++face) {
        FaceUp(die, face, {0, 1, 0});
        EXPECT_EQ(die->GetNumero(), face);
    }
    FaceUp(die, 6, {0, -20, 0});
    EXPECT_EQ(die->GetNumero(), 1);
    FaceUp(die, 3, {0, -10 - 0.5f * 0.8f, 0});  // the top marker at exactly -10
    EXPECT_EQ(die->GetNumero(), 1);
    FaceUp(die, 3, {0, -9.9f - 0.5f * 0.8f, 0});
    EXPECT_EQ(die->GetNumero(), 3);
}

TEST_F(XucXacTest, IsFermoBelowFiveHundredthsOnBothSpeeds) {
    Open();
    struct Case {
        Vector3 v, w;
        bool still;
    } cases[] = {{{0, 0, 0}, {0, 0, 0}, true},
                 {{0.049f, 0, 0}, {0, 0, 0}, true},
                 {{0.05f, 0, 0}, {0, 0, 0}, false},
                 {{0, 0, 0}, {0, 0.05f, 0}, false},
                 {{0.03f, 0.03f, 0.03f}, {0, 0, 0}, false}};
    Physics::gravity = kZero3;  // no step in between may change the speeds
    for (const Case& c : cases) {
        Die(0)->rigid->SetVelocity(c.v);
        Die(0)->rigid->SetAngularVelocity(c.w);
        EXPECT_EQ(Die(0)->IsFermo(), c.still) << c.v.x << " " << c.w.y;
    }
}

// The main action: a shake throws the dice about with a pulse per shaking frame; once
// it is over and both dice are still, the sum of their top faces pops up for a second
// and the roll is counted; the detector rests meanwhile.
TEST_F(XucXacTest, AShakeThrowsTheDiceThenTheirSumShowsAndTheRollCounts) {
    Open();
    StepSeconds(1);
    const Vector3 before0 = Die(0)->transform()->position();
    const int pulses = Pulses();
    ShakeFor(6);
    EXPECT_GE(Pulses() - pulses, 6);
    StepFrames(5);
    EXPECT_GT(Distance(Die(0)->transform()->position(), before0), 0.05f);

    ASSERT_TRUE(StepUntil([&] { return toy->isChecking; }, 2));
    EXPECT_FALSE(toy->shakeTrigger->enabled());
    ASSERT_TRUE(StepUntil([&] { return toy->rolls == 1; }, 10));
    EXPECT_TRUE(Die(0)->IsFermo());
    EXPECT_TRUE(Die(1)->IsFermo());
    EXPECT_TRUE(log.Contains("Fermi!"));
    const int sum = Die(0)->GetNumero() + Die(1)->GetNumero();
    EXPECT_EQ(toy->scrittaPunti->text, std::to_string(sum));
    EXPECT_EQ(toy->scrittaLoss->text, "ROLLS: 1");
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(SumScale(), 1);
    StepSeconds(1);
    EXPECT_EQ(SumScale(), 0);
    EXPECT_FALSE(toy->isChecking);
    EXPECT_TRUE(toy->shakeTrigger->enabled());

    // For the next roll the detector is back.
    ShakeFor(4);
    ASSERT_TRUE(StepUntil([&] { return toy->rolls == 2; }, 12));
    EXPECT_EQ(toy->scrittaLoss->text, "ROLLS: 2");
    EXPECT_EQ(ToyErrors(), 0);
}

// Released space ends a shake that never was: the roll still counts. A second end of
// shake during the check restarts it, so one roll is counted, not two.
TEST_F(XucXacTest, TheSpaceKeyCountsARollAndAShakeOverDuringACheckRestartsIt) {
    Open();
    StepSeconds(1.5);                       // the dice have landed
    Die(0)->rigid->SetVelocity({0, 4, 0});  // in the air: the check waits
    input->KeyDown(KeyCode::Space);
    input->KeyUp(KeyCode::Space);
    EXPECT_TRUE(toy->isChecking);
    StepFrames(2);
    EXPECT_EQ(toy->rolls, 0);
    toy->FineShake();
    EXPECT_TRUE(toy->isChecking);
    ASSERT_TRUE(StepUntil([&] { return toy->rolls >= 1; }, 6));
    StepSeconds(2);
    EXPECT_EQ(toy->rolls, 1);
    EXPECT_EQ(log.Count("Fermi!"), 1);
    EXPECT_FALSE(toy->isChecking);
    EXPECT_TRUE(toy->shakeTrigger->enabled());
    // Return throws the dice once (the keyboard's stand-in for a shaking frame).
    const int pulses = Pulses();
    input->PressKey(KeyCode::Return);
    EXPECT_EQ(Pulses() - pulses, 1);
}

// A hard, long shake never throws a die out of the box, so the check always ends.
TEST_F(XucXacTest, HardShakesKeepTheDiceInTheBox) {
    Open();
    toy->potenzaShake = 40;
    toy->potenzaShakeY = 60;
    ShakeFor(40);
    for (int i = 0; i < 2; ++i) {
        const Vector3 p = Die(i)->transform()->position();
        EXPECT_LT(std::fabs(p.x), 2.3f);
        EXPECT_LT(std::fabs(p.z), 2.3f);
        EXPECT_GT(p.y, 0);
        EXPECT_LT(p.y, 4.1f);
    }
    ASSERT_TRUE(StepUntil([&] { return toy->rolls == 1; }, 15));
}

// A rattle changes the pitch every time but starts the sound (and ticks the gauge)
// only when the source is idle; a rattle trigger rattles only above its threshold.
TEST_F(XucXacTest, RattlesTickTheGaugeOnlyWhenTheSourceIsIdle) {
    Open();
    Dice* die = Die(0);
    AudioSource* source = die->audioSource.get();
    source->Stop();
    int ticks = Ticks();
    die->Rumore();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(Ticks() - ticks, 1);
    const float pitch = source->pitch;
    EXPECT_GE(pitch, 0.9f);
    EXPECT_LE(pitch, 1.25f);
    die->Rumore();
    EXPECT_EQ(Ticks() - ticks, 1);

    source->Stop();
    auto* rattle = die->gameObject()->GetComponentInChildren<ColliderDado>();
    ASSERT_NE(rattle, nullptr);
    rattle->velocita = rattle->sogliaSuono;  // not above it
    rattle->OnTriggerEnter(nullptr);
    EXPECT_FALSE(source->isPlaying());
    rattle->velocita = rattle->sogliaSuono + 0.1f;
    rattle->OnTriggerEnter(nullptr);
    EXPECT_TRUE(source->isPlaying());
}

// A locked set costs its video; once earned the old set goes and the new one rolls.
TEST_F(XucXacTest, ALockedDiceSetIsEarnedByItsVideoAndReplacesThePlacedOne) {
    remote()->configAds.isResetSkinModelNewDay = true;
    Open();
    const Ref<GameObject> first = toy->diceSp;
    auto* button = toy->iconRewards[1]->transform()->parent()->gameObject()->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    StepFrames(2);
    EXPECT_EQ(toy->diceSp.get(), first.get());  // nothing changes before the reward
    StepSeconds(5);
    EXPECT_EQ(CountEvent("model_XUCXAC", "XUCXAC_2"), 1);
    EXPECT_FALSE(first);
    ASSERT_TRUE(toy->diceSp);
    EXPECT_FALSE(toy->iconRewards[1]->activeSelf());
    EXPECT_EQ(scene().FindObjectsOfType<Dice>().size(), 2u);  // active ones: the new pair only
    ShakeFor(3);
    ASSERT_TRUE(StepUntil([&] { return toy->rolls == 1; }, 10));
}

TEST_F(XucXacTest, LeavingMidCheckLeavesNothingBehindAndPutsGravityBack) {
    Open();
    ShakeFor(5);
    ASSERT_TRUE(StepUntil([&] { return toy->isChecking; }, 2));
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_EQ(Physics::gravity, Vector3(0, -9.81f, 0));
    EXPECT_TRUE(scene().FindObjectsOfType<Xucxac>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<Dice>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<ModelOfferControl>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<Rigidbody>(true).empty());
    const int objectsAtHome = scene().ObjectCount();
    const int timersAtHome = scene().TimerCount();
    const int coroutinesAtHome = scene().CoroutineCount();
    const int tweensAtHome = Tween::TotalActiveTweens();
    const int pulses = Pulses();
    ShakeFor(5);
    EXPECT_EQ(Pulses(), pulses);

    Open();
    EXPECT_EQ(toy->rolls, 0);
    EXPECT_EQ(toy->scrittaLoss->text, "ROLLS: 0");
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_EQ(scene().TimerCount(), timersAtHome);
    EXPECT_EQ(scene().CoroutineCount(), coroutinesAtHome);
    EXPECT_EQ(Tween::TotalActiveTweens(), tweensAtHome);
}

// On the rendered frames: a shake moves the dice, and when they are still their sum
// pops up over the box where nothing showed before.
TEST_F(XucXacTest, TheRenderedFrameShowsTheDiceThrownAndTheirSum) {
    Open();
    StepSeconds(1);
    testsupport::FrameCheck frames;
    const auto before = frames.Render("before");
    const testsupport::FrameRect diceArea = frames.AreaOf(toy->diceSp.get());
    ASSERT_FALSE(diceArea.empty());
    ShakeFor(6);
    ASSERT_TRUE(StepUntil([&] { return toy->rolls == 1; }, 10));
    StepSeconds(0.3);
    const auto shown = frames.Render("sum");
    EXPECT_GT(testsupport::CompareRegion(before, shown, diceArea).changedShare, 0.1);

    const Camera* cam = toy->gameObject()->GetComponentInChildren<Camera>();
    ASSERT_NE(cam, nullptr);
    const Vector3 at = cam->WorldToScreenPoint(toy->scrittaPunti->transform()->position());
    int x = 0, row = 0;
    frames.ToFrame(at.x, at.y, x, row);
    const testsupport::FrameRect sumArea{x - 50, row - 50, x + 50, row + 50};
    EXPECT_GT(testsupport::CompareRegion(before, shown, sumArea).changedShare, 0.05);
    StepSeconds(1.5);
    const auto hidden = frames.Render("hidden");
    EXPECT_GT(testsupport::CompareRegion(shown, hidden, sumArea).changedShare, 0.05);
}

}  // namespace
