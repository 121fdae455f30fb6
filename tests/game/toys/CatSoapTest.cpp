#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/Controller.h"
#include "game/shell/HovantaController.h"
#include "game/toys/CatSoap/CutSoapController.h"
#include "game/toys/CatSoap/KnifeSoapController.h"
#include "game/toys/CatSoap/Scene.h"
#include "game/toys/CatSoap/SoapBar.h"
#include "game/toys/CatSoap/SurfaceSoap.h"
#include "game/toys/ToyRegistry.h"
#include "support/EngineFixture.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"

using namespace engine;
using namespace game;

namespace {

class CatSoapTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy("CATSOAP", "CatSoap", &BuildCatSoap);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell("CATSOAP")) << "the toy never opened";
        turns = controller()->scenaAttiva->GetComponent<CutSoapController>();
        ASSERT_NE(turns, nullptr);
        gauge = CanvasProcessRelax::Instance();
        ASSERT_NE(gauge, nullptr);
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        errorsAtOpen = ErrorCount();
    }
    int ToyErrors() const { return ErrorCount() - errorsAtOpen; }

    KnifeSoapController* Knife() const {
        return turns->objAddDeletes.size() == 2 && turns->objAddDeletes[0]
                   ? turns->objAddDeletes[0]->GetComponent<KnifeSoapController>()
                   : nullptr;
    }
    GameObject* Bar() const { return turns->objAddDeletes.size() == 2 ? turns->objAddDeletes[1].get() : nullptr; }
    SoapBar* Grid() const { return Bar()->GetComponent<SoapBar>(); }
    // Cube n of the bar with its trigger box, as the blade would find it.
    Collider* Cube(int n) const { return Grid()->Solid(n); }
    SurfaceSoap* Soap(int n) const { return Grid()->cubes[static_cast<size_t>(n)]->GetComponent<SurfaceSoap>(); }
    int CutCubes() const {
        int n = 0;
        for (SurfaceSoap* s : Bar()->GetComponentsInChildren<SurfaceSoap>()) n += s->isCut;
        return n;
    }
    testsupport::At OnBoard(float x, float z) const {
        const Vector3 at = Knife()->cam->WorldToScreenPoint({x, 0, z});
        return testsupport::Pixels(at.x, at.y);
    }
    // Draws the finger over the board from far (+z) to near (-z) and back up, slowly
    // enough for the knife to follow.
    void Stroke(double seconds = 1.2) { input->Drag({OnBoard(0, 0.5f), OnBoard(0, -0.5f)}, seconds); }
    // Back to the far end, clear of the bar (the blade passes it without cutting).
    void StrokeBack(double seconds = 1.2) { input->Drag({OnBoard(0, -0.5f), OnBoard(0, 0.6f)}, seconds); }
    int Crunches() const {
        return AudioMixer::Current()->PlayCount("SoapCrunch1") + AudioMixer::Current()->PlayCount("SoapCrunch2");
    }
    int Ticks() const {
        int n = 0;
        for (const auto& call : gauge->relaxCalls) n += call.countRate == 1;
        return n;
    }

    CutSoapController* turns = nullptr;
    CanvasProcessRelax* gauge = nullptr;
    int errorsAtOpen = 0;
};

// The main action: the knife waits half a second, then follows the finger over the bar
// at the top row's height; one stroke shaves the row off with ticks and a few pulses,
// and at the end zone the knife steps down a row. Strokes go on row by row.
TEST_F(CatSoapTest, StrokesShaveTheBarRowByRow) {
    Open();
    StepSeconds(0.6);
    ASSERT_NE(Knife(), nullptr);
    EXPECT_TRUE(Knife()->isStart);
    EXPECT_NEAR(Knife()->transform()->localPosition.y, Knife()->posKnife[0].y, 1e-5f);
    const int pulses = Haptics::Current()->count(), ticks = Ticks(), crunches = Crunches();
    Stroke();
    StepFrames(2);
    EXPECT_GE(CutCubes(), 150);
    EXPECT_GE(Ticks() - ticks, CutCubes());  // one a cut, and one more a loose cube kicked again
    EXPECT_GE(Crunches() - crunches, 1);
    EXPECT_GE(Haptics::Current()->count() - pulses, 1);
    EXPECT_LT(Haptics::Current()->count() - pulses, 25);  // at most one each 0.1 s
    EXPECT_EQ(Knife()->indexPosKnife, 1);
    EXPECT_EQ(Knife()->countRow, 0);
    // Only the shaved layer has bodies: the rest of the bar is no load on the physics yet.
    const int layer = Grid()->across * Grid()->deep;
    EXPECT_LE(Grid()->SolidCount(), layer + 3 * Grid()->across);  // and the next layer's near end
    for (int n = 0; n < (Grid()->rows - 2) * layer; ++n) ASSERT_FALSE(Grid()->IsSolid(n)) << n;
    EXPECT_NEAR(Knife()->transform()->localPosition.y, Knife()->posKnife[1].y, 1e-5f);
    for (int stroke = 0; stroke < 3 && Knife()->indexPosKnife < 2; ++stroke) {
        StrokeBack();
        Stroke();
    }
    EXPECT_EQ(Knife()->indexPosKnife, 2);
    EXPECT_GE(CutCubes(), 303);
    StepSeconds(1);
    int loose = 0, onBoard = 0;
    for (Rigidbody* body : Bar()->GetComponentsInChildren<Rigidbody>()) {
        if (body->isKinematic) continue;
        ++loose;
        const Vector3 p = body->position();
        onBoard += p.y > 0 && p.y < 0.3f && std::abs(p.x) < 0.75f && std::abs(p.z) < 0.75f;
    }
    EXPECT_EQ(loose, CutCubes());
    EXPECT_EQ(onBoard, loose);  // inside the walls
    EXPECT_EQ(ToyErrors(), 0);
}

// Row 0 needs 150 cut cubes, rows 1 to 3 153, row 4 150; the end zone before the quota
// leaves the knife on its row, and the last row's quota logs "Reset Soap".
TEST_F(CatSoapTest, TheEndZoneStepsDownOnlyOnceTheRowQuotaIsCut) {
    Open();
    StepSeconds(0.6);
    KnifeSoapController* knife = Knife();
    Collider* endZone = scene().FindByName("EndZone")->GetComponent<Collider>();
    const int quotas[5] = {150, 153, 153, 153, 150};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(KnifeSoapController::RowQuota(row), quotas[row]);
        knife->indexPosKnife = row;
        knife->countRow = quotas[row] - 1;
        knife->OnTriggerEnter(endZone);
        EXPECT_EQ(knife->indexPosKnife, row);
        EXPECT_EQ(knife->countRow, quotas[row] - 1);
        knife->countRow = quotas[row];
        knife->OnTriggerEnter(endZone);
        EXPECT_EQ(knife->indexPosKnife, row + 1);
        EXPECT_EQ(knife->countRow, 0);
    }
    EXPECT_EQ(KnifeSoapController::RowQuota(5), 150);

    knife->indexPosKnife = 4;
    knife->countRow = 150;
    knife->OnTriggerEnter(Cube(0));
    EXPECT_TRUE(log.Contains("Reset Soap"));
    EXPECT_EQ(ToyErrors(), 0);
}

// Cubes behind the blade are cut: each cut ticks, one pulse per 0.1 s, a crunch only on
// an idle channel; a cut cube coming back is kicked again but not counted; a cube in
// front of the blade, the board and the walls are not cut.
TEST_F(CatSoapTest, CubesBehindTheBladeAreCutOnceAndKickedEveryTime) {
    Open();
    StepSeconds(0.6);
    KnifeSoapController* knife = Knife();
    knife->transform()->localPosition = {1, knife->posKnife[0].y, 0.5f};  // every cube is behind it
    StepFrames(1);
    const int pulses = Haptics::Current()->count(), ticks = Ticks(), crunches = Crunches();
    knife->OnTriggerEnter(Cube(0));
    knife->OnTriggerEnter(Cube(1));
    EXPECT_EQ(knife->countRow, 2);
    EXPECT_EQ(Ticks() - ticks, 2);
    EXPECT_EQ(Haptics::Current()->count() - pulses, 1);
    EXPECT_EQ(Crunches() - crunches, 1);  // the first still plays on channel 1
    Rigidbody* first = Cube(0)->gameObject()->GetComponent<Rigidbody>();
    EXPECT_FALSE(first->isKinematic);
    EXPECT_TRUE(first->useGravity);
    EXPECT_FALSE(Cube(0)->isTrigger);
    EXPECT_GT(first->velocity().y, 0);

    StepSeconds(0.2);
    knife->OnTriggerEnter(Cube(0));  // back into the blade
    EXPECT_EQ(knife->countRow, 2);
    EXPECT_EQ(Ticks() - ticks, 3);
    EXPECT_EQ(Haptics::Current()->count() - pulses, 1);
    EXPECT_EQ(Crunches() - crunches, 2);

    for (const char* name : {"Board", "WallLeft", "EndZone"})
        knife->OnTriggerEnter(scene().FindByName(name)->GetComponent<Collider>());
    knife->transform()->localPosition = {1, knife->posKnife[0].y, -0.5f};  // now every cube is in front
    StepFrames(1);
    knife->OnTriggerEnter(Cube(2));
    EXPECT_EQ(knife->countRow, 2);
    EXPECT_FALSE(Soap(2)->isCut);
    EXPECT_EQ(Ticks() - ticks, 3);
    EXPECT_EQ(ToyErrors(), 0);
}

// The knife stays put in its first half second, while the pause flag is set, and after
// a reset inside the first half second (the new knife waits its own).
TEST_F(CatSoapTest, TheKnifeWaitsHalfASecondAndHonoursThePause) {
    Open();
    StepSeconds(0.6);
    turns->ResetGame(false);
    StepFrames(1);
    const Vector3 rest = Knife()->transform()->position();
    input->Press(OnBoard(0, -0.3f));
    input->Frames(24);  // 0.4 s
    EXPECT_FALSE(Knife()->isStart);
    EXPECT_EQ(Knife()->transform()->position(), rest);
    input->Release();

    turns->ResetGame(false);  // inside the delay
    StepFrames(1);
    const Ref<KnifeSoapController> fresh(Knife());
    StepSeconds(0.3);  // the first knife's half second is over, not the new one's
    EXPECT_FALSE(fresh->isStart);
    StepSeconds(0.25);
    EXPECT_TRUE(fresh->isStart);

    home()->isGamePause = true;
    input->Press(OnBoard(0, -0.3f));
    input->Frames(20);
    EXPECT_EQ(fresh->transform()->position(), rest);
    home()->isGamePause = false;
    input->Frames(10);
    EXPECT_LT(fresh->transform()->position().z, rest.z - 0.1f);
    input->Release();
    EXPECT_EQ(home()->countIntQuota, 2);  // each reset was a turn
}

TEST_F(CatSoapTest, LeavingMidStrokeLeavesNothingBehind) {
    Open();
    StepSeconds(0.6);
    input->Press(OnBoard(0, 0.1f));
    input->Frames(20);
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_TRUE(scene().FindObjectsOfType<KnifeSoapController>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<SurfaceSoap>(true).empty());
    const int objectsAtHome = scene().ObjectCount();
    const int timersAtHome = scene().TimerCount();
    const int coroutinesAtHome = scene().CoroutineCount();
    const int tweensAtHome = Tween::TotalActiveTweens();

    Open();
    StepFrames(2);
    EXPECT_EQ(CutCubes(), 0);
    turns->ResetGame(false);
    ASSERT_TRUE(PressBack());  // inside the new knife's delay
    StepSeconds(1);
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_EQ(scene().TimerCount(), timersAtHome);
    EXPECT_EQ(scene().CoroutineCount(), coroutinesAtHome);
    EXPECT_EQ(Tween::TotalActiveTweens(), tweensAtHome);
}

// On the rendered frames: a stroke shaves the top row off where the player sees the bar.
TEST_F(CatSoapTest, TheRenderedFrameShowsTheBarShaved) {
    Open();
    StepSeconds(0.6);
    testsupport::FrameCheck frames;
    const Camera* cam = Knife()->cam.get();
    const auto whole = frames.Render("whole");
    testsupport::FrameRect bar{};
    for (MeshRenderer* r : Bar()->GetComponentsInChildren<MeshRenderer>()) {
        const testsupport::FrameRect a = frames.AreaOf(r, cam);
        bar = bar.empty() ? a
                          : testsupport::FrameRect{std::min(bar.x0, a.x0), std::min(bar.y0, a.y0),
                                                   std::max(bar.x1, a.x1), std::max(bar.y1, a.y1)};
    }
    ASSERT_FALSE(bar.empty());
    Stroke();
    StepSeconds(0.8);
    const auto shaved = frames.Render("shaved");
    EXPECT_GT(testsupport::CompareRegion(whole, shaved, bar).changedShare, 0.15);
}

}  // namespace
