#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ModelOfferControl.h"
#include "game/shell/ModelOfferData.h"
#include "game/toys/PopIt/ItemPopItController.h"
#include "game/toys/PopIt/NodePopIt.h"
#include "game/toys/PopIt/PopItController.h"
#include "game/toys/PopIt/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/InputHelpers.h"
#include "support/FrameCheck.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;
using testsupport::World;

namespace {

constexpr const char* kToy = "POPIT";

// Rotations read back in [0, 360): compare angles the short way round.
void ExpectEuler(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(std::fabs(Mathf::DeltaAngle(actual[i], expected[i])), tolerance)
            << "axis " << i << ": " << actual[i] << " vs " << expected[i];
}

class PopItTest : public testsupport::MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        ToyRegistry::Register(kToy, "PopIt", &BuildPopIt);
        input = std::make_unique<testsupport::InputHelpers>(*engine);
        BootToHome();
        StepSeconds(0.3);  // the day's cookie offer finishes growing in
        remote()->configAds.isResetSkinModelNewDay = true;
        log.Clear();  // the home screen's own complaints are not this toy's
        objectsAtHome = scene().ObjectCount();
        tweensAtHome = Tween::TotalActiveTweens();
    }
    void TearDown() override {
        input.reset();
        MainSceneTest::TearDown();
    }

    // Opens the toy from its cell and lets the first board settle.
    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepSeconds(0.2);
        ASSERT_NE(pop(), nullptr);
        ASSERT_NE(board(), nullptr);
        relaxBefore = Relax().size();
        soundsBefore = Pops();
        pulsesBefore = Haptics::Current()->count();
    }

    PopItController* pop() const { return FindObjectOfType<PopItController>(); }
    ItemPopItController* board() const { return pop() ? pop()->itemPopIt.get() : nullptr; }
    std::vector<NodePopIt*> Face(bool two) const {
        std::vector<NodePopIt*> out;
        for (auto& n : two ? board()->nodeFace2 : board()->nodeFace1) out.push_back(n.get());
        return out;
    }
    static bool ColliderOn(const NodePopIt* node) {
        auto* c = node->gameObject()->GetComponent<MeshCollider>();
        return c && c->enabled();
    }
    bool FaceTouchable(bool two) const {
        for (auto* n : Face(two))
            if (!ColliderOn(n)) return false;
        for (auto* n : Face(!two))
            if (ColliderOn(n)) return false;
        return true;
    }
    // The gauge's pushes (its own drain calls it too, with -1).
    std::vector<CanvasProcessRelax::RelaxCall> Relax() const {
        std::vector<CanvasProcessRelax::RelaxCall> out;
        for (auto& c : FindObjectOfType<CanvasProcessRelax>()->relaxCalls)
            if (c.countRate > 0) out.push_back(c);
        return out;
    }
    int Pops() const {
        int n = 0;
        for (auto& p : AudioMixer::Current()->played())
            if (p.clip.rfind("PopIt_Click", 0) == 0) ++n;
        return n;
    }
    // What one or more pops gave the player since the last Mark().
    struct Effects {
        int sounds, ticks, pulses;
    };
    Effects Since() const {
        return {Pops() - soundsBefore, static_cast<int>(Relax().size() - relaxBefore),
                Haptics::Current()->count() - pulsesBefore};
    }
    void Mark() {
        relaxBefore = Relax().size();
        soundsBefore = Pops();
        pulsesBefore = Haptics::Current()->count();
    }
    // Taps the bubble where the camera sees it now.
    void TapBubble(const NodePopIt* node) { input->Tap(World(node->transform()->position())); }
    // Pops every bubble of the face that is up but the last `leave`.
    void PopFace(int leave = 0) {
        auto face = Face(pop()->isFace2);
        for (size_t i = 0; i + leave < face.size(); ++i) TapBubble(face[i]);
    }

    std::string Errors() const {
        std::string out;
        for (auto& e : log.Entries())
            if (e.level == LogLevel::Error) out += e.text + "\n";
        return out;
    }

    std::unique_ptr<testsupport::InputHelpers> input;
    int objectsAtHome = 0;
    int tweensAtHome = 0;
    size_t relaxBefore = 0;
    int soundsBefore = 0;
    int pulsesBefore = 0;
};

// --- Opening and one pop --------------------------------------------------------------

TEST_F(PopItTest, OpensOnTheFirstBoardWithFaceOneTouchable) {
    Open();
    auto* c = pop();
    ASSERT_EQ(c->items.size(), 3u);
    for (auto& item : c->items) EXPECT_FALSE(item->gameObject()->activeSelf());
    EXPECT_EQ(board()->transform()->parent(), c->transform());
    EXPECT_TRUE(board()->gameObject()->activeInHierarchy());
    EXPECT_EQ(board()->countNode(), 9);
    EXPECT_EQ(board()->nodeFace1.size(), board()->nodeFace2.size());
    EXPECT_EQ(board()->nodePopIts.size(), 18u);
    EXPECT_EQ(c->countNode, 9);
    EXPECT_FALSE(c->isFace2);
    EXPECT_FALSE(c->isDisbleClick);
    EXPECT_TRUE(FaceTouchable(false));
    // Board 0 is free and shown white; the others keep their locks and red frames.
    EXPECT_FALSE(c->iconRewards[0]->activeSelf());
    EXPECT_TRUE(c->iconRewards[1]->activeSelf());
    EXPECT_TRUE(c->iconRewards[2]->activeSelf());
    auto frame = [&](int i) {
        return c->iconRewards[i]->transform()->parent()->GetChild(1)->gameObject()->GetComponent<Image>()->color;
    };
    EXPECT_EQ(frame(0), Color(1, 1, 1, 1));
    EXPECT_EQ(frame(1), Color(1, 0, 0, 1));
    EXPECT_EQ(home()->nameToySelect, kToy);
    EXPECT_EQ(ErrorCount(), 0) << Errors();
}

TEST_F(PopItTest, TappingABubblePopsItWithSoundTickPulseAndATilt) {
    Open();
    NodePopIt* node = Face(false)[0];  // a corner bubble, off the origin
    const Vector3 where = node->transform()->position();
    TapBubble(node);
    EXPECT_TRUE(node->isPop);
    EXPECT_EQ(pop()->countNode, 8);
    EXPECT_TRUE(log.Contains("Pop"));
    Effects e = Since();
    EXPECT_EQ(e.sounds, 1);
    EXPECT_EQ(e.ticks, 1);
    EXPECT_EQ(e.pulses, 1);
    const auto call = Relax().back();
    EXPECT_EQ(call.countRate, 1);
    EXPECT_TRUE(call.isReduced);
    EXPECT_FLOAT_EQ(call.timeSpeed, 0.2f);

    StepSeconds(0.6);
    EXPECT_NEAR(node->transform()->localScale.z, -node->valueScale, 1e-5f);  // pressed inside out
    EXPECT_NEAR(node->transform()->localScale.x, node->valueScale, 1e-5f);
    ExpectEuler(board()->transform()->eulerAngles(), PopItController::TiltEuler(where, false));
    EXPECT_FALSE(pop()->isDisbleClick);
}

TEST_F(PopItTest, SlidingAFingerAlongARowPopsEachBubbleItEnters) {
    Open();
    auto face = Face(false);  // row 0 is the first three
    const Vector3 from = face[0]->transform()->position() + Vector3(-0.6f, 0, 0);
    const Vector3 to = face[2]->transform()->position() + Vector3(0.6f, 0, 0);
    input->Drag({World(from), World(to)}, 0.5);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(face[i]->isPop, i < 3) << i;
    EXPECT_EQ(pop()->countNode, 6);
    Effects e = Since();
    EXPECT_EQ(e.sounds, 3);
    EXPECT_EQ(e.ticks, 3);
    EXPECT_EQ(e.pulses, 3);
    EXPECT_EQ(log.Count("Pop"), 3);
}

// --- The face cycle -------------------------------------------------------------------

// Pops a whole face and follows the turn: the count, no tilt on the last pop, the lock
// over 0.5 + 1 + 0.1 s, one item-offer action, the colliders swapped and the scales restored.
TEST_F(PopItTest, FinishingAFaceTurnsTheBoardAndReadiesTheOtherFace) {
    Open();
    auto* offer = FindObjectOfType<ModelOfferControl>();
    PopFace(1);
    EXPECT_EQ(pop()->countNode, 1);
    StepSeconds(0.3);
    const Quaternion tilted = board()->transform()->rotation();
    Mark();

    NodePopIt* last = Face(false).back();
    TapBubble(last);  // the origin bubble is in the middle; the last one is a corner
    EXPECT_EQ(pop()->countNode, 0);
    EXPECT_TRUE(pop()->isDisbleClick);
    EXPECT_TRUE(pop()->isFace2);
    Effects e = Since();
    EXPECT_EQ(e.sounds, 1);
    EXPECT_EQ(e.ticks, 1);
    EXPECT_EQ(e.pulses, 1);

    struct Moment {
        double at;  // seconds after the last pop
        bool locked;
        int offerActions;
        bool faceTwoTouchable;
    };
    const Moment timeline[] = {
        {0.45, true, 0, false},                         // resting: no tilt towards the last bubble
        {0.55, true, 1, false},                         // turning, the offer counted at the start
        {1.45, true, 1, false}, {1.55, true, 1, true},  // turned: face two out and touchable, still locked
        {1.70, false, 1, true},                         // 0.1 s later, input is back
    };
    double now = 0;
    for (const Moment& m : timeline) {
        StepSeconds(m.at - now);
        now = m.at;
        SCOPED_TRACE(m.at);
        EXPECT_EQ(pop()->isDisbleClick, m.locked);
        EXPECT_EQ(offer->countIntQuota, m.offerActions);
        EXPECT_EQ(FaceTouchable(true), m.faceTwoTouchable);
        if (m.at < 0.5) {
            EXPECT_LT(Angle(board()->transform()->rotation(), tilted), 1e-3f);
        }
    }
    ExpectEuler(board()->transform()->eulerAngles(), {0, 180, 0});
    EXPECT_EQ(pop()->countNode, 9);
    for (auto& n : board()->nodePopIts) {
        EXPECT_FALSE(n->isPop);
        EXPECT_EQ(n->transform()->localScale, Vector3(n->valueScale, n->valueScale, n->valueScale));
    }

    // Face two pops from the front now, and finishing it turns the board back.
    PopFace();
    StepSeconds(1.7);
    EXPECT_FALSE(pop()->isFace2);
    EXPECT_TRUE(FaceTouchable(false));
    EXPECT_EQ(offer->countIntQuota, 2);
    ExpectEuler(board()->transform()->eulerAngles(), {0, 0, 0});
    EXPECT_EQ(pop()->countNode, 9);
    EXPECT_EQ(ErrorCount(), 0) << Errors();
}

TEST_F(PopItTest, APoppedBubbleOrAnyBubbleDuringATurnGivesNothing) {
    Open();
    NodePopIt* node = Face(false)[0];
    TapBubble(node);
    Mark();
    TapBubble(node);  // popped already
    const Vector3 at = node->transform()->position();
    input->Drag({World(at + Vector3(-0.1f, 0, 0)), World(at + Vector3(0.1f, 0, 0))}, 0.2);
    Effects e = Since();
    EXPECT_EQ(e.sounds + e.ticks + e.pulses, 0);
    EXPECT_EQ(pop()->countNode, 8);

    // Through the turn, and in the 0.1 s after it while face two is out but locked, a
    // finger over every bubble position pops nothing.
    PopFace();
    Mark();
    auto tapFaceTwo = [&] {
        for (auto* n : Face(true)) input->Tap(World(n->transform()->position()));
    };
    StepSeconds(0.1);  // resting
    tapFaceTwo();
    StepSeconds(0.4);  // turning
    tapFaceTwo();
    ASSERT_TRUE(StepUntil([&] { return FaceTouchable(true); }, 2));
    EXPECT_TRUE(pop()->isDisbleClick);
    input->Tap(World(Face(true)[4]->transform()->position()));  // out and touchable, but locked
    EXPECT_TRUE(pop()->isDisbleClick);
    EXPECT_EQ(pop()->countNode, 9);
    e = Since();
    EXPECT_EQ(e.sounds + e.ticks + e.pulses, 0);
    for (auto& n : board()->nodePopIts) EXPECT_FALSE(n->isPop);
}

TEST_F(PopItTest, BubblesIgnoreThePointerWhileInputIsLocked) {
    Open();
    pop()->isDisbleClick = true;
    Mark();
    TapBubble(Face(false)[0]);
    EXPECT_FALSE(Face(false)[0]->isPop);
    EXPECT_EQ(pop()->countNode, 9);
    Effects e = Since();
    EXPECT_EQ(e.sounds + e.ticks + e.pulses, 0);
}

// --- Tilt -----------------------------------------------------------------------------

TEST(PopItTilt, LeansByTheBubblesDirectionFromTheOrigin) {
    struct Case {
        Vector3 position;
        bool face2;
        Vector3 euler;
    } cases[] = {
        {{0, 0, -0.2f}, false, {0, 0, 0}},   {{0, 0, -0.2f}, true, {0, 180, 0}},
        {{5e-6f, 0, 0}, false, {0, 0, 0}},  // within 1e-5 of the origin: no direction
        {{3, 4, 0}, false, {3.6f, 4.8f, 0}}, {{3, 4, 7}, true, {3.6f, 184.8f, 0}},  // depth plays no part
        {{-2, 0, 0}, false, {-6, 0, 0}},
    };
    for (const Case& c : cases) {
        Vector3 e = PopItController::TiltEuler(c.position, c.face2);
        EXPECT_NEAR(e.x, c.euler.x, 1e-4f);
        EXPECT_NEAR(e.y, c.euler.y, 1e-4f);
        EXPECT_EQ(e.z, 0);
    }
}

TEST_F(PopItTest, TheOriginBubbleLeavesTheBoardExactlyLevel) {
    Open();
    // Turned about z only, the centre bubble stays in line with the origin.
    board()->transform()->SetEulerAngles({0, 0, 30});
    NodePopIt* centre = nullptr;
    for (auto* n : Face(false))
        if (n->transform()->localPosition.x == 0 && n->transform()->localPosition.y == 0) centre = n;
    ASSERT_NE(centre, nullptr);
    TapBubble(centre);
    StepSeconds(0.3);
    EXPECT_EQ(board()->transform()->rotation(), QuatIdentity());
}

// --- Boards ---------------------------------------------------------------------------

TEST_F(PopItTest, ChoosingABoardMidFaceStartsTheNewOneOnFaceOneWithAFullCount) {
    Open();
    auto* old = board()->gameObject();
    Ref<GameObject> oldRef(old);
    PopFace(3);
    pop()->OnEarned(1);
    StepFrames(1);
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(FindObjectsOfType<ItemPopItController>().size(), 1u);  // the copy; templates are inactive
    EXPECT_EQ(pop()->countNode, 12);
    EXPECT_FALSE(pop()->isFace2);
    EXPECT_TRUE(FaceTouchable(false));
    EXPECT_FALSE(pop()->iconRewards[1]->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(kToy) + "1", 0), 1);
}

// A board chosen while the old one turns: the pending turn must not touch the new board,
// whose face one stays poppable.
TEST_F(PopItTest, ChoosingABoardDuringATurnLeavesFaceOnePoppable) {
    for (double when : {0.2, 0.5 + 0.6, 0.5 + 0.98}) {
        SCOPED_TRACE(when);
        Open();
        PopFace();
        StepSeconds(when);
        pop()->OnEarned(2);
        StepSeconds(2);
        EXPECT_FALSE(pop()->isFace2);
        EXPECT_FALSE(pop()->isDisbleClick);
        EXPECT_TRUE(FaceTouchable(false));
        ExpectEuler(board()->transform()->eulerAngles(), {0, 0, 0});
        EXPECT_EQ(pop()->countNode, 16);
        NodePopIt* node = Face(false)[5];
        TapBubble(node);
        EXPECT_TRUE(node->isPop);
        EXPECT_EQ(pop()->countNode, 15);
        ASSERT_TRUE(PressBack());
    }
    EXPECT_EQ(ErrorCount(), 0) << Errors();
}

TEST_F(PopItTest, ALockedBoardPlaysItsVideoAndTheRewardPutsItInPlay) {
    Open();
    auto* c = pop();
    const int shown = JournalCount("Max.ShowRewardedAd(");
    // Through the item button, as the player does.
    c->iconRewards[2]->transform()->parent()->gameObject()->GetComponent<Button>()->onClick.Invoke();
    StepSeconds(5);
    EXPECT_EQ(JournalCount("Max.ShowRewardedAd("), shown + 1);
    EXPECT_EQ(CountEvent("model_POPIT", "POPIT_3"), 1);
    EXPECT_EQ(board()->countNode(), 16);
    EXPECT_FALSE(c->iconRewards[2]->activeSelf());
    EXPECT_TRUE(home()->GetItemSkinReward(2, ""));
    EXPECT_TRUE(FaceTouchable(false));

    // Next visit: board 2 opens without a video.
    ASSERT_TRUE(PressBack());
    Open();
    EXPECT_FALSE(pop()->iconRewards[2]->activeSelf());
    pop()->OnClickChooseItem(2);
    StepFrames(2);
    EXPECT_EQ(JournalCount("Max.ShowRewardedAd("), shown + 1);
    EXPECT_EQ(board()->countNode(), 16);
}

TEST_F(PopItTest, EachFinishedFaceIsOneOfferActionUntilEveryBoardIsUnlocked) {
    Open();
    auto* offer = FindObjectOfType<ModelOfferControl>();
    PopFace();
    StepSeconds(1.7);
    EXPECT_EQ(offer->countIntQuota, 1);
    for (auto& icon : pop()->iconRewards) icon->SetActive(false);
    PopFace();
    StepSeconds(1.7);
    EXPECT_EQ(offer->countIntQuota, 1);  // nothing left to offer: not counted
    EXPECT_EQ(offer->idItemSelect, ModelOfferControl::kNoItem);
}

// The offer's reward is a board choice too; bubbles keep popping under the offer popup.
TEST_F(PopItTest, TheOfferOpensAfterAFaceAndItsRewardPutsTheOfferedBoardInPlay) {
    remote()->modelOfferDatas = {ModelOfferData(kToy, 1, 0)};
    Open();
    auto* offer = FindObjectOfType<ModelOfferControl>();
    PopFace();
    StepSeconds(1.2);  // 0.5 s rest, then the opening's 0.5 s
    ASSERT_TRUE(offer->offerPanel->activeSelf());
    EXPECT_TRUE(home()->isGamePause);
    const int offered = offer->idItemSelect;
    ASSERT_TRUE(offered == 1 || offered == 2) << offered;

    StepSeconds(0.6);  // the turn ends under the popup
    TapBubble(Face(true)[0]);
    EXPECT_TRUE(Face(true)[0]->isPop);

    offer->btnWatch->onClick.Invoke();
    StepSeconds(5);
    EXPECT_FALSE(offer->offerPanel->activeSelf());
    EXPECT_FALSE(home()->isGamePause);
    EXPECT_FALSE(pop()->iconRewards[offered]->activeSelf());
    EXPECT_EQ(board()->countNode(), offered == 1 ? 12 : 16);
    EXPECT_FALSE(pop()->isFace2);
    EXPECT_TRUE(FaceTouchable(false));
    EXPECT_EQ(ErrorCount(), 0) << Errors();
}

// --- Leaving --------------------------------------------------------------------------

TEST_F(PopItTest, LeavingMidTurnAndReopeningLeavesNothingBehind) {
    Open();
    PopFace();
    StepSeconds(0.7);  // the turn is under way
    ASSERT_TRUE(PressBack());
    StepFrames(2);
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_EQ(Tween::TotalActiveTweens(), tweensAtHome);
    EXPECT_EQ(FindObjectsOfType<NodePopIt>(true).size(), 0u);
    EXPECT_EQ(FindObjectsOfType<PopItController>(true).size(), 0u);
    StepSeconds(2);  // the turn would have ended by now
    EXPECT_EQ(ErrorCount(), 0) << Errors();

    Open();
    EXPECT_FALSE(pop()->isFace2);
    EXPECT_EQ(pop()->countNode, 9);
    EXPECT_TRUE(FaceTouchable(false));
    ExpectEuler(board()->transform()->eulerAngles(), {0, 0, 0});
    ASSERT_TRUE(PressBack());
    StepFrames(2);
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_EQ(ErrorCount(), 0) << Errors();
}


// --- On the rendered screen -----------------------------------------------------------

// A popped bubble sinks into the board: on the frame it no longer looks like its unpopped
// neighbours, which still look like each other. Once turned, the other face shows whole bubbles.
TEST_F(PopItTest, APoppedBubbleLooksSunkIntoTheBoard) {
    Open();
    if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
    testsupport::FrameCheck frames;
    auto face = Face(false);  // rows of three: 0 1 2 / 3 4 5 / 6 7 8
    auto area = [&](int i) { return frames.AreaOf(face[i]->gameObject()); };
    FrameBuffer before = frames.Render("before");
    const testsupport::FrameRect popped = area(3);
    TapBubble(face[3]);
    StepSeconds(0.6);
    ASSERT_TRUE(face[3]->isPop);
    FrameBuffer after = frames.Render("one popped");
    EXPECT_GT(testsupport::CompareRegion(before, after, popped).changedShare, 0.3);
    // Against its unpopped neighbours in the same row and frame.
    for (int other : {4, 5}) {
        auto unpopped = testsupport::CompareRegions(after, area(other), after, area(4));
        auto sunk = testsupport::CompareRegions(after, area(other), after, area(3));
        EXPECT_GT(sunk.changedShare, 0.2) << other;
        EXPECT_GT(sunk.changedShare, 3 * unpopped.changedShare) << other;
    }

    PopFace();
    StepSeconds(2);
    ASSERT_TRUE(pop()->isFace2);
    FrameBuffer turned = frames.Render("face two");
    auto back = Face(true);
    auto backArea = [&](int i) { return frames.AreaOf(back[i]->gameObject()); };
    for (int i : {3, 5})
        EXPECT_LT(testsupport::CompareRegions(turned, backArea(i), turned, backArea(4)).changedShare, 0.1) << i;
}

}  // namespace
