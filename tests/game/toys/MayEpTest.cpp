#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/CameraShake.h"
#include "engine/fx/Haptics.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/QualitySettings.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/Controller.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toys/MayEp/CompressorController.h"
#include "game/toys/MayEp/ItemCompressor.h"
#include "game/toys/MayEp/MeshDestroy.h"
#include "game/toys/MayEp/PauseCompressor.h"
#include "game/toys/MayEp/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"

using namespace engine;
using namespace game;
using testsupport::Pixels;

namespace {

enum Kind { kCrate, kMelon, kBalls, kJelly };

class MayEpTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy("MAYEP", "MayEp", &BuildMayEp);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell("MAYEP")) << "the toy never opened";
        toy = controller()->scenaAttiva->GetComponent<CompressorController>();
        ASSERT_NE(toy, nullptr);
        gauge = CanvasProcessRelax::Instance();
        ASSERT_NE(gauge, nullptr);
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        StepFrames(2);
        errorsAtOpen = ErrorCount();
    }
    int ToyErrors() const { return ErrorCount() - errorsAtOpen; }
    ItemCompressor* Item() const { return toy->itemSp ? toy->itemSp->GetComponent<ItemCompressor>() : nullptr; }
    // Puts item `id` on the bed as a reward would, after the template is set up.
    void Place(int id, int countDrop) {
        toy->itemCompressors[static_cast<size_t>(id)]->countDrop = countDrop;
        toy->OnEarned(id);
        StepFrames(2);
        ASSERT_NE(Item(), nullptr);
    }
    float HeadY() const { return toy->epTran->transform()->position().y; }
    int Pieces() const { return static_cast<int>(FindObjectsOfType<MeshDestroy>().size()); }
    int Released() const {
        int n = 0;
        for (const auto& body : Item()->bodyRigids) n += body && body->useGravity;
        return n;
    }
    int Ticks() const {
        int n = 0;
        for (const auto& call : gauge->relaxCalls) n += call.countRate == 1;
        return n;
    }
    int Plays(const std::string& clip) const { return AudioMixer::Current()->PlayCount(clip); }
    int Pulses() const { return Haptics::Current()->count(); }
    // The press button's centre on the screen (bottom-left origin).
    testsupport::At PressButton() const { return Pixels(540 + 300, 480); }
    // Holds the press until the head meets the item (a halted head, or a squashed item).
    bool HoldUntilContact() {
        toy->OnStart();
        return StepUntil([&] { return toy->isStop || (Item() && Item()->transform()->localScale.y < 0.99f); }, 5);
    }

    CompressorController* toy = nullptr;
    CanvasProcessRelax* gauge = nullptr;
    int errorsAtOpen = 0;
};

TEST_F(MayEpTest, OpensWithTheCrateOnTheBedTheHeadUpAndLowQuality) {
    Open();
    EXPECT_EQ(home()->nameToySelect, "MAYEP");
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    ASSERT_NE(Item(), nullptr);
    EXPECT_EQ(toy->idItem, 0);
    EXPECT_TRUE(Item()->isMeshBreak);
    EXPECT_EQ(toy->itemSp->transform()->parent(), toy->transform());
    for (const auto& tmpl : toy->itemCompressors) EXPECT_FALSE(tmpl->gameObject()->activeSelf());
    // The crate's breakable sits on a child and breaks into the item.
    MeshDestroy* md = toy->itemSp->GetComponentInChildren<MeshDestroy>();
    ASSERT_NE(md, nullptr);
    EXPECT_NE(md->gameObject(), toy->itemSp.get());
    EXPECT_EQ(md->posSet.get(), toy->itemSp->transform());
    EXPECT_EQ(Pieces(), 1);  // the templates' are not found
    EXPECT_FLOAT_EQ(toy->timeDropSave, 2.f);
    EXPECT_FLOAT_EQ(HeadY(), toy->posStart->position().y);
    EXPECT_FALSE(toy->isOn);
    EXPECT_EQ(toy->Scroll->transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>()->anchoredPosition(),
              Vector2(0, -420));
    EXPECT_EQ(ToyErrors(), 0);
}

// The main action through the press button: the head comes down, halts on the crate
// with shake and pulses, the crate bursts into fragments (two passes: four) and the
// head goes on down; released, it goes back up slowly.
TEST_F(MayEpTest, HoldingThePressCrushesTheCrateIntoFragments) {
    Open();
    const int ticks = Ticks();
    const int pulses = Pulses();
    input->Press(PressButton());
    EXPECT_TRUE(toy->isStart);
    EXPECT_TRUE(toy->audioSource->isPlaying());
    EXPECT_EQ(Ticks() - ticks, 1);
    ASSERT_TRUE(StepUntil([&] { return toy->isStop; }, 4));
    EXPECT_TRUE(toy->pauseCompressor->isCompress);
    EXPECT_EQ(Plays("PressHit"), 1);
    const float haltedAt = HeadY();
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(HeadY(), haltedAt);
    EXPECT_GT(toy->cameraShake->activeShakes(), 0);
    EXPECT_GE(Pulses() - pulses, 2);
    EXPECT_EQ(Pieces(), 1);
    ASSERT_TRUE(StepUntil([&] { return Item()->isBoom; }, 2));
    StepSeconds(0.1);
    EXPECT_EQ(Pieces(), 4);
    EXPECT_EQ(Plays("CrateBurst"), 1);
    EXPECT_EQ(ModelOfferControl::Instance()->countIntQuota, 1);
    EXPECT_FALSE(toy->isStop);
    for (MeshDestroy* piece : FindObjectsOfType<MeshDestroy>()) {
        EXPECT_EQ(piece->transform()->parent(), toy->itemSp->transform());
        EXPECT_NE(piece->gameObject()->GetComponent<Rigidbody>(), nullptr);
    }
    StepSeconds(1.5);
    EXPECT_NEAR(HeadY(), toy->posEnd->position().y, 1e-4f);
    // The fragments lie on the bed (pieces a missing plane left empty fall away unseen).
    for (MeshDestroy* piece : FindObjectsOfType<MeshDestroy>()) {
        const auto& mesh = piece->gameObject()->GetComponent<MeshFilter>()->sharedMesh;
        if (mesh->vertexCount() == 0) continue;
        EXPECT_GT(piece->transform()->TransformPoint(mesh->bounds.center).y, -0.05f);
    }

    const float down = HeadY();
    input->Release();
    EXPECT_FALSE(toy->isStart);
    EXPECT_FALSE(toy->audioSource->isPlaying());
    EXPECT_EQ(Plays("PressUp"), 1);
    StepSeconds(1);
    EXPECT_NEAR(HeadY() - down, 0.5f, 0.05f);  // 0.5 units a second on the way up
    EXPECT_EQ(ToyErrors(), 0);
}

// Item kind x countDrop x release before or after the waits.
TEST_F(MayEpTest, ItemsDropAndBurstOnlyWhileThePressIsHeld) {
    remote()->modelOfferDatas = {ModelOfferData("MAYEP", 1000, 0)};  // no offer popup in between
    Open();
    struct Case {
        const char* name;
        Kind kind;
        int countDrop;
        double holdSeconds;  // after contact
        int pieces;          // MeshDestroy objects at the end (mesh items)
        int released;        // bodies let go (body items)
        bool boom;
    };
    const Case cases[] = {
        {"jelly, released early", kJelly, 0, 0.1, 0, 0, false},
        {"jelly, held", kJelly, 0, 1.0, 0, 18, true},
        {"jelly with a drop, held", kJelly, 1, 1.5, 0, 0, false},  // never halts, so never drops
        {"crate, released early", kCrate, 0, 0.2, 1, 0, false},
        {"crate, held", kCrate, 0, 1.5, 4, 0, true},
        {"crate with a drop, held", kCrate, 1, 2.0, 8, 0, true},
        {"melon, released early", kMelon, 1, 0.2, 1, 0, false},
        {"melon, released after the crack", kMelon, 1, 0.75, 2, 0, false},
        {"melon, held", kMelon, 1, 1.5, 4, 0, true},
        {"melon without a drop, held", kMelon, 0, 1.0, 2, 0, true},
        {"balls, released early", kBalls, 1, 0.2, 0, 0, false},
        {"balls, released after the drop", kBalls, 1, 0.75, 0, 3, false},
        {"balls, held", kBalls, 1, 1.5, 0, 11, true},
        {"balls without a drop, held", kBalls, 0, 1.0, 0, 11, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Place(k.kind, k.countDrop);
        const int offers = ModelOfferControl::Instance()->countIntQuota;
        bool anyLocked = false;
        for (const auto& lock : toy->iconRewards) anyLocked |= lock->activeSelf();
        ASSERT_TRUE(HoldUntilContact());
        StepSeconds(k.holdSeconds);
        toy->OnEnd();
        StepSeconds(2);
        ItemCompressor* item = Item();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isBoom, k.boom);
        // One offer count a burst; the shrinking jelly's trigger lets the head in again
        // and again, and each entry runs its own sequence to a burst.
        // The offer counts only while some item is still locked.
        const int counted = ModelOfferControl::Instance()->countIntQuota - offers;
        const bool burstCounts = k.boom && anyLocked;
        if (k.kind == kJelly && burstCounts) {
            EXPECT_GE(counted, 1);
        } else {
            EXPECT_EQ(counted, burstCounts ? 1 : 0);
        }
        EXPECT_EQ(Pieces(), k.kind == kCrate || k.kind == kMelon ? k.pieces : 0);
        if (k.kind == kBalls || k.kind == kJelly) {
            EXPECT_EQ(Released(), k.released);
        }
        if (k.kind == kJelly && !k.boom) {
            EXPECT_NEAR(item->transform()->localScale.y, 1.f, 1e-4f);
        }
        StepSeconds(5);  // the head back up
        EXPECT_NEAR(HeadY(), toy->posStart->position().y, 1e-4f);
        EXPECT_FALSE(toy->pauseCompressor->isCompress);
    }
    EXPECT_EQ(ToyErrors(), 0);
}

// With the head down in the zone, item buttons and the new-item button change nothing;
// a reward earned meanwhile still unlocks the item and marks its frame.
TEST_F(MayEpTest, NoItemChangesWhileTheHeadIsDown) {
    remote()->configAds.isResetSkinModelNewDay = true;
    Open();
    ASSERT_TRUE(HoldUntilContact());
    ASSERT_TRUE(toy->pauseCompressor->isCompress);
    const Ref<GameObject> placed = toy->itemSp;
    toy->InitItem(0);
    toy->InitGame();
    toy->OnEarned(2);
    StepFrames(2);
    EXPECT_EQ(toy->itemSp.get(), placed.get());
    EXPECT_EQ(toy->idItem, 2);
    EXPECT_FALSE(toy->iconRewards[2]->activeSelf());
    EXPECT_TRUE(home()->GetItemSkinReward(2, ""));
    toy->OnEnd();
    StepSeconds(5);
    ASSERT_FALSE(toy->pauseCompressor->isCompress);
    toy->InitGame();  // now the chosen item comes
    StepFrames(1);
    EXPECT_FALSE(placed);
    ASSERT_NE(Item(), nullptr);
    EXPECT_FALSE(Item()->isMeshBreak);
    EXPECT_EQ(Item()->bodyRigids.size(), 11u);
}

TEST_F(MayEpTest, TheItemsButtonSlidesThePanelInAndOut) {
    Open();
    auto* panel = toy->Scroll->transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>();
    toy->OnOffScroll(false);
    StepSeconds(0.3);
    EXPECT_TRUE(toy->isOn);
    EXPECT_EQ(panel->anchoredPosition(), Vector2(0, 0));
    toy->OnOffScroll(false);
    StepSeconds(0.3);
    EXPECT_EQ(panel->anchoredPosition(), Vector2(0, -420));
    EXPECT_TRUE(panel->gameObject()->activeSelf());
}

TEST_F(MayEpTest, LeavingMidHitLeavesNothingBehind) {
    Open();
    ASSERT_TRUE(HoldUntilContact());
    StepSeconds(0.3);
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    EXPECT_TRUE(scene().FindObjectsOfType<CompressorController>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<MeshDestroy>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<Rigidbody>(true).empty());
    const int objectsAtHome = scene().ObjectCount();
    const int timersAtHome = scene().TimerCount();
    const int coroutinesAtHome = scene().CoroutineCount();
    const int tweensAtHome = Tween::TotalActiveTweens();
    const int errors = ErrorCount();
    StepSeconds(2);  // the burst's wait is long over: nothing runs
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_EQ(ErrorCount(), errors);

    Open();
    EXPECT_EQ(Pieces(), 1);
    EXPECT_FALSE(toy->isStop);
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_EQ(scene().TimerCount(), timersAtHome);
    EXPECT_EQ(scene().CoroutineCount(), coroutinesAtHome);
    EXPECT_EQ(Tween::TotalActiveTweens(), tweensAtHome);
}

// On the rendered frames: the head comes down over the crate and the crate's area
// changes when it bursts.
TEST_F(MayEpTest, TheRenderedFrameShowsTheHeadDownAndTheCrateBurst) {
    Open();
    testsupport::FrameCheck frames;
    const auto before = frames.Render("before");
    const testsupport::FrameRect crate = frames.AreaOfTree(toy->itemSp.get());
    ASSERT_FALSE(crate.empty());
    input->Press(PressButton());
    ASSERT_TRUE(StepUntil([&] { return toy->isStop; }, 4));
    const auto halted = frames.Render("halted");
    ASSERT_TRUE(StepUntil([&] { return Item()->isBoom; }, 2));
    StepSeconds(1.2);
    const auto burst = frames.Render("burst");
    EXPECT_GT(testsupport::CompareRegion(halted, burst, crate).changedShare, 0.1);
    input->Release();
    StepSeconds(4);
    const auto after = frames.Render("after");
    EXPECT_GT(testsupport::CompareRegion(before, after, crate).changedShare, 0.1);
}

}  // namespace
