#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/Controller.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/Touchable.h"
#include "game/toys/ToyRegistry.h"
#include "game/toys/XepDa/MeditationStone.h"
#include "game/toys/XepDa/MuoviNuovo.h"
#include "game/toys/XepDa/Scene.h"
#include "game/toys/XepDa/Stone.h"
#include "support/EngineFixture.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;
using testsupport::World;

namespace {

// ---- The curve-driven mover ----

class MuoviNuovoTest : public testsupport::EngineTest {};

// The default curve eases in and out from 0 to 1 and ping-pongs outside its keys; the
// position is not clamped to the ends.
TEST_F(MuoviNuovoTest, TheDefaultCurveEasesAndPingPongs) {
    const AnimationCurve curve = MuoviNuovo::DefaultCurve();
    struct Case {
        float x, y;
    } cases[] = {{0, 0}, {0.5f, 0.5f}, {1, 1}, {1.5f, 0.5f}, {2, 0}, {-1, 1}, {-0.5f, 0.5f}};
    for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.x), c.y, 1e-4f) << c.x;
    EXPECT_LT(curve.Evaluate(0.25f), 0.25f);  // eases in
    EXPECT_GT(curve.Evaluate(0.75f), 0.75f);  // and out
}

TEST_F(MuoviNuovoTest, MovesBetweenItsEndsAndRaisesTheEventWhenThePhaseWraps) {
    auto* go = GameObject::Create("Mover");
    go->transform()->SetPosition({1, 0, 0});
    auto* end = GameObject::Create("End");
    end->transform()->SetPosition({1, 4, 0});
    auto* mover = go->AddComponent<MuoviNuovo>();
    mover->posizioneFinale = end->transform();
    mover->velocita = 0.5f;
    mover->timeIndipendent = false;
    mover->curva = AnimationCurve::Linear(0, 0, 1, 2);  // past 1: not clamped
    int wraps = 0;
    mover->callbackAnimazione.AddSceneListener([&] { ++wraps; });
    StepSeconds(1.0);
    EXPECT_NEAR(go->transform()->position().y, 4 * mover->curva.Evaluate(0.5f * static_cast<float>(Time::time)), 1e-3f);
    EXPECT_EQ(wraps, 0);
    StepSeconds(1.2);  // phase 0.5 x time passes 1
    EXPECT_EQ(wraps, 1);
    StepSeconds(2);
    EXPECT_EQ(wraps, 2);

    mover->velocita = -0.5f;  // backwards: the phase rises when it wraps
    StepFrames(1);            // (the turn itself jumps the phase)
    const int before = wraps;
    StepSeconds(2.1);
    EXPECT_EQ(wraps - before, 1);

    // Moved ends are followed only with aggiornaPosizioni.
    mover->velocita = 0;
    mover->curva = AnimationCurve::Constant(0, 1, 1);
    end->transform()->SetPosition({1, 6, 0});
    StepFrames(1);
    EXPECT_NEAR(go->transform()->position().y, 4, 1e-4f);
    mover->aggiornaPosizioni = true;
    StepFrames(1);
    EXPECT_NEAR(go->transform()->position().y, 6, 1e-4f);
}

// ---- The toy, opened through the shell ----

class XepDaTest : public testsupport::MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        ToyRegistry::Register("XEPDA", "XepDa", &BuildXepDa);
        BootToHome();
        input = std::make_unique<testsupport::InputHelpers>(*engine);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell("XEPDA")) << "the toy never opened";
        stack = controller()->scenaAttiva->GetComponent<MeditationStone>();
        ASSERT_NE(stack, nullptr);
        gauge = CanvasProcessRelax::Instance();
        ASSERT_NE(gauge, nullptr);
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        ASSERT_TRUE(StepUntil([&] { return stack->started(); }, 5));
        StepSeconds(0.3);  // the first stone has grown in
        errorsAtOpen = ErrorCount();
    }
    int ToyErrors() const { return ErrorCount() - errorsAtOpen; }
    GameObject* StoneAt(int i) const { return stack->stones[static_cast<size_t>(i)].get(); }
    GameObject* Last() const { return StoneAt(stack->rockMass - 1); }
    Rigidbody* Body(GameObject* go) const { return go->GetComponent<Rigidbody>(); }
    Vector3 Spawn() const { return stack->pos->position(); }
    int Pulses() const { return Haptics::Current()->count(); }
    int Clicks() const {
        return AudioMixer::Current()->PlayCount("StoneClick1") + AudioMixer::Current()->PlayCount("StoneClick2");
    }
    int Ticks() const {
        int n = 0;
        for (const auto& call : gauge->relaxCalls) n += call.countRate == 1;
        return n;
    }
    // A touch record of the stone's own Touchable, with the finger at a world point.
    Tocco Record(GameObject* go, const Vector3& world) const {
        Tocco t(0, go);
        t.posizioneWorld = world;
        t.posizione = Camera::main()->WorldToViewportPoint(world);
        t.posizione.z = 0;
        return t;
    }
    // Carries the last stone down by `drop`, held, through the real input.
    void CarryDown(float drop, bool release) {
        const Vector3 from = Last()->transform()->position();
        input->Press(World(from));
        for (int i = 1; i <= 20; ++i) input->MoveTo(World(from + Vector3(0, -drop * static_cast<float>(i) / 20, 0)));
        input->Frames(40);
        if (release) input->Release();
    }

    std::unique_ptr<testsupport::InputHelpers> input;
    MeditationStone* stack = nullptr;
    CanvasProcessRelax* gauge = nullptr;
    int errorsAtOpen = 0;
};

TEST_F(XepDaTest, OpensWithThePoolBuiltAndOneStoneWaitingAtTheSpawn) {
    Open();
    EXPECT_EQ(home()->nameToySelect, "XEPDA");
    EXPECT_EQ(stack->stones.size(), 50u);
    EXPECT_EQ(stack->rockMass, 1);
    GameObject* first = StoneAt(0);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(StoneAt(1)->activeSelf());
    EXPECT_NEAR(Distance(first->transform()->position(), Spawn()), 0, 1e-3f);
    EXPECT_NEAR(first->transform()->localScale.x, 1, 1e-3f);
    EXPECT_TRUE(Body(first)->isKinematic);  // waits where it came
    EXPECT_EQ(stack->material->mainTexture(), stack->texture2Ds[0]);
    EXPECT_NEAR(stack->stoneTutorial->color.a, 0, 1e-3f);
    EXPECT_NEAR(stack->tutorial->transform()->localScale.x, 1, 1e-3f);
    StepSeconds(2);
    EXPECT_EQ(stack->rockMass, 1);  // nobody moved it: no new stone
    EXPECT_EQ(ToyErrors(), 0);
}

// The main action: the finger takes the waiting stone, carries it down (gravity off),
// and lets go over the rock: it falls, clicks with a relax tick and a pulse, and the
// next stone has come once it was more than a unit below the spawn, even while held.
TEST_F(XepDaTest, ACarriedStoneCallsTheNextOneAndFallsOntoTheRockWithAClick) {
    Open();
    GameObject* first = Last();
    input->Press(World(first->transform()->position()));
    EXPECT_EQ(stack->stone.get(), first->GetComponent<Stone>());
    EXPECT_FALSE(Body(first)->isKinematic);
    EXPECT_FALSE(Body(first)->useGravity);
    EXPECT_TRUE(log.Contains("Presa"));
    StepSeconds(0.3);
    EXPECT_NEAR(stack->tutorial->transform()->localScale.x, 0, 1e-3f);  // the hint goes at the first press
    const Vector3 from = first->transform()->position();
    for (int i = 1; i <= 20; ++i) input->MoveTo(World(from + Vector3(0, -2.5f * static_cast<float>(i) / 20, 0)));
    input->Frames(60);
    EXPECT_LT(first->transform()->position().y, Spawn().y - 1);
    EXPECT_NEAR(first->transform()->position().z, 0, 1e-4f);  // never moved in z
    EXPECT_EQ(stack->rockMass, 2);                            // while still held
    EXPECT_TRUE(StoneAt(1)->activeSelf());

    const int clicks = Clicks(), ticks = Ticks(), pulses = Pulses();
    input->Release();
    EXPECT_FALSE(stack->stone);
    EXPECT_TRUE(Body(first)->useGravity);
    StepSeconds(1.5);
    EXPECT_LT(first->transform()->position().y, -2.3f);  // on the rock
    EXPECT_GT(first->transform()->position().y, -3.2f);
    EXPECT_GE(Clicks() - clicks, 1);
    EXPECT_EQ(Ticks() - ticks, Clicks() - clicks);
    EXPECT_EQ(Pulses() - pulses, Clicks() - clicks);
    EXPECT_EQ(stack->rockMass, 2);  // the new one waits at the spawn
    EXPECT_EQ(ToyErrors(), 0);
}

// A finger on one stone moves no other, and keep records of the other stones (raised
// every frame, anywhere) never steer the held one.
TEST_F(XepDaTest, AFingerOnOneStoneMovesNoOther) {
    Open();
    CarryDown(2.5f, true);
    StepSeconds(3);
    GameObject* resting = StoneAt(0);
    GameObject* waiting = Last();
    ASSERT_NE(resting, waiting);
    const Vector3 restingAt = resting->transform()->position();
    input->Press(World(waiting->transform()->position()));
    ASSERT_EQ(stack->stone.get(), waiting->GetComponent<Stone>());
    const Vector3 held = waiting->transform()->position();
    for (int i = 1; i <= 10; ++i) input->MoveTo(World(held + Vector3(0.1f * static_cast<float>(i), 0, 0)));
    input->Frames(20);
    EXPECT_LT(Distance(resting->transform()->position(), restingAt), 0.05f);
    EXPECT_GT(waiting->transform()->position().x, held.x + 0.4f);

    // A stale record from the resting stone's Touchable is ignored.
    const Vector3 v = Body(waiting)->velocity();
    stack->OnKeep(Record(resting, {-2, -4, 0}));
    EXPECT_EQ(Body(waiting)->velocity(), v);
    input->Release();
}

// Inside 0.1 of the finger the held stone slows by 0.95 per call instead of following;
// outside it follows at forceDrag times the gap, in the plane.
TEST_F(XepDaTest, TheHeldStoneFollowsOutsideTheDeadZoneAndSlowsInsideIt) {
    Open();
    GameObject* go = Last();
    Rigidbody* body = Body(go);
    stack->PrendiPietra(go->GetComponent<Stone>());
    const Vector3 at = body->position();
    stack->OnBeginDrag(Record(go, at));
    EXPECT_TRUE(stack->dragInit);
    EXPECT_LT(Magnitude(stack->offsetTouch), 1e-3f);

    struct Case {
        const char* name;
        Vector3 finger;  // from the stone
        bool follows;
    } cases[] = {
        {"far", {1, -0.5f, 0.7f}, true}, {"just outside", {0.11f, 0, 0}, true}, {"inside", {0.06f, 0.05f, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        body->SetVelocity({0.4f, 0.2f, 0});
        stack->OnKeep(Record(go, at + c.finger));
        const Vector3 v = body->velocity();
        if (c.follows) {
            EXPECT_NEAR(v.x, stack->forceDrag * c.finger.x, 0.02f);
            EXPECT_NEAR(v.y, stack->forceDrag * c.finger.y, 0.02f);
        } else {
            EXPECT_NEAR(v.x, 0.4f * 0.95f, 1e-4f);
            EXPECT_NEAR(v.y, 0.2f * 0.95f, 1e-4f);
        }
        EXPECT_EQ(v.z, 0);
    }
}

// Stones come with a fresh shape each time (never the previous one), and no more than
// 49 of the pool of 50 ever come.
TEST_F(XepDaTest, ShapesNeverRepeatAndAtMostFortyNineStonesCome) {
    Open();
    std::vector<int> shapes = {Last()->GetComponent<Stone>()->type};
    while (stack->rockMass < stack->numStone - 1) {
        stack->EntraPietra();
        shapes.push_back(Last()->GetComponent<Stone>()->type);
    }
    ASSERT_EQ(shapes.size(), 49u);
    for (size_t i = 1; i < shapes.size(); ++i) EXPECT_NE(shapes[i], shapes[i - 1]) << i;
    bool seen[4] = {};
    for (int s : shapes) seen[s] = true;
    for (bool s : seen) EXPECT_TRUE(s);  // all four come
    stack->EntraPietra();
    EXPECT_EQ(stack->rockMass, 49);
    EXPECT_FALSE(StoneAt(49)->activeSelf());
    Last()->transform()->SetPosition({0, -4, 0});
    StepFrames(2);
    EXPECT_EQ(stack->rockMass, 49);
    EXPECT_EQ(ToyErrors(), 0);
}

// Under a popup's pause no press takes a stone and contacts are silent; a drag begun
// before goes on.
TEST_F(XepDaTest, UnderThePauseNoPressTakesAStoneButABegunDragGoesOn) {
    Open();
    GameObject* go = Last();
    home()->isGamePause = true;
    input->Press(World(go->transform()->position()));
    EXPECT_FALSE(stack->stone);
    EXPECT_TRUE(Body(go)->isKinematic);
    input->Release();

    home()->isGamePause = false;
    const Vector3 from = go->transform()->position();
    input->Press(World(from));
    for (int i = 1; i <= 5; ++i) input->MoveTo(World(from + Vector3(0, -0.1f * static_cast<float>(i), 0)));
    ASSERT_TRUE(stack->dragInit);
    home()->isGamePause = true;
    for (int i = 1; i <= 20; ++i) input->MoveTo(World(from + Vector3(0, -0.5f - 0.1f * static_cast<float>(i), 0)));
    input->Frames(30);
    EXPECT_LT(go->transform()->position().y, from.y - 1.5f);
    const int clicks = Clicks(), ticks = Ticks();
    input->Release();
    StepSeconds(1.5);  // it falls on the rock in silence
    EXPECT_EQ(Clicks(), clicks);
    EXPECT_EQ(Ticks(), ticks);
    home()->isGamePause = false;
}

// A shake of the phone jolts every stone but the held one, in the plane.
TEST_F(XepDaTest, AShakeJoltsEveryStoneButTheHeldOne) {
    Open();
    CarryDown(2.5f, true);
    StepSeconds(1.5);
    GameObject* resting = StoneAt(0);
    GameObject* waiting = Last();
    input->Press(World(waiting->transform()->position()));
    stack->Shake();
    EXPECT_GT(Magnitude(Body(resting)->velocity()), 0);
    EXPECT_EQ(Body(resting)->velocity().z, 0);
    EXPECT_LE(std::fabs(Body(resting)->velocity().x), stack->electricShake);
    EXPECT_EQ(Magnitude(Body(waiting)->velocity()), 0);
    input->Release();
}

// The panel slides in and out; a locked texture costs its video, then covers every stone.
TEST_F(XepDaTest, ThePanelSlidesInAndALockedTextureIsEarnedByItsVideo) {
    remote()->configAds.isResetSkinModelNewDay = true;
    Open();
    EXPECT_EQ(stack->Scroll->anchoredPosition().x, MeditationStone::kPanelOut);
    stack->OnOff();
    StepSeconds(0.4);
    EXPECT_NEAR(stack->Scroll->anchoredPosition().x, 0, 1e-3f);
    EXPECT_TRUE(stack->isOn);

    auto* button = stack->items[3]->GetComponent<Button>();
    button->onClick.Invoke();
    StepFrames(1);
    EXPECT_EQ(stack->material->mainTexture(), stack->texture2Ds[0]);
    StepSeconds(5);
    EXPECT_EQ(CountEvent("model_XEPDA", "XEPDA_4"), 1);
    EXPECT_EQ(stack->material->mainTexture(), stack->texture2Ds[3]);
    EXPECT_FALSE(stack->iconRewards[3]->activeSelf());

    stack->OnOff();
    StepSeconds(0.4);
    EXPECT_NEAR(stack->Scroll->anchoredPosition().x, MeditationStone::kPanelOut, 1e-3f);
    EXPECT_FALSE(stack->isOn);
}

TEST_F(XepDaTest, LeavingMidStartAndMidDragLeavesNothingBehind) {
    ASSERT_TRUE(OpenToyFromCell("XEPDA"));
    StepFrames(10);  // the pool is half made
    ASSERT_TRUE(PressBack());
    StepSeconds(2);
    EXPECT_TRUE(scene().FindObjectsOfType<MeditationStone>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<Stone>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<Rigidbody>(true).empty());
    const int objectsAtHome = scene().ObjectCount();
    const int timersAtHome = scene().TimerCount();
    const int coroutinesAtHome = scene().CoroutineCount();
    const int tweensAtHome = Tween::TotalActiveTweens();

    Open();
    EXPECT_EQ(stack->rockMass, 1);
    CarryDown(1.5f, false);
    ClickBack();
    input->Release();
    ASSERT_TRUE(StepUntil([&] { return AtHome(); }, 20));
    StepSeconds(1);
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_EQ(scene().TimerCount(), timersAtHome);
    EXPECT_EQ(scene().CoroutineCount(), coroutinesAtHome);
    EXPECT_EQ(Tween::TotalActiveTweens(), tweensAtHome);
}

// On the rendered frames: the carried stone leaves the spawn point and, let go, lies on
// the rock.
TEST_F(XepDaTest, TheRenderedFrameShowsTheStoneCarriedDownOntoTheRock) {
    Open();
    testsupport::FrameCheck frames;
    const auto waiting = frames.Render("waiting");
    const testsupport::FrameRect spawnArea = frames.AreaOf(Last());
    ASSERT_FALSE(spawnArea.empty());
    int x = 0, row = 0;
    const Vector3 rockTop = Camera::main()->WorldToScreenPoint({0, -2.7f, 0});
    frames.ToFrame(rockTop.x, rockTop.y, x, row);
    const testsupport::FrameRect rockArea{x - 40, row - 15, x + 40, row + 15};
    CarryDown(4, true);
    StepSeconds(2);
    Last()->SetActive(false);  // the next stone, now at the spawn, hides nothing
    StepFrames(1);
    const auto stacked = frames.Render("stacked");
    EXPECT_GT(testsupport::CompareRegion(waiting, stacked, spawnArea).changedShare, 0.5);
    EXPECT_GT(testsupport::CompareRegion(waiting, stacked, rockArea).changedShare, 0.5);
}

}  // namespace
