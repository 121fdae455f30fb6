#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/Controller.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toys/ChatCu/Carota.h"
#include "game/toys/ChatCu/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/EngineFixture.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

class ChatCuTest : public testsupport::MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        ToyRegistry::Register("CHATCU", "ChatCu", &BuildChatCu);
        BootToHome();
        input = std::make_unique<testsupport::InputHelpers>(*engine);
    }

    // Opens the toy and waits for the first vegetable.
    void Open() {
        ASSERT_TRUE(OpenToyFromCell("CHATCU")) << "the toy never opened";
        veg = controller()->scenaAttiva->GetComponent<Carota>();
        ASSERT_NE(veg, nullptr);
        gauge = CanvasProcessRelax::Instance();
        offer = ModelOfferControl::Instance();
        ASSERT_NE(gauge, nullptr);
        ASSERT_NE(offer, nullptr);
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        ASSERT_TRUE(StepUntil([&] { return veg->canSlice; }, 2));
        errorsAtOpen = ErrorCount();
    }
    int ToyErrors() const { return ErrorCount() - errorsAtOpen; }

    void TapBoard() { input->Tap(testsupport::Viewport(0.5f, 0.55f)); }
    // One tap, then the slice routine's end.
    void Chop() {
        TapBoard();
        StepSeconds(0.2);
    }
    int Slices() const { return static_cast<int>(veg->scriptCarota->pezziCarota.size()); }
    int Cut() const {
        int n = 0;
        for (const auto& s : veg->scriptCarota->pezziCarota) n += !s->isKinematic;
        return n;
    }
    float CameraZ() const { return veg->telecamera->position().z; }
    int Chops() const { return AudioMixer::Current()->PlayCount("Chop"); }
    int Ticks() const {
        int n = 0;
        for (const auto& call : gauge->relaxCalls) n += call.countRate == 1;
        return n;
    }
    // Chops until the vegetable scores (its last slice but one): the scoring tap is the
    // last thing done.
    void ChopToScore() {
        const int taps = Slices() - 1 - veg->tagli;
        for (int i = 1; i < taps; ++i) Chop();
        TapBoard();
    }
    // Waits through a vegetable change.
    bool ChangeEnds() {
        return StepUntil([&] { return !veg->isReset; }, 1.5);
    }

    std::unique_ptr<testsupport::InputHelpers> input;
    Carota* veg = nullptr;
    CanvasProcessRelax* gauge = nullptr;
    ModelOfferControl* offer = nullptr;
    int errorsAtOpen = 0;
};

TEST_F(ChatCuTest, OpensOnTheFirstItemsVegetableAfterAChange) {
    ASSERT_TRUE(OpenToyFromCell("CHATCU"));
    veg = controller()->scenaAttiva->GetComponent<Carota>();
    ASSERT_NE(veg, nullptr);
    const Ref<GameObject> first = veg->carota;
    StepFrames(2);
    EXPECT_TRUE(veg->isReset);
    EXPECT_FALSE(veg->canSlice);
    EXPECT_FLOAT_EQ(veg->posZ, 0.62f);
    TapBoard();
    EXPECT_EQ(veg->tagli, 0);  // nothing to cut before the change ends
    ASSERT_TRUE(StepUntil([&] { return veg->canSlice; }, 1.2));
    EXPECT_FALSE(first);  // the scene's own vegetable made way
    EXPECT_EQ(veg->idCut, 0);
    EXPECT_FLOAT_EQ(veg->posZ, 0.8f);
    EXPECT_EQ(veg->scrittaPunti->text, "0");
    EXPECT_EQ(Slices(), 8);
    EXPECT_FALSE(veg->iconRewards[0]->activeSelf());
    EXPECT_TRUE(veg->iconRewards[1]->activeSelf());
}

// The main action: each tap chops the next slice off with a chop, a tick and a pulse,
// and the camera steps along; the last tap but one scores, ticks the offer and brings
// a new vegetable with the camera back at its start.
TEST_F(ChatCuTest, NMinusOneTapsScoreAndBringANewVegetable) {
    Open();
    const float startZ = CameraZ();
    const int chops = Chops(), ticks = Ticks(), pulses = Haptics::Current()->count();
    const int offerTicks = offer->countIntQuota;
    const Ref<GameObject> first = veg->carota;
    const int n = Slices();
    for (int i = 1; i < n - 1; ++i) {
        Chop();
        EXPECT_EQ(veg->tagli, i);
        EXPECT_EQ(Cut(), i);
        EXPECT_NEAR(CameraZ(), startZ + 0.8f * static_cast<float>(i), 1e-3f);
    }
    EXPECT_EQ(veg->punti, 0);
    EXPECT_EQ(Chops() - chops, n - 2);
    EXPECT_EQ(Ticks() - ticks, n - 2);
    EXPECT_EQ(Haptics::Current()->count() - pulses, n - 2);
    StepSeconds(0.5);
    const Rigidbody* loose = veg->scriptCarota->pezziCarota[0].get();
    EXPECT_LT(loose->position().y, 0.6f);  // fell onto the board
    EXPECT_GT(loose->position().y, 0);

    TapBoard();  // the last slice but one
    EXPECT_EQ(veg->punti, 1);
    EXPECT_TRUE(veg->isReset);
    EXPECT_EQ(offer->countIntQuota - offerTicks, 1);
    ASSERT_TRUE(ChangeEnds());
    EXPECT_TRUE(veg->canSlice);
    EXPECT_FALSE(first);  // its last slice went with it
    EXPECT_EQ(veg->scrittaPunti->text, "1");
    EXPECT_EQ(veg->tagli, 0);
    EXPECT_EQ(Cut(), 0);
    EXPECT_NEAR(CameraZ(), startZ, 1e-3f);
    EXPECT_EQ(ToyErrors(), 0);
}

// A tap inside a slice routine, inside a change, or 0.15 s after scoring cuts nothing.
TEST_F(ChatCuTest, TapsDuringASliceAChangeOrJustAfterScoringDoNothing) {
    Open();
    TapBoard();
    StepSeconds(0.02);
    TapBoard();  // the first slice is still settling
    StepSeconds(0.3);
    EXPECT_EQ(veg->tagli, 1);

    ChopToScore();
    ASSERT_EQ(veg->punti, 1);
    StepSeconds(0.15);  // the change has not yet taken the vegetable
    const Ref<GameObject> scored = veg->carota;
    TapBoard();  // the stub stays whole
    EXPECT_EQ(veg->tagli, Slices() - 1);
    EXPECT_EQ(veg->punti, 1);
    StepSeconds(0.3);
    TapBoard();  // inside the change
    EXPECT_EQ(veg->tagli, 0);
    ASSERT_TRUE(ChangeEnds());
    EXPECT_FALSE(scored);
    EXPECT_EQ(veg->punti, 1);
    EXPECT_EQ(ToyErrors(), 0);
}

TEST_F(ChatCuTest, AFinishUnderThePauseFlagScoresButTicksNoOffer) {
    Open();
    for (int i = 0; i < Slices() - 2; ++i) Chop();
    const int offerTicks = offer->countIntQuota;
    home()->isGamePause = true;
    TapBoard();
    EXPECT_EQ(veg->punti, 1);
    EXPECT_EQ(offer->countIntQuota, offerTicks);
    home()->isGamePause = false;
    ASSERT_TRUE(ChangeEnds());
    EXPECT_EQ(veg->scrittaPunti->text, "1");
}

// The camera step is the item's: 0.8 for the first, 1.3 for the others, from the first
// vegetable placed after the choice. Item taps during a change are ignored.
TEST_F(ChatCuTest, EachItemStepsTheCameraByItsOwnLengthPerSlice) {
    Open();
    for (int i = 1; i < 3; ++i) veg->iconRewards[static_cast<size_t>(i)]->SetActive(false);  // unlocked
    struct Case {
        int item;
        float posZ;
        int slices;
    } cases[] = {{1, 1.3f, 7}, {2, 1.3f, 6}, {0, 0.8f, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        veg->InitItem(c.item);
        StepFrames(1);
        veg->InitItem((c.item + 1) % 3);  // inside the change: ignored
        ASSERT_TRUE(ChangeEnds());
        EXPECT_EQ(veg->idCut, c.item);
        EXPECT_FLOAT_EQ(veg->posZ, c.posZ);
        EXPECT_EQ(Slices(), c.slices);
        const float z = CameraZ();
        Chop();
        EXPECT_NEAR(CameraZ() - z, c.posZ, 1e-3f);
    }
    EXPECT_EQ(ToyErrors(), 0);
}

// A locked vegetable costs its video ("CHATCU_3" for item 2); its reward brings it in.
TEST_F(ChatCuTest, ALockedItemIsEarnedByItsVideo) {
    remote()->configAds.isResetSkinModelNewDay = true;
    Open();
    auto* button = veg->iconRewards[2]->transform()->parent()->gameObject()->GetComponent<Button>();
    button->onClick.Invoke();
    StepFrames(1);
    EXPECT_EQ(veg->idCut, 0);
    ASSERT_TRUE(StepUntil([&] { return veg->idCut == 2; }, 6));
    ASSERT_TRUE(ChangeEnds());
    EXPECT_EQ(CountEvent("model_CHATCU", "CHATCU_3"), 1);
    EXPECT_FALSE(veg->iconRewards[2]->activeSelf());
    EXPECT_TRUE(home()->GetItemSkinReward(2, ""));
    EXPECT_EQ(Slices(), 6);
}

TEST_F(ChatCuTest, LeavingMidChangeLeavesNothingBehind) {
    Open();
    ChopToScore();
    StepSeconds(0.4);  // the vegetable is on its way out
    ASSERT_TRUE(PressBack());
    StepSeconds(2);
    EXPECT_TRUE(scene().FindObjectsOfType<Carota>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<CarotaPezzi>(true).empty());
    const int objectsAtHome = scene().ObjectCount();
    const int timersAtHome = scene().TimerCount();
    const int coroutinesAtHome = scene().CoroutineCount();
    const int tweensAtHome = Tween::TotalActiveTweens();

    Open();
    EXPECT_EQ(veg->punti, 0);
    EXPECT_EQ(veg->scrittaPunti->text, "0");
    TapBoard();
    ASSERT_TRUE(PressBack());
    StepSeconds(2);
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_EQ(scene().TimerCount(), timersAtHome);
    EXPECT_EQ(scene().CoroutineCount(), coroutinesAtHome);
    EXPECT_EQ(Tween::TotalActiveTweens(), tweensAtHome);
}

// On the rendered frames: a tap brings the knife down through the vegetable, the slice
// drops away, and a finished vegetable changes the score.
TEST_F(ChatCuTest, TheRenderedFrameShowsTheChopAndTheScore) {
    Open();
    testsupport::FrameCheck frames;
    const Camera* cam = veg->telecamera->gameObject()->GetComponent<Camera>();
    const GameObject* knife = veg->animazione->gameObject();
    const auto whole = frames.Render("whole");
    const testsupport::FrameRect up = frames.AreaOfMeshes(knife, cam);
    ASSERT_FALSE(up.empty());
    TapBoard();
    StepSeconds(0.06);  // the knife at the bottom of its stroke
    const auto chop = frames.Render("chop");
    const testsupport::FrameRect down = frames.AreaOfMeshes(knife, cam);
    EXPECT_GT(down.y1, up.y1 + 40);  // lower on the frame
    EXPECT_GT(testsupport::CompareRegion(whole, chop, down).changedShare, 0.25);
    StepSeconds(0.5);
    const auto chopped = frames.Render("chopped");

    int x = 0, row = 0;
    const Vector3 at = cam->WorldToScreenPoint(veg->scrittaPunti->transform()->position());
    frames.ToFrame(at.x, at.y, x, row);
    const testsupport::FrameRect pointsArea{x - 40, row - 50, x + 40, row + 50};
    ChopToScore();
    ASSERT_TRUE(ChangeEnds());
    const auto scored = frames.Render("scored");
    EXPECT_GT(testsupport::CompareRegion(chopped, scored, pointsArea).changedShare, 0.02);
}

}  // namespace
