#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/Controller.h"
#include "game/shell/ServicesFixture.h"
#include "game/shell/VibrationController.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"
#include "game/toys/BanSon/PaintThrowController.h"
#include "game/toys/BanSon/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/InputHelpers.h"
#include "support/FrameCheck.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;
using testsupport::Pixels;

namespace {

constexpr float kCentre = 540;

// The toy's relax ticks, SetRelax(1, true, 0.2) (the gauge also notes its own drains).
int RelaxTicks(const CanvasProcessRelax* gauge) {
    int n = 0;
    for (const auto& call : gauge->relaxCalls) {
        EXPECT_TRUE(call.countRate != 1 || (call.isReduced && call.timeSpeed == 0.2f));
        n += call.countRate == 1;
    }
    return n;
}

// The toy object built straight from its builder, with the services it calls.
class BanSonTest : public testsupport::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        input = std::make_unique<testsupport::InputHelpers>(*engine);
        {
            BuildScope build;
            auto* go = GameObject::Create("Vibration");
            go->AddComponent<RegisteredSingletonInit>();
            go->AddComponent<VibrationController>();
        }
        Singleton<SoundManager>::Instance();  // made once for the app, as on the phone
        StepFrames(1);
        objectsBefore = scene().ObjectCount();
        timersBefore = scene().TimerCount();  // the home screen's own
    }
    void TearDown() override {
        input.reset();
        ServicesTest::TearDown();
    }

    void Open() {
        home->SetGameStart("BANSON");
        toy = BuildBanSon();
        paint = toy->GetComponentInChildren<PaintThrowController>(true);
        relax = toy->GetComponentInChildren<CanvasProcessRelax>(true);
        ASSERT_NE(paint, nullptr);
        ASSERT_NE(relax, nullptr);
        StepSeconds(0.6);  // past the start gate
    }
    void Close() {
        Destroy(toy);
        StepFrames(2);
    }

    void Throw(float dx = 0, float dy = 500) {
        input->Swipe(Pixels(kCentre, 400), Pixels(kCentre + dx, 400 + dy), 0.1);
    }
    // Steps until the ball has hit the wall (or the time runs out).
    bool UntilSplash(size_t count, double seconds = 1.5) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && paint->splashs.size() < count; ++i) StepFrames(1);
        return paint->splashs.size() == count;
    }
    GameObject* Ball() const { return paint->ball->gameObject(); }
    int Plays(const std::string& clip) const { return AudioMixer::Current()->PlayCount(clip); }
    int Pulses() const { return Haptics::Current()->count(); }
    int Ticks() const { return RelaxTicks(relax); }
    int SplashOrder(size_t i) const { return paint->splashs[i]->GetComponent<SpriteRenderer>()->sortingOrder; }
    Button* ButtonNamed(const std::string& name) const {
        for (auto* b : toy->GetComponentsInChildren<Button>(true))
            if (b->gameObject()->name == name) return b;
        return nullptr;
    }

    std::unique_ptr<testsupport::InputHelpers> input;
    int objectsBefore = 0;
    int timersBefore = 0;
    GameObject* toy = nullptr;
    PaintThrowController* paint = nullptr;
    CanvasProcessRelax* relax = nullptr;
};

TEST_F(BanSonTest, ThrowHitsTheWallLeavesASplashAndANewBallComesASecondLater) {
    Open();
    EXPECT_EQ(paint->countBall, 1);
    EXPECT_FALSE(paint->swipe.isMoved);
    const Color firstColour = paint->colorBall->color();

    Throw(150, 450);
    EXPECT_TRUE(paint->swipe.isMoved);
    EXPECT_EQ(Plays("Swish"), 1);
    ASSERT_TRUE(UntilSplash(1));

    // Where the ball met the wall, in the ball's colour, drawn over the wall.
    GameObject* splash = paint->splashs[0].get();
    EXPECT_TRUE(splash->activeSelf());
    EXPECT_EQ(splash->transform()->parent(), paint->transform());
    EXPECT_EQ(SplashOrder(0), 11);
    EXPECT_EQ(splash->GetComponent<SpriteRenderer>()->color, firstColour);
    const Vector3 at = splash->transform()->position();
    EXPECT_FLOAT_EQ(at.z, -0.1f);
    EXPECT_GT(at.x, 0.5f);  // thrown to the right
    EXPECT_GT(at.y, 0.5f);  // and up
    EXPECT_FALSE(Ball()->activeSelf());
    EXPECT_EQ(Plays("Splash"), 1);
    EXPECT_EQ(Pulses(), 1);
    EXPECT_EQ(Ticks(), 1);  // SetRelax(1, true, 0.2)

    // A throw now does nothing: no ball in hand.
    Throw();
    EXPECT_EQ(Plays("Swish"), 1);
    StepSeconds(0.5);
    EXPECT_GT(relax->slider->value(), 0);  // the gauge rose by the toy's score

    StepSeconds(0.45);
    EXPECT_TRUE(Ball()->activeSelf());
    EXPECT_FALSE(paint->swipe.isMoved);
    EXPECT_EQ(paint->countBall, 2);
    EXPECT_EQ(paint->ball->position(), PaintThrowController::kBallSpawn);
    EXPECT_EQ(paint->ball->velocity(), kZero3);
    EXPECT_NE(paint->colorBall->color(), firstColour);  // a new random colour

    // Newer splashes draw over older ones.
    Throw(-200, 300);
    ASSERT_TRUE(UntilSplash(2));
    EXPECT_EQ(SplashOrder(1), 12);
    EXPECT_EQ(Pulses(), 2);
    EXPECT_EQ(Ticks(), 2);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(BanSonTest, ThrowIsOneStepOfForceAlongTheToysVector) {
    Open();
    Throw(300, 400);  // dis 500, dx 300
    StepFrames(2);
    // force x (dx, 1.5 dis, 3000) over one 0.02-s step on the 1-kg ball.
    const Vector3 v = paint->ball->velocity();
    EXPECT_NEAR(v.x, 6, 1e-3);
    EXPECT_NEAR(v.y, 15, 1e-3);
    EXPECT_NEAR(v.z, 60, 1e-3);
}

TEST_F(BanSonTest, NoThrowDuringTheFirstHalfSecond) {
    home->SetGameStart("BANSON");
    toy = BuildBanSon();
    paint = toy->GetComponentInChildren<PaintThrowController>(true);
    StepFrames(5);
    Throw();
    EXPECT_FALSE(paint->swipe.isMoved);
    StepSeconds(0.5);
    Throw();
    EXPECT_TRUE(paint->swipe.isMoved);
}

// At 60 m/s the ball moves 1.2 m per physics step: only a swept test keeps it
// from passing a thin wall.
TEST_F(BanSonTest, FastBallDoesNotPassAThinWall) {
    Open();
    // A 5-cm slab between two of the ball's step positions (z -1.15 and 0.05).
    auto* wall = paint->gameObject()->GetComponent<BoxCollider>();
    wall->size.z = 0.05f;
    wall->center.z = -0.575f;
    Throw(0, 500);
    ASSERT_TRUE(UntilSplash(1));
    EXPECT_LT(paint->splashs[0]->transform()->position().y, 8);
}

TEST_F(BanSonTest, BallThrownAsideComesBackAfterTheTimeOut) {
    Open();
    Throw(1080, 100);  // far to the right, past the wall's edge
    ASSERT_TRUE(paint->swipe.isMoved);
    StepSeconds(paint->timeOutMiss - 0.2);
    EXPECT_TRUE(paint->swipe.isMoved);
    EXPECT_TRUE(paint->splashs.empty());
    StepSeconds(0.4);
    EXPECT_FALSE(paint->swipe.isMoved);
    EXPECT_TRUE(Ball()->activeSelf());
    EXPECT_EQ(paint->ball->position(), PaintThrowController::kBallSpawn);
    EXPECT_EQ(paint->countBall, 2);
    // A miss is no hit: no splash, pulse or relax tick.
    EXPECT_TRUE(paint->splashs.empty());
    EXPECT_EQ(Pulses(), 0);
    EXPECT_EQ(Ticks(), 0);

    // The toy plays on.
    Throw();
    EXPECT_TRUE(UntilSplash(1));
    // The hit cancelled the miss time-out: exactly one new ball.
    StepSeconds(paint->timeOutMiss + 1);
    EXPECT_EQ(paint->countBall, 3);
}

TEST_F(BanSonTest, OneHitStartsOneRespawnEvenWithTwoContacts) {
    Open();
    Throw();
    ASSERT_TRUE(UntilSplash(1));
    // A second contact reported for the same ball (a compound or a queued duplicate).
    Collision again;
    again.gameObject = Ball();
    again.transform = Ball()->transform();
    paint->OnCollisionEnter(again);
    EXPECT_EQ(paint->splashs.size(), 1u);
    EXPECT_EQ(Pulses(), 1);
    StepSeconds(1.5);
    EXPECT_EQ(paint->countBall, 2);
    EXPECT_FALSE(paint->respawnPending());
}

TEST_F(BanSonTest, ColourPanelBlocksThrowsUntilHalfASecondAfterItCloses) {
    Open();
    ButtonNamed("BtnShowSelectColor")->onClick.Invoke();
    EXPECT_TRUE(paint->isSelectColor);
    EXPECT_TRUE(paint->panelSelectColor->activeSelf());
    EXPECT_FALSE(paint->BtnShowSelectColor->activeSelf());
    Throw();
    EXPECT_FALSE(paint->swipe.isMoved);

    ButtonNamed("BtnHideSelectColor")->onClick.Invoke();
    EXPECT_FALSE(paint->panelSelectColor->activeSelf());
    EXPECT_TRUE(paint->BtnShowSelectColor->activeSelf());
    StepSeconds(0.2);
    Throw();  // within 0.5 s of the close
    EXPECT_FALSE(paint->swipe.isMoved);
    StepSeconds(0.3);
    Throw();
    EXPECT_TRUE(paint->swipe.isMoved);
}

TEST_F(BanSonTest, ReopeningThePanelSoonAfterClosingKeepsThrowsBlocked) {
    Open();
    paint->OnClickShowSelectColor();
    paint->OnClickHideSelectColor();
    StepSeconds(0.2);
    paint->OnClickShowSelectColor();
    StepSeconds(0.5);  // the first close's timer would have fired by now
    EXPECT_TRUE(paint->isSelectColor);
    Throw();
    EXPECT_FALSE(paint->swipe.isMoved);
}

TEST_F(BanSonTest, WheelTurnsAtAFixedRateTowardsTheFingersSideAndColoursTheBall) {
    Open();
    paint->OnClickShowSelectColor();
    const float step = paint->rotatespeed * static_cast<float>(testsupport::kFrame);

    // Right of the press point: about (0, 0, -1) by +step a frame, so z goes down.
    input->Press(Pixels(500, 900));
    for (int i = 0; i < 3; ++i) input->MoveTo(Pixels(600.f + 100 * i, 900));
    float z = paint->ImgColorRotate->transform()->eulerAngles().z;
    EXPECT_NEAR(z, 360 - 3 * step, 1e-2);
    EXPECT_NEAR(paint->ImgRotate->transform()->eulerAngles().z, z, 1e-2);
    const Color picked = Color::HSVToRGB(z / 360, 1, 1);
    EXPECT_EQ(paint->ImgColorSelected->color, picked);
    EXPECT_EQ(paint->colorBall->color(), picked);

    // Exactly on the press point's x: no turn, the swatch colour goes back onto the ball.
    paint->colorBall->SetColor(Color::Black());
    input->MoveTo(Pixels(500, 1000));
    EXPECT_NEAR(paint->ImgColorRotate->transform()->eulerAngles().z, z, 1e-3);
    EXPECT_EQ(paint->colorBall->color(), picked);

    // Left of it: the other way.
    input->MoveTo(Pixels(300, 1000));
    input->MoveTo(Pixels(320, 1000));
    EXPECT_NEAR(paint->ImgColorRotate->transform()->eulerAngles().z, z + 2 * step, 1e-2);
    input->Release();

    // The picked colour goes onto this ball's splash; the next ball is random again.
    const Color chosen = paint->colorBall->color();
    paint->OnClickHideSelectColor();
    StepSeconds(0.6);
    Throw();
    ASSERT_TRUE(UntilSplash(1));
    EXPECT_EQ(paint->splashs[0]->GetComponent<SpriteRenderer>()->color, chosen);
    StepSeconds(1.1);
    EXPECT_NE(paint->colorBall->color(), chosen);
}

TEST_F(BanSonTest, WheelIdleWhilePanelClosed) {
    Open();
    input->Press(Pixels(500, 900));
    input->MoveTo(Pixels(800, 900));
    input->Release();
    EXPECT_NEAR(paint->ImgColorRotate->transform()->eulerAngles().z, 0, 1e-4);
}

TEST_F(BanSonTest, ClearingSplashesKeepsTheBallInFlight) {
    Open();
    Throw();
    ASSERT_TRUE(UntilSplash(1));
    StepSeconds(1.1);
    Throw(100, 400);
    StepFrames(3);  // in flight
    Ref<GameObject> first = paint->splashs[0];
    ButtonNamed("BtnClearSplash")->onClick.Invoke();
    EXPECT_TRUE(paint->splashs.empty());
    EXPECT_FALSE(first);
    EXPECT_TRUE(Ball()->activeSelf());
    ASSERT_TRUE(UntilSplash(1));
    EXPECT_EQ(SplashOrder(0), 12);  // the order keeps counting
}

TEST_F(BanSonTest, BackgroundButtonSwapsTheWall) {
    Open();
    EXPECT_TRUE(paint->Bg->activeSelf());
    EXPECT_FALSE(paint->BgTrans->activeSelf());
    Button* swap = ButtonNamed("BtnBackground");
    swap->onClick.Invoke();
    EXPECT_FALSE(paint->Bg->activeSelf());
    EXPECT_TRUE(paint->BgTrans->activeSelf());
    swap->onClick.Invoke();
    EXPECT_TRUE(paint->Bg->activeSelf());
    EXPECT_FALSE(paint->BgTrans->activeSelf());
}

TEST_F(BanSonTest, ThrowsAndTheWheelWorkUnderAPopup) {
    Open();
    home->isGamePause = true;
    Throw();
    EXPECT_TRUE(UntilSplash(1));
    StepSeconds(1.1);
    paint->OnClickShowSelectColor();
    input->Press(Pixels(500, 900));
    input->MoveTo(Pixels(700, 900));
    input->Release();
    EXPECT_GT(paint->ImgColorRotate->transform()->eulerAngles().z, 1);
}

TEST_F(BanSonTest, LeavingMidFlightLeavesNothingBehindAndReopenPlays) {
    Open();
    Throw();
    ASSERT_TRUE(UntilSplash(1));  // a respawn is pending
    Close();
    EXPECT_EQ(scene().ObjectCount(), objectsBefore);
    EXPECT_EQ(scene().TimerCount(), timersBefore);
    EXPECT_EQ(TweenManager::Current()->ActiveCount(), 0);
    EXPECT_EQ(Physics::gravity, Vector3(0, -9.81f, 0));

    Open();
    EXPECT_EQ(paint->countBall, 1);
    EXPECT_EQ(CanvasProcessRelax::Instance(), relax);
    Throw();
    ASSERT_TRUE(UntilSplash(1));
    EXPECT_EQ(SplashOrder(0), 11);
    Close();
    EXPECT_EQ(scene().ObjectCount(), objectsBefore);
    EXPECT_EQ(scene().TimerCount(), timersBefore);
    EXPECT_EQ(ErrorCount(), 0);
}

// Through the shell: open from the home screen's cell, throw, go home, reopen.
class BanSonShellTest : public testsupport::MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        ToyRegistry::Register("BANSON", "BanSon", &BuildBanSon);
        input = std::make_unique<testsupport::InputHelpers>(*engine);
    }
    void TearDown() override {
        input.reset();
        MainSceneTest::TearDown();
    }
    PaintThrowController* Paint() const {
        auto* c = controller();
        return c && c->scenaAttiva ? c->scenaAttiva->GetComponentInChildren<PaintThrowController>(true) : nullptr;
    }
    std::unique_ptr<testsupport::InputHelpers> input;
};

TEST_F(BanSonShellTest, OpenThrowGoHomeAndReopen) {
    BootToHome();
    remote()->configAds.StartToyCount = 100;
    remote()->configAds.HomeCount = 100;
    const int objectsAtHome = scene().ObjectCount();

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(OpenToyFromCell("BANSON")) << round;
        PaintThrowController* paint = Paint();
        ASSERT_NE(paint, nullptr);
        EXPECT_EQ(home()->nameToySelect, "BANSON");
        StepSeconds(0.6);
        input->Swipe(Pixels(kCentre, 400), Pixels(kCentre, 900), 0.1);
        ASSERT_TRUE(StepUntil([&] { return !paint->splashs.empty(); }, 1.5)) << round;
        EXPECT_EQ(AudioMixer::Current()->PlayCount("Splash"), round + 1);
        auto* relax = CanvasProcessRelax::Instance();
        ASSERT_NE(relax, nullptr);
        EXPECT_EQ(RelaxTicks(relax), 1);

        ASSERT_TRUE(PressBack()) << round;
        StepSeconds(1.5);  // past the pending respawn
        EXPECT_EQ(scene().FindObjectOfType<PaintThrowController>(true), nullptr);
        EXPECT_EQ(scene().ObjectCount(), objectsAtHome) << round;
        EXPECT_EQ(Physics::gravity, Vector3(0, -9.81f, 0));
    }
}


// ---- On the rendered screen ----

class BanSonFrames : public BanSonShellTest {
protected:
    void SetUp() override {
        BanSonShellTest::SetUp();
        BootToHome();
        ASSERT_TRUE(OpenToyFromCell("BANSON"));
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        paint = Paint();
        ASSERT_NE(paint, nullptr);
        StepSeconds(0.6);
    }
    GameObject* Named(const std::string& path) const {
        Transform* t = controller()->scenaAttiva->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    PaintThrowController* paint = nullptr;
    testsupport::FrameCheck frames;
};

// The main action: a throw leaves a splash of the ball's colour on the wall.
TEST_F(BanSonFrames, AThrowLeavesASplashOnTheWall) {
    FrameBuffer before = frames.Render("ball in hand");
    const Color32 colour(paint->colorBall->color());
    input->Swipe(Pixels(kCentre, 400), Pixels(kCentre + 100, 900), 0.1);
    ASSERT_TRUE(StepUntil([&] { return !paint->splashs.empty(); }, 1.5));
    StepFrames(1);
    FrameBuffer after = frames.Render("splash");
    const testsupport::FrameRect area = testsupport::Grow(frames.AreaOf(paint->splashs[0].get()), -4);
    ASSERT_FALSE(area.empty());
    EXPECT_GT(testsupport::CompareRegion(before, after, area).changedShare, 0.5);
    EXPECT_GT(testsupport::ShareNear(after, area, colour, 30), 0.5);
}

// The wheel is drawn in coloured segments, so a drag on it shows it turning.
TEST_F(BanSonFrames, TheColourWheelShowsItsTurn) {
    paint->OnClickShowSelectColor();
    StepFrames(1);
    GameObject* wheel = paint->ImgColorRotate.get();
    const testsupport::FrameRect area = frames.AreaOf(wheel);
    FrameBuffer still = frames.Render("wheel");
    input->Press(Pixels(500, 1100));
    for (int i = 0; i < 12; ++i) input->MoveTo(Pixels(700.f + 10 * static_cast<float>(i), 1100));
    input->Release();
    FrameBuffer turned = frames.Render("wheel turned");
    EXPECT_GT(std::fabs(Mathf::DeltaAngle(wheel->transform()->eulerAngles().z, 0)), 20);
    EXPECT_GT(testsupport::CompareRegion(still, turned, area).changedShare, 0.2);
}

// The clear button's label reads, the open colour panel covers neither wall button, and the
// relax gauge lies clear of the shell's back button.
TEST_F(BanSonFrames, TheControlsReadAndCoverNothing) {
    GameObject* clear = Named("Canvas/BtnClearSplash");
    GameObject* wall = Named("Canvas/BtnBackground");
    ASSERT_TRUE(clear && wall);
    FrameBuffer with = frames.Render("buttons");
    GameObject* label = clear->transform()->Find("Label")->gameObject();
    label->SetActive(false);
    FrameBuffer without = frames.Render("clear without its label");
    label->SetActive(true);
    EXPECT_GE(testsupport::CompareRegion(with, without, frames.AreaOf(clear)).maxContrast, 3);

    paint->OnClickShowSelectColor();
    StepFrames(1);
    frames.Render("panel open");
    const testsupport::FrameRect panel = frames.AreaOfTree(paint->panelSelectColor.get());
    ASSERT_FALSE(panel.empty());
    for (GameObject* button : {clear, wall})
        EXPECT_FALSE(testsupport::Overlap(panel, frames.AreaOfTree(button))) << button->name;

    auto* back = controller()->opzioni->GetComponentInChildren<Button>();
    const testsupport::FrameRect gauge = frames.AreaOfTree(CanvasProcessRelax::Instance()->gameObject());
    ASSERT_FALSE(gauge.empty());
    EXPECT_FALSE(testsupport::Overlap(gauge, frames.AreaOfTree(back->gameObject())));
}

}  // namespace
