/*
 * Checks the punching-bag toy: first the two torque functions on their own, then the whole toy
 * opened from the home screen and played with simulated fingers. Open must run first in a fixture
 * test, because it fills the bag and gauge pointers and the error baseline that the helpers read.
 * Taps and drags are aimed by projecting a named hit zone through the main camera, and results are
 * read from hinge angles, sound, haptic and relax counters and the bag's own fields. Counters are
 * compared as differences around an action, so what happened earlier does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/CameraShake.h"
#include "engine/fx/Haptics.h"
#include "engine/physics3d/HingeJoint.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/Controller.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toys/DamBoc/BoxingItem.h"
#include "game/toys/DamBoc/BoxingSandbag.h"
#include "game/toys/DamBoc/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/EngineFixture.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"

using namespace engine;
using namespace game;

namespace {

// Draws 400 torques per side and strength and checks their bounds and spread. For the left side at
// p 40, z must lie in -50 to -30, while x is a fixed 20 and y is zero.
TEST(BoxingTorque, SidePunchesStayInTheirRanges) {
    struct Case {
        const char* name;
        Vector3 (*torque)(float);
        float low, high;  // of z, in units of p
    };
    const Case cases[] = {{"right", &BoxingSandbag::TorqueDestra, 0.75f, 1.25f},
                          {"left", &BoxingSandbag::TorqueSinistra, -1.25f, -0.75f}};
    for (const Case& c : cases)
        for (float p : {100.f, 40.f}) {
            SCOPED_TRACE(std::string(c.name) + " p " + std::to_string(p));
            // A fixed seed makes the 400 draws repeatable, so the spread check below cannot fail
            // by chance on one run and pass on the next.
            Random::InitState(25);
            float lowest = 1e9f, highest = -1e9f;
            for (int i = 0; i < 400; ++i) {
                const Vector3 t = c.torque(p);
                EXPECT_FLOAT_EQ(t.x, p * 0.5f);
                EXPECT_EQ(t.y, 0);
                lowest = std::min(lowest, t.z);
                highest = std::max(highest, t.z);
            }
            EXPECT_GE(lowest, c.low * p - 1e-3f);
            EXPECT_LE(highest, c.high * p + 1e-3f);
            // The range is half of p wide, from 0.75 to 1.25, so at p 100 the draws may span at
            // most 50 and must span more than 40.
            EXPECT_LT(highest - lowest, 0.5f * p + 1e-3f);
            EXPECT_GT(highest - lowest, 0.4f * p);  // the draws spread over the range
        }
}

class DamBocTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy("DAMBOC", "DamBoc", &BuildDamBoc);
    }

    // The ASSERT macros return from this helper only, so after a failed opening the test body
    // still goes on with whatever pointers were set by then.
    void Open() {
        ASSERT_TRUE(OpenToyFromCell("DAMBOC")) << "the toy never opened";
        bag = controller()->scenaAttiva->GetComponent<BoxingSandbag>();
        ASSERT_NE(bag, nullptr);
        gauge = CanvasProcessRelax::Instance();
        ASSERT_NE(gauge, nullptr);
        // The popup is optional: it is switched off if the scene has one, so that it is not
        // showing during the test.
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        StepFrames(2);
        ASSERT_TRUE(bag->boxSp);
        // Taken last, so errors logged while booting or opening are not counted by ToyErrors.
        errorsAtOpen = ErrorCount();
    }
    int ToyErrors() const { return ErrorCount() - errorsAtOpen; }

    // Searches inactive children too. With duplicate names the last match wins, and an unknown
    // name gives null, which On would dereference.
    Transform* ZoneOf(const std::string& name) const {
        Transform* found = nullptr;
        for (Transform* t : bag->boxSp->GetComponentsInChildren<Transform>(true))
            if (t->gameObject()->name == name) found = t;
        return found;
    }
    // dy is a world-space offset added before the projection, so a drag from 1.2 to -1.2 runs down
    // through the zone whatever the screen scale.
    testsupport::At On(const std::string& zone, float dy = 0) const {
        const Vector3 p = Camera::main()->WorldToScreenPoint(ZoneOf(zone)->position() + Vector3(0, dy, 0));
        return testsupport::Pixels(p.x, p.y);
    }
    float SideAngle() const { return bag->asta->gameObject()->GetComponent<HingeJoint>()->angle(); }
    float BackAngle() const { return bag->astaX->gameObject()->GetComponent<HingeJoint>()->angle(); }
    int Thumps() const { return AudioMixer::Current()->PlayCount("BagPunch"); }
    int Pulses() const { return Haptics::Current()->count(); }
    // Counts only relax calls whose rate is exactly 1; calls with another rate are ignored.
    int Ticks() const {
        int n = 0;
        for (const auto& call : gauge->relaxCalls) n += call.countRate == 1;
        return n;
    }
    // The button sits on the icon's parent. Its handler is invoked directly, so no pointer input
    // or hit test is involved.
    void Click(int i) const {
        bag->iconRewards[static_cast<size_t>(i)]->transform()->parent()->gameObject()->GetComponent<Button>()->onClick.Invoke();
    }

    // Both pointers are raw and are set again by Open. After leaving the toy they are stale until
    // the next Open.
    BoxingSandbag* bag = nullptr;
    CanvasProcessRelax* gauge = nullptr;
    int errorsAtOpen = 0;
};

TEST_F(DamBocTest, OpensWithTheFirstBagHangingStill) {
    Open();
    EXPECT_EQ(home()->nameToySelect, "DAMBOC");
    EXPECT_EQ(bag->indexBox, 0);
    EXPECT_EQ(bag->boxSp->transform()->parent(), bag->transform());
    auto* item = bag->boxSp->GetComponent<BoxingItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(bag->asta.get(), item->asta.get());
    EXPECT_EQ(bag->astaX.get(), item->astaX.get());
    // The models in the list stay inactive; the bag in play is the separate object in boxSp.
    for (const auto& model : bag->boxings) EXPECT_FALSE(model->activeSelf());
    EXPECT_EQ(bag->scrittaPugni->text, "0");
    // An active icon marks a bag still to be unlocked, so the first bag has none and the second
    // does.
    EXPECT_FALSE(bag->iconRewards[0]->activeSelf());
    EXPECT_TRUE(bag->iconRewards[1]->activeSelf());
    // Two seconds of physics without a punch show that the hinges hold the bag at rest, not merely
    // that it starts there.
    StepSeconds(2);
    EXPECT_NEAR(SideAngle(), 0, 1);
    EXPECT_NEAR(BackAngle(), 0, 1);
    EXPECT_EQ(ToyErrors(), 0);
}

// Each zone's press punches: the bag swings its way and settles, with the thump, a
// relax tick, a pulse, a shake, the spark at the finger and the counter up by one.
TEST_F(DamBocTest, APressOnEachZonePunchesAndTheBagSwingsThenSettles) {
    struct Case {
        const char* zone;
        float side;  // sign of the sideways swing; 0 for the centre's back swing
    };
    const Case cases[] = {{"HitRight", 1}, {"HitLeft", -1}, {"HitCentre", 0}};
    Open();
    auto* shake = bag->cameraShake.get();
    ASSERT_NE(shake, nullptr);
    int punches = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const int thumps = Thumps(), pulses = Pulses(), ticks = Ticks();
        // The target is projected anew for each zone, just before the tap, from where the zone is
        // at that moment.
        const testsupport::At at = On(c.zone);
        input->Tap(at);
        ++punches;
        EXPECT_EQ(bag->numPugni, punches);
        EXPECT_EQ(bag->scrittaPugni->text, std::to_string(punches));
        EXPECT_EQ(Thumps() - thumps, 1);
        EXPECT_EQ(Pulses() - pulses, 1);
        EXPECT_EQ(Ticks() - ticks, 1);
        EXPECT_GT(shake->activeShakes(), 0);
        EXPECT_TRUE(bag->particellaTransformSystem->isPlaying());
        // A loose bound: the spark belongs where the finger meets the bag, not exactly at the
        // zone's centre.
        EXPECT_LT(Distance(bag->particellaTransform->position(), ZoneOf(c.zone)->position()), 1.8f);
        float most = 0, mostBack = 0;
        for (int i = 0; i < 40; ++i) {
            StepFrames(1);
            // Keeps the signed angle with the largest magnitude, so that the direction can be
            // checked as well as the size.
            if (std::abs(SideAngle()) > std::abs(most)) most = SideAngle();
            mostBack = std::max(mostBack, std::abs(BackAngle()));
        }
        if (c.side != 0) {
            // Multiplying by the expected sign lets one check serve both sides: a left punch
            // peaking at -20 gives 20, while a swing the wrong way gives a negative number.
            EXPECT_GT(most * c.side, 5) << "the bag swings away from the punch";
        } else {
            EXPECT_GT(mostBack, 5);
        }
        EXPECT_LE(std::abs(most), 41);
        // The bag must be back at rest before the next zone, or the leftover swing would count
        // towards that zone's peak.
        StepSeconds(8);
        EXPECT_NEAR(SideAngle(), 0, 2);
        EXPECT_NEAR(BackAngle(), 0, 2);
    }
    EXPECT_EQ(ToyErrors(), 0);
}

// Drags on the side zones punch again once tempoTraColpi has passed; with 0 a swipe lands
// in every frame the finger moves. A drag on the centre is one punch only.
TEST_F(DamBocTest, DragsPunchOnTheSidesAfterEachPause) {
    Open();
    ModelOfferControl::Instance()->modelOfferData.Quota_Model = 1000;  // no offer popup in the way
    bag->tempoTraColpi = 0;
    StepFrames(1);
    EXPECT_TRUE(bag->canHit);
    int before = bag->numPugni;
    // Half a second at 60 frames per second is about 30 moves, and the press itself punches too,
    // so the bounds leave some room on both sides.
    input->Drag({On("HitRight", 1.2f), On("HitRight", -1.2f)}, 0.5);
    const int dragged = bag->numPugni - before;
    EXPECT_GE(dragged, 25);  // about 30 frames of moves
    EXPECT_LE(dragged, 32);
    StepSeconds(6);

    before = bag->numPugni;
    input->Drag({On("HitCentre", 1.2f), On("HitCentre", -1.2f)}, 0.5);
    // The single punch comes from the press; the moves that follow add none.
    EXPECT_EQ(bag->numPugni - before, 1);
    StepSeconds(6);

    bag->tempoTraColpi = 0.15f;
    before = bag->numPugni;
    input->Drag({On("HitLeft", 1.2f), On("HitLeft", -1.2f)}, 0.5);
    // Half a second holds three full pauses of 0.15 s, so the press and about three swipes give
    // four punches, with one either way allowed.
    EXPECT_GE(bag->numPugni - before, 3);
    EXPECT_LE(bag->numPugni - before, 5);
    EXPECT_EQ(ToyErrors(), 0);
}

TEST_F(DamBocTest, ASwipeAtThePreviousPositionDoesNothing) {
    Open();
    input->Tap(On("HitRight"));
    StepFrames(2);
    ASSERT_TRUE(bag->canHit || bag->tempoTraColpi > 0);
    StepSeconds(1);
    // The pause must be over here. Otherwise the swipes below would be refused for that reason and
    // the test would prove nothing about the position.
    ASSERT_TRUE(bag->canHit);
    const int before = bag->numPugni;
    Tocco same;
    same.posizione = bag->previousToccoPosition;
    // Both handlers must ignore a finger that has not moved, and must leave canHit alone, since
    // the moved swipe below lands without any waiting.
    bag->ColpitoDestraSwipe(same);
    bag->ColpitoSinistraSwipe(same);
    EXPECT_EQ(bag->numPugni, before);
    Tocco moved = same;
    moved.posizione.x += 0.01f;
    bag->ColpitoSinistraSwipe(moved);
    EXPECT_EQ(bag->numPugni, before + 1);
    // A swipe that lands starts the pause again.
    EXPECT_FALSE(bag->canHit);
}

// Under a popup nothing lands: no sound, count, tick or offer action.
TEST_F(DamBocTest, NoPunchLandsWhileThePauseIsSet) {
    Open();
    auto* offer = ModelOfferControl::Instance();
    ASSERT_NE(offer, nullptr);
    const int thumps = Thumps(), pulses = Pulses(), ticks = Ticks();
    // The offer's own counter is watched as well, because a landed punch also moves it on by one.
    const int counted = offer->countIntQuota;
    home()->isGamePause = true;
    for (const char* zone : {"HitLeft", "HitRight", "HitCentre"}) input->Tap(On(zone));
    input->Drag({On("HitRight", 1.2f), On("HitRight", -1.2f)}, 0.4);
    StepFrames(10);
    EXPECT_EQ(bag->numPugni, 0);
    EXPECT_EQ(Thumps(), thumps);
    EXPECT_EQ(Pulses(), pulses);
    EXPECT_EQ(Ticks(), ticks);
    EXPECT_EQ(offer->countIntQuota, counted);
    EXPECT_NEAR(SideAngle(), 0, 1);
    home()->isGamePause = false;
    // The same kind of tap lands once the flag is cleared, which shows that the flag, not a missed
    // aim, held back the earlier ones.
    input->Tap(On("HitLeft"));
    EXPECT_EQ(bag->numPugni, 1);
    EXPECT_EQ(offer->countIntQuota, counted + 1);
}

// A locked bag costs its video; the new bag replaces the old one and the count stays.
TEST_F(DamBocTest, ChangingTheBagKeepsThePunchCount) {
    remote()->configAds.isResetSkinModelNewDay = true;
    Open();
    input->Tap(On("HitRight"));
    input->Tap(On("HitLeft"));
    ASSERT_EQ(bag->numPugni, 2);
    // A Ref turns false once its object is destroyed, so it can show below that the old bag is
    // really gone; a raw pointer could not.
    const Ref<GameObject> first = bag->boxSp;
    Click(2);
    StepSeconds(5);
    // The event name counts from one, so index 2 is reported as DAMBOC_3.
    EXPECT_EQ(CountEvent("model_DAMBOC", "DAMBOC_3"), 1);
    EXPECT_FALSE(first);
    ASSERT_TRUE(bag->boxSp);
    EXPECT_EQ(bag->indexBox, 2);
    EXPECT_EQ(bag->boxSp->name, bag->boxings[2]->name);
    // The hinge reference must move to the new bag along with boxSp, or it would still refer to
    // the destroyed one.
    EXPECT_EQ(bag->asta.get(), bag->boxSp->GetComponent<BoxingItem>()->asta.get());
    EXPECT_EQ(bag->numPugni, 2);
    EXPECT_EQ(bag->scrittaPugni->text, "2");
    EXPECT_FALSE(bag->iconRewards[2]->activeSelf());
    // The unlock is also recorded in the shell, not just shown by the hidden icon.
    EXPECT_TRUE(home()->GetItemSkinReward(2, ""));
    StepSeconds(1);
    input->Tap(On("HitCentre"));
    EXPECT_EQ(bag->numPugni, 3);
    EXPECT_EQ(ToyErrors(), 0);
}

TEST_F(DamBocTest, LeavingMidSwingLeavesNothingBehind) {
    Open();
    input->Tap(On("HitRight"));
    input->Tap(On("HitCentre"));
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_TRUE(scene().FindObjectsOfType<BoxingSandbag>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<CameraShake>(true).empty());
    // The baseline is taken after the first visit, so anything a first opening creates once and
    // keeps is not mistaken for a leak. A second visit must then return to the same counts.
    const int objectsAtHome = scene().ObjectCount();
    const int timersAtHome = scene().TimerCount();
    const int coroutinesAtHome = scene().CoroutineCount();
    const int tweensAtHome = Tween::TotalActiveTweens();

    Open();
    // A new visit starts from zero; the count survives a change of bag but not leaving the toy.
    EXPECT_EQ(bag->numPugni, 0);
    EXPECT_NEAR(SideAngle(), 0, 1);
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_EQ(scene().TimerCount(), timersAtHome);
    EXPECT_EQ(scene().CoroutineCount(), coroutinesAtHome);
    EXPECT_EQ(Tween::TotalActiveTweens(), tweensAtHome);
}

// On the rendered frames: a punch swings the bag and lights the spark.
TEST_F(DamBocTest, TheRenderedFrameShowsTheBagSwing) {
    Open();
    testsupport::FrameCheck frames;
    const auto before = frames.Render("before");
    // The area is measured while the bag hangs still, so both frames are compared over the same
    // pixels.
    const testsupport::FrameRect area = frames.AreaOfTree(bag->boxSp.get());
    ASSERT_FALSE(area.empty());
    input->Tap(On("HitLeft"));
    // Twelve frames are 0.2 s, which catches the bag in mid-swing, well before it settles.
    StepFrames(12);
    const auto after = frames.Render("punched");
    EXPECT_GT(testsupport::CompareRegion(before, after, area).changedShare, 0.1);
}

}  // namespace
