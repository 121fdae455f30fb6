/*
 * Drives the doll toy through the test shell with simulated input and stepped frames, then checks
 * its joints, sounds, haptic pulses, offer count, panel and clean-up. Opening the toy fills the
 * pointers and the error baseline that the helpers read, so a test opens it before using them.
 * Part distances are either set exactly, by moving finger and body together, or left to the
 * physics when the finger's own pull is under test. Sound, pulse and tick counters are running
 * totals, so several checks compare against a value taken just before the action.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/physics2d/FixedJoint2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/SpringJoint2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/Controller.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toys/ToyRegistry.h"
#include "game/toys/XEBUPBE/BodyDoll.h"
#include "game/toys/XEBUPBE/DollTearController.h"
#include "game/toys/XEBUPBE/DollToyController.h"
#include "game/toys/XEBUPBE/Scene.h"
#include "support/EngineFixture.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"

using namespace engine;
using namespace game;
using testsupport::World;

namespace {

class XEBUPBETest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy("XEBUPBE", "XEBUPBE", &BuildXEBUPBE);
    }

    // Must run before any other helper: `toy`, `gauge` and `errorsAtOpen` are set here. A second
    // call after leaving the toy replaces the pointers with those of the new instance.
    void Open() {
        ASSERT_TRUE(OpenToyFromCell("XEBUPBE")) << "the toy never opened";
        toy = controller()->scenaAttiva->GetComponent<DollToyController>();
        ASSERT_NE(toy, nullptr);
        gauge = CanvasProcessRelax::Instance();
        ASSERT_NE(gauge, nullptr);
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        StepFrames(2);
        ASSERT_NE(toy->itemSp, nullptr);
        // Errors logged during boot and opening fall below this baseline, so ToyErrors() reports
        // only what the toy logs afterwards.
        errorsAtOpen = ErrorCount();
    }
    int ToyErrors() const { return ErrorCount() - errorsAtOpen; }
    // Looks among the direct children of the current `itemSp` at each call, so after a new pick it
    // returns the fresh doll's part, while a pointer kept from before belongs to the old one. Null
    // when no child has the name.
    BodyDoll* Part(const std::string& name) const {
        for (Transform* t : toy->itemSp->transform()->children())
            if (t->gameObject()->name == name) return t->gameObject()->GetComponent<BodyDoll>();
        return nullptr;
    }
    // The stretch: how far the part's own origin is from its anchor. Tests set it against the tear
    // limit of 2.8.
    static float Dist(const BodyDoll* p) {
        return Distance(p->posCheckCutWire->position(), p->transform()->position());
    }
    // The first child's position serves as the press point. It may differ from the part's origin,
    // which is why Place carries the difference over to the finger.
    static Vector3 Centre(const BodyDoll* p) { return p->transform()->GetChild(0)->position(); }
    // A finger on the part; the part is then held at `away` from its anchor along dir.
    void PressAndPull(BodyDoll* p, float away, const Vector3& dir = {-0.6f, -0.8f, 0}) {
        input->Press(World(Centre(p)));
        Place(p, away, dir);
    }
    // Puts the part at an exact stretch instead of waiting for springs. `dir` is normalised, so
    // its length doesn't matter: {-0.6, -0.8, 0} with `away` 2.7 gives an offset of (-1.62,
    // -2.16).
    void Place(BodyDoll* p, float away, const Vector3& dir) {
        const Vector3 at = p->posCheckCutWire->position() + Normalized(dir) * away;
        // The finger keeps the same offset from the part's origin as the press point has, so it
        // stays over the part and doesn't drag it away from the chosen distance.
        input->MoveTo(World(at + (Centre(p) - p->transform()->position())));
        // Body and transform are both set, so physics and scene agree on the position when the
        // frame below runs.
        p->gameObject()->GetComponent<Rigidbody2D>()->SetPosition({at.x, at.y});
        p->transform()->SetPosition(at);
        input->Frames(1);
    }
    static bool WeldOn(const BodyDoll* p) { return p->gameObject()->GetComponent<FixedJoint2D>()->enabled(); }
    static bool SpringOn(const BodyDoll* p) { return p->gameObject()->GetComponent<SpringJoint2D>()->enabled(); }
    int Pulses() const { return Haptics::Current()->count(); }
    int Ticks() const {
        int n = 0;
        // Only calls with a rate of 1 count as ticks; calls with other rates are left out.
        for (const auto& call : gauge->relaxCalls) n += call.countRate == 1;
        return n;
    }
    // Either of two clips can be the stretch sound, so their sum is the number of stretches
    // whichever was played.
    static int Stretches() { return Played("XEBUPBE_Stretch1") + Played("XEBUPBE_Stretch2"); }
    static int Played(const std::string& clip) { return AudioMixer::Current()->PlayCount(clip); }
    int OfferActions() const { return ModelOfferControl::Instance()->countIntQuota; }

    DollToyController* toy = nullptr;
    CanvasProcessRelax* gauge = nullptr;
    int errorsAtOpen = 0;
};

TEST_F(XEBUPBETest, OpensWithAWholeDollTheRoomInPlaceAndThePanelHidden) {
    Open();
    EXPECT_EQ(toy->itemSp->transform()->parent(), toy->transform());
    for (const auto& doll : toy->Dolls) EXPECT_FALSE(doll->activeSelf());
    for (const char* name : {"Head", "ArmLeft", "ArmRight", "LegLeft", "LegRight"}) {
        BodyDoll* p = Part(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->maxDisCut, 2.8f);
        EXPECT_FALSE(p->isCutWire);
        EXPECT_TRUE(WeldOn(p) && SpringOn(p)) << name;
        EXPECT_LT(Dist(p), 0.05f) << name;
    }
    // The boxes take x and y from their markers, but z is flattened to 0.
    for (size_t i = 0; i < toy->Boxs.size(); ++i) {
        const Vector3 at = toy->PosBoxs[i]->transform()->position();
        EXPECT_EQ(toy->Boxs[i]->transform()->position(), Vector3(at.x, at.y, 0));
    }
    EXPECT_FALSE(toy->isOn);
    // What slides is the first child of `Scroll`, not `Scroll` itself.
    auto* panel = toy->Scroll->transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>();
    EXPECT_EQ(panel->anchoredPosition(), Vector2(toy->valueScrollXHide, toy->valueScrollYHide));
    EXPECT_EQ(OfferActions(), 1);  // the start's pick of doll 0
    StepSeconds(1);
    EXPECT_LT(Dist(Part("ArmLeft")), 0.05f);  // the doll hangs still
    EXPECT_EQ(Stretches(), 0);
    EXPECT_EQ(ToyErrors(), 0);
}

// Held 2.7 out the part stays on and snaps back once released; at 2.8 it tears off while
// still held, with the tear sound, one pulse and its anchor hidden.
TEST_F(XEBUPBETest, APullOf2Point7SnapsBackAndOf2Point8Tears) {
    Open();
    struct Case {
        float away;
        bool torn;
    };
    // 2.7 comes twice to show that a part that snapped back can be pulled again with the same
    // result. 2.82 lies just past the limit, clear of rounding at 2.8 itself.
    const Case cases[] = {{2.7f, false}, {2.7f, false}, {2.82f, true}};
    BodyDoll* arm = Part("ArmLeft");
    int tears = 0;
    for (const Case& c : cases) {
        const int pulses = Pulses();
        PressAndPull(arm, c.away);
        // While held and still whole, the part must have its weld off, or it could not stretch. A
        // torn part passes here whatever its weld; that is checked after the release.
        EXPECT_FALSE(WeldOn(arm) && !arm->isCutWire) << c.away;
        input->Frames(2);
        EXPECT_EQ(arm->isCutWire, c.torn) << c.away;
        // Play counts aren't reset between cases, so the expected total builds up: 0, 0, 1.
        tears += c.torn;
        EXPECT_EQ(Played("XEBUPBE_Tear"), tears) << c.away;
        EXPECT_EQ(Pulses(), pulses + (c.torn ? 1 : 0)) << c.away;
        EXPECT_EQ(arm->posCheckCutWire->gameObject()->activeSelf(), !c.torn);
        EXPECT_EQ(SpringOn(arm), !c.torn);
        input->Release();
        StepSeconds(1.5);
        if (!c.torn) {
            EXPECT_TRUE(WeldOn(arm));
            EXPECT_LT(Dist(arm), 0.05f) << "no snap back from " << c.away;
            EXPECT_LT(Magnitude(arm->gameObject()->GetComponent<Rigidbody2D>()->velocity()), 0.05f);
        } else {
            EXPECT_FALSE(WeldOn(arm));
            EXPECT_GT(Dist(arm), 2.8f);  // it fell free
        }
    }
    EXPECT_EQ(ToyErrors(), 0);
}

// The stretch sound plays once per press, the first frame the part is half a unit out.
TEST_F(XEBUPBETest, OneStretchSoundPerPress) {
    Open();
    BodyDoll* leg = Part("LegRight");
    const Vector3 side{1, -0.2f, 0};
    PressAndPull(leg, 0.4f, side);
    EXPECT_EQ(Stretches(), 0);
    // 0.6 is the first placement past half a unit; 1.2 and 1.6 belong to the same press and must
    // add no sound. All stay under 2.8, so the leg never tears.
    Place(leg, 0.6f, side);
    Place(leg, 1.2f, side);
    Place(leg, 1.6f, side);
    EXPECT_EQ(Stretches(), 1);
    input->Release();
    EXPECT_EQ(Played("XEBUPBE_Tear"), 0);  // the stretch played, so no tear sound
    StepSeconds(1);
    // A new press may sound again, and this one starts at 1.0, already past half a unit, bringing
    // the total to 2.
    PressAndPull(leg, 1.0f, side);
    Place(leg, 1.2f, side);
    EXPECT_EQ(Stretches(), 2);
    input->Release();
    EXPECT_EQ(ToyErrors(), 0);
}

// The finger itself pulls a part off: the dragger's spring outpulls the doll's.
TEST_F(XEBUPBETest, AFingerPullTearsAnArmAndTheWireShowsTheStretch) {
    Open();
    BodyDoll* arm = Part("ArmRight");
    auto* wires = toy->itemSp->GetComponent<DollTearController>();
    LineRenderer* wire = wires->connectingWires[2].get();
    const Vector3 from = Centre(arm);
    input->Press(World(from));
    // The finger moves by sqrt(0.64 + 2.25) = 1.7, short of the 2.8 limit, so the arm stretches
    // without tearing. Place is not used here: the joints alone must move the arm.
    input->MoveTo(World(from + Vector3(0.8f, -1.5f, 0)));
    input->Frames(20);
    EXPECT_GT(Dist(arm), 0.5f);
    // The wire's two ends must be as far apart as the part and its anchor, which also ties index 2
    // to the right arm.
    EXPECT_NEAR(Distance(wire->GetPosition(0), wire->GetPosition(1)), Dist(arm), 0.05f);
    EXPECT_EQ(Stretches(), 1);
    // Now about 3.5 from the start, beyond the limit, with 90 frames for the spring to bring the
    // arm along.
    input->MoveTo(World(from + Vector3(1.8f, -3.0f, 0)));
    input->Frames(90);
    EXPECT_TRUE(arm->isCutWire);
    EXPECT_FALSE(wire->gameObject()->activeInHierarchy());
    input->Release();
    StepSeconds(2);
    EXPECT_GT(arm->transform()->position().y, toy->Boxs[0]->transform()->position().y);  // on the floor
    EXPECT_EQ(ToyErrors(), 0);
}

// A torn part ignores presses and releases: its joints stay off.
TEST_F(XEBUPBETest, ATornPartIgnoresPressAndRelease) {
    Open();
    BodyDoll* head = Part("Head");
    PressAndPull(head, 2.9f, {0.3f, 1, 0});
    input->Release();
    ASSERT_TRUE(head->isCutWire);
    StepSeconds(2);
    // The handlers are called directly, because the head has fallen and its place on screen is not
    // fixed.
    head->OnMouseDown();
    head->OnMouseUp();
    StepFrames(2);
    EXPECT_FALSE(WeldOn(head));
    EXPECT_FALSE(SpringOn(head));
    EXPECT_EQ(Played("XEBUPBE_Tear"), 1);
    EXPECT_EQ(ToyErrors(), 0);
}

// A pick of the doll on show makes a fresh copy and counts an offer action; a rewarded
// unlock shows its doll without counting.
TEST_F(XEBUPBETest, PicksMakeAFreshDollAndOnlyFreeOnesCountForTheOffer) {
    remote()->configAds.isResetSkinModelNewDay = true;
    Open();
    PressAndPull(Part("ArmLeft"), 2.9f);
    input->Release();
    // A Ref tests false once its object is destroyed, which is how the check below sees that the
    // old copy is gone.
    const Ref<GameObject> old = toy->itemSp;
    const int actions = OfferActions();
    toy->InitItem(0);
    StepFrames(2);
    EXPECT_FALSE(old);
    EXPECT_FALSE(Part("ArmLeft")->isCutWire);
    EXPECT_EQ(OfferActions(), actions + 1);

    toy->OnEarned(2);  // the reward of doll 2
    StepFrames(2);
    EXPECT_EQ(toy->itemSp->name, toy->Dolls[2]->name);
    // Still one above the starting value: the free pick added it, the reward added nothing.
    EXPECT_EQ(OfferActions(), actions + 1);
    EXPECT_FALSE(toy->iconRewards[2]->activeSelf());
    EXPECT_TRUE(home()->GetItemSkinReward(2, ""));
    // Two replacements later, just one doll may remain in the scene.
    EXPECT_EQ(scene().FindObjectsOfType<DollTearController>().size(), 1u);
    EXPECT_EQ(ToyErrors(), 0);
}

// With sound all the time a tick comes each 0.2 s of it, the frame's excess dropped.
TEST_F(XEBUPBETest, SoundTimeTicksTheRelaxGauge) {
    Open();
    toy->audioSource->clip = AudioClip::Create("XEBUPBE_Long", 5, 300);
    toy->audioSource->Play();
    const int ticks = Ticks();
    StepFrames(120);
    const int n = Ticks() - ticks;
    // Ten ticks in 120 frames means one per 12 frames. If rounding leaves the sum just short and a
    // tick takes 13, 120 / 13 gives 9.
    EXPECT_GE(n, 9);
    EXPECT_LE(n, 10);
    toy->audioSource->Stop();
    const int quiet = Ticks();
    StepFrames(60);
    EXPECT_EQ(Ticks(), quiet);
}

TEST_F(XEBUPBETest, ThePanelSlidesInAndOut) {
    Open();
    auto* panel = toy->Scroll->transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>();
    toy->OnOffScroll(false);
    EXPECT_TRUE(toy->isOn);
    // Caught in mid-slide, so the panel must be strictly between its hidden and shown heights; a
    // jump straight to the end would fail.
    StepSeconds(0.15);
    EXPECT_GT(panel->anchoredPosition().y, toy->valueScrollYHide);
    EXPECT_LT(panel->anchoredPosition().y, toy->valueScrollY);
    StepSeconds(0.3);
    EXPECT_EQ(panel->anchoredPosition(), Vector2(toy->valueScrollX, toy->valueScrollY));
    // The same call with the same argument closes the panel, so the direction comes from `isOn`.
    toy->OnOffScroll(false);
    StepSeconds(0.4);
    EXPECT_FALSE(toy->isOn);
    EXPECT_EQ(panel->anchoredPosition(), Vector2(toy->valueScrollXHide, toy->valueScrollYHide));
    EXPECT_TRUE(panel->gameObject()->activeSelf());
}

TEST_F(XEBUPBETest, LeavingMidPullLeavesNothingBehind) {
    Open();
    toy->OnOffScroll(false);
    PressAndPull(Part("ArmLeft"), 1.5f);
    ASSERT_TRUE(PressBack());
    input->Release();
    StepSeconds(1);
    EXPECT_TRUE(scene().FindObjectsOfType<DollToyController>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<BodyDoll>(true).empty());
    // Baselines are taken after one full visit, so whatever a first visit leaves for good is
    // already included and a second must add nothing.
    const int objectsAtHome = scene().ObjectCount();
    const int coroutinesAtHome = scene().CoroutineCount();
    const int tweensAtHome = Tween::TotalActiveTweens();
    // Timers get five more seconds to run out before they are counted, and the second visit waits
    // equally long.
    StepSeconds(5);
    const int timersAtHome = scene().TimerCount();

    Open();
    EXPECT_FALSE(toy->isOn);
    EXPECT_FALSE(Part("ArmLeft")->isCutWire);
    toy->OnOffScroll(false);
    PressAndPull(Part("ArmLeft"), 1.5f);
    ASSERT_TRUE(PressBack());
    input->Release();
    StepSeconds(1);
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_EQ(scene().CoroutineCount(), coroutinesAtHome);
    EXPECT_EQ(Tween::TotalActiveTweens(), tweensAtHome);
    StepSeconds(5);
    EXPECT_EQ(scene().TimerCount(), timersAtHome);
}

// On the rendered frames: the torn arm falls away from the body.
TEST_F(XEBUPBETest, TheRenderedFrameShowsAPartTornOff) {
    Open();
    testsupport::FrameCheck frames;
    const auto whole = frames.Render("whole");
    BodyDoll* arm = Part("ArmLeft");
    // The arm's area is measured while it is still attached, and the same rectangle is compared
    // after it has fallen out of it.
    const testsupport::FrameRect area = frames.AreaOfTree(arm->gameObject());
    ASSERT_FALSE(area.empty());
    PressAndPull(arm, 1.5f);
    frames.Render("stretched");
    // Continues the press begun above, taking the arm from 1.5 to 2.9 and so past the limit.
    Place(arm, 2.9f, {-0.6f, -0.8f, 0});
    input->Release();
    StepSeconds(2);
    const auto torn = frames.Render("torn");
    EXPECT_TRUE(arm->isCutWire);
    EXPECT_GT(testsupport::CompareRegion(whole, torn, area).changedShare, 0.4);
}

}  // namespace
