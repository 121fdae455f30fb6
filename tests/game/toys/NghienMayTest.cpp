/*
 * Runs a crushing toy from the shell's toy cell and follows its sequence through log lines, piece
 * counts and positions. A model drops onto turning rollers, each pass cuts every piece in two, and
 * the pieces then fall through and are dropped one by one into the tray. Breaked is logged once
 * for each piece cut and SetPos once for each piece dropped, so the tests wait on those counts
 * instead of fixed times. Choosing another model through OnEarned or leaving the toy must end a
 * running sequence and clear its pieces.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/shell/Controller.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/toys/MayEp/MeshDestroy.h"
#include "game/toys/NghienMay/CrusherController.h"
#include "game/toys/NghienMay/ItemCrusher.h"
#include "game/toys/NghienMay/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/ToyTest.h"

using namespace engine;
using namespace game;

namespace {

class NghienMayTest : public testsupport::ToyTest {
protected:
    // The base set-up has to run first; BootWithToy then starts the shell with this toy's builder
    // registered under its id.
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy("NGHIENMAY", "NghienMay", &BuildNghienMay);
    }

    void Open() {
        // A failed ASSERT here returns from Open only, not from the test that called it.
        ASSERT_TRUE(OpenToyFromCell("NGHIENMAY")) << "the toy never opened";
        toy = controller()->scenaAttiva->GetComponent<CrusherController>();
        ASSERT_NE(toy, nullptr);
        // The popup doesn't always exist, so a missing one is fine; hiding it keeps it out of the
        // rendered frames.
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        // Errors logged before this point belong to the start-up, and ToyErrors subtracts them.
        errorsAtOpen = ErrorCount();
    }
    int ToyErrors() const { return ErrorCount() - errorsAtOpen; }
    std::vector<MeshDestroy*> Pieces() const { return FindObjectsOfType<MeshDestroy>(); }
    int Crunches() const {
        int n = 0;
        // Adds up the three clips, so a test can count crunches without knowing which clip was
        // played.
        for (const char* clip : {"Crunch1", "Crunch2", "Crunch3"}) n += AudioMixer::Current()->PlayCount(clip);
        return n;
    }
    // Every piece with geometry lies still in the machine: on the rollers or in the tray.
    void ExpectAllInTheMachine() const {
        for (MeshDestroy* piece : Pieces()) {
            const auto& mesh = piece->gameObject()->GetComponent<MeshFilter>()->sharedMesh;
            if (mesh->vertexCount() == 0) continue;  // an empty piece of a missing plane
            // Uses the centre of the mesh bounds in world space, because a cut piece's geometry
            // need not lie at its transform's position.
            const Vector3 at = piece->transform()->TransformPoint(mesh->bounds.center);
            EXPECT_LT(at.y, 1.6f);
            EXPECT_GT(at.y, -2.5f);
            EXPECT_LT(std::fabs(at.x), 1.9f);
            EXPECT_FALSE(piece->gameObject()->GetComponent<MeshCollider>()->isTrigger);
        }
    }

    CrusherController* toy = nullptr;
    int errorsAtOpen = 0;
};

TEST_F(NghienMayTest, OpensWithItsOwnCopyOfTheFirstModelAndNoItemChosen) {
    Open();
    EXPECT_EQ(home()->nameToySelect, "NGHIENMAY");
    ASSERT_EQ(toy->models.size(), 3u);
    for (const auto& model : toy->models) EXPECT_FALSE(model->activeSelf());
    EXPECT_FALSE(toy->itemSp);
    // The single piece is a copy: the three models stay inactive as templates and must not be the
    // object being crushed.
    ASSERT_EQ(Pieces().size(), 1u);
    EXPECT_NE(Pieces()[0]->gameObject(), toy->models[0].get());
    for (const auto& lock : toy->iconRewards) {
        auto* frame = lock->transform()->parent()->GetChild(1)->gameObject()->GetComponent<Image>();
        // Red marks an item that isn't chosen; a chosen one turns white.
        EXPECT_EQ(frame->color, Color(1, 0, 0, 1));
    }
    EXPECT_FALSE(toy->iconRewards[0]->activeSelf());
    EXPECT_TRUE(toy->iconRewards[1]->activeSelf());
    EXPECT_FLOAT_EQ(toy->timeSpawn, 0.1f);
    // The rollers turn against each other, 100 degrees a second.
    const Quaternion one = toy->posRotateOne->localRotation, two = toy->posRotateTwo->localRotation;
    StepSeconds(0.5);
    EXPECT_NEAR(Angle(one, toy->posRotateOne->localRotation), 50.f, 1.f);
    EXPECT_NEAR(Angle(one * Euler(-50, 0, 0), toy->posRotateOne->localRotation), 0.f, 1.f);
    EXPECT_NEAR(Angle(two * Euler(50, 0, 0), toy->posRotateTwo->localRotation), 0.f, 1.f);
}

// The main action: the machine's model lands on the rollers, two crunches break it
// into four, and the pieces fall through and come down again one by one into the tray.
TEST_F(NghienMayTest, TheModelIsCrushedAndItsPiecesDroppedIntoTheTray) {
    Open();
    ASSERT_TRUE(StepUntil([&] { return toy->isBreak; }, 3));
    ASSERT_TRUE(StepUntil([&] { return log.Count("Breaked") == 1; }, 2.5));
    EXPECT_EQ(Pieces().size(), 2u);
    EXPECT_EQ(Crunches(), 1);
    // The first pass cuts one piece and the second cuts two, so 1 + 2 = 3 lines and four pieces,
    // but only one crunch for each pass.
    ASSERT_TRUE(StepUntil([&] { return log.Count("Breaked") == 3; }, 2.5));
    EXPECT_EQ(Pieces().size(), 4u);
    EXPECT_EQ(Crunches(), 2);
    for (MeshDestroy* piece : Pieces()) EXPECT_EQ(piece->transform()->parent()->gameObject()->name, "Pieces");
    ASSERT_TRUE(StepUntil([&] { return log.Count("SetPos") == 1; }, 1));
    EXPECT_EQ(toy->meshDestroys.size(), 4u);
    // The pieces are dropped in turn, so the count climbs from 1 to 4 and doesn't jump there.
    ASSERT_TRUE(StepUntil([&] { return log.Count("SetPos") == 4; }, 1));
    // Gives the last piece time to fall and settle before the positions are checked.
    StepSeconds(4);
    EXPECT_EQ(Pieces().size(), 4u);
    ExpectAllInTheMachine();
    // A later contact of a piece starts nothing.
    StepSeconds(3);
    EXPECT_EQ(log.Count("Breaked"), 3);
    EXPECT_EQ(ToyErrors(), 0);
}

TEST_F(NghienMayTest, WithNoBreaksTheWholeModelFallsThroughAndLandsAgain) {
    remote()->configAds.isResetSkinModelNewDay = true;
    Open();
    // Changed on the template before the choice, so that the copy made by OnEarned carries the
    // zero.
    toy->models[2]->GetComponent<ItemCrusher>()->countBreak = 0;
    toy->OnEarned(2);
    StepFrames(1);
    ASSERT_TRUE(toy->itemSp);
    EXPECT_EQ(Pieces().size(), 1u);  // the machine's own copy went
    EXPECT_EQ(Pieces()[0]->gameObject(), toy->itemSp.get());
    EXPECT_FALSE(toy->iconRewards[2]->activeSelf());
    auto* frame = toy->iconRewards[2]->transform()->parent()->GetChild(1)->gameObject()->GetComponent<Image>();
    EXPECT_EQ(frame->color, Color(1, 1, 1, 1));
    ASSERT_TRUE(StepUntil([&] { return toy->isBreak; }, 3));
    ASSERT_TRUE(StepUntil([&] { return log.Count("SetPos") == 1; }, 1));
    // No cut may be logged, yet the uncut model still goes through the drop once, as a single
    // piece.
    EXPECT_EQ(log.Count("Breaked"), 0);
    StepSeconds(4);
    ASSERT_EQ(Pieces().size(), 1u);
    ExpectAllInTheMachine();
}

// A choice mid-sequence ends it and clears every piece; two choices in a row leave one copy.
TEST_F(NghienMayTest, AChoiceMidSequenceStartsAfreshWithNoPieces) {
    Open();
    ASSERT_TRUE(StepUntil([&] { return log.Count("Breaked") == 1; }, 5));
    ASSERT_EQ(Pieces().size(), 2u);
    toy->OnEarned(1);
    // The second call comes in the same frame, before the first copy has had a frame to run; only
    // one copy may remain.
    toy->OnEarned(1);
    // Lets a frame pass so that the objects being cleared are gone before they are counted.
    StepFrames(1);
    EXPECT_FALSE(toy->isBreak);
    ASSERT_EQ(Pieces().size(), 1u);
    EXPECT_EQ(Pieces()[0]->gameObject(), toy->itemSp.get());
    EXPECT_EQ(scene().FindObjectsOfType<ItemCrusher>().size(), 1u);
    for (const auto& model : toy->models) EXPECT_FALSE(model->activeSelf());
    // The old sequence is over; the new model's own (three passes) runs.
    ASSERT_TRUE(StepUntil([&] { return toy->isBreak; }, 3));
    ASSERT_TRUE(StepUntil([&] { return log.Count("SetPos") == 8; }, 10));
    // One cut is left from the ended sequence, and the three passes add 1 + 2 + 4 = 7, which makes
    // 2 x 2 x 2 = 8 pieces.
    EXPECT_EQ(log.Count("Breaked"), 1 + 1 + 2 + 4);
    StepSeconds(4);
    EXPECT_EQ(Pieces().size(), 8u);
    ExpectAllInTheMachine();
    EXPECT_EQ(ToyErrors(), 0);
}

TEST_F(NghienMayTest, LeavingMidSequenceLeavesNothingBehind) {
    Open();
    ASSERT_TRUE(StepUntil([&] { return log.Count("Breaked") == 1; }, 5));
    ASSERT_TRUE(PressBack());
    const int breaks = log.Count("Breaked"), drops = log.Count("SetPos");
    StepSeconds(1);
    // Passing true includes inactive objects, so the hidden templates must be gone as well.
    EXPECT_TRUE(scene().FindObjectsOfType<CrusherController>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<MeshDestroy>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<Rigidbody>(true).empty());
    // The baseline is taken after the first visit, so anything the shell sets up once doesn't
    // count; a second visit must bring every total back to these values.
    const int objectsAtHome = scene().ObjectCount();
    const int timersAtHome = scene().TimerCount();
    const int coroutinesAtHome = scene().CoroutineCount();
    const int tweensAtHome = Tween::TotalActiveTweens();
    // Long enough for a surviving sequence to log another cut or drop, which would change the
    // counts taken on leaving.
    StepSeconds(3);
    EXPECT_EQ(log.Count("Breaked"), breaks);
    EXPECT_EQ(log.Count("SetPos"), drops);

    Open();
    EXPECT_FALSE(toy->isBreak);
    EXPECT_EQ(Pieces().size(), 1u);
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_EQ(scene().TimerCount(), timersAtHome);
    EXPECT_EQ(scene().CoroutineCount(), coroutinesAtHome);
    EXPECT_EQ(Tween::TotalActiveTweens(), tweensAtHome);
}

// On the rendered frames: the model over the rollers is gone once crushed, and the tray
// shows its pieces.
TEST_F(NghienMayTest, TheRenderedFrameShowsTheModelCrushedIntoTheTray) {
    Open();
    // By now the model is in view over the rollers but not yet cut, so its area can be measured
    // while it is whole.
    StepSeconds(0.8);
    testsupport::FrameCheck frames;
    const auto before = frames.Render("before");
    const testsupport::FrameRect model = frames.AreaOf(Pieces()[0]->gameObject());
    ASSERT_FALSE(model.empty());
    const testsupport::FrameRect tray = frames.AreaOf(scene().FindByName("TrayFloor"));
    ASSERT_TRUE(StepUntil([&] { return log.Count("SetPos") == 4; }, 8));
    StepSeconds(3);
    const auto after = frames.Render("after");
    EXPECT_GT(testsupport::CompareRegion(before, after, model).changedShare, 0.2);
    // Some pieces made it between the rollers into the tray.
    const testsupport::FrameRect inTray{tray.x0, tray.y0 - 60, tray.x1, tray.y1};
    EXPECT_GT(testsupport::CompareRegion(before, after, inTray).changedShare, 0.01);
}

}  // namespace
