#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/Controller.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toys/Spin/CenterSpinner.h"
#include "game/toys/Spin/Scene.h"
#include "game/toys/Spin/Spinner.h"
#include "game/toys/ToyRegistry.h"
#include "support/InputHelpers.h"
#include "support/FrameCheck.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;
using testsupport::World;

namespace {

constexpr const char* kSpinClip = "spinner_loop";
constexpr float kRadius = 1.0f;  // where the finger turns the spinner, from its centre

// The clockwise angle from straight up, as the finger sees it.
TEST(SpinnerAngle, Angle360IsTheClockwiseAngleFromUp) {
    struct Case {
        Vector3 to;
        float expected;
    };
    const std::vector<Case> cases = {
        {{0, 1, 0}, 0},  {{1, 0, 0}, 90},   {{0, -1, 0}, 180}, {{-1, 0, 0}, 270},
        {{1, 1, 0}, 45}, {{-1, 1, 0}, 315}, {{0, 0, 0}, 0},    {{0, 0, -3}, 90},  // z alone: square to both
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Spinner::Angle360(kUp, c.to, kRight), c.expected, 1e-3f)
            << "to (" << c.to.x << ", " << c.to.y << ", " << c.to.z << ")";
}

class SpinTest : public testsupport::MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        ToyRegistry::Register("SPIN", "Spin", &BuildSpin);
        BootToHome();
        input = std::make_unique<testsupport::InputHelpers>(*engine);
    }

    // Opens the toy from its cell and takes hold of its parts.
    void Open() {
        ASSERT_TRUE(OpenToyFromCell("SPIN")) << "the toy never opened";
        toy = controller()->scenaAttiva.get();
        ASSERT_NE(toy, nullptr);
        spinner = toy->GetComponentInChildren<Spinner>();
        hub = toy->GetComponentInChildren<CenterSpinner>();
        ASSERT_NE(spinner, nullptr);
        ASSERT_NE(hub, nullptr);
        gauge = CanvasProcessRelax::Instance();
        offer = ModelOfferControl::Instance();
        ASSERT_NE(gauge, nullptr);
        ASSERT_NE(offer, nullptr);
        errorsAtOpen = ErrorCount();
    }
    // Errors logged since the toy opened (the home screen's own are not this toy's).
    int ToyErrors() const { return ErrorCount() - errorsAtOpen; }

    Vector3 Center() const { return spinner->spinner->position(); }
    // A point on the spinner at a clockwise angle from straight up.
    Vector3 OnSpinner(float degrees) const {
        const float r = degrees * 3.14159265f / 180;
        return Center() + Vector3(kRadius * std::sin(r), kRadius * std::cos(r), 0);
    }
    // The finger lands at `from`, turns by `step` degrees per frame for `frames` frames
    // and lifts (the lift frame carries no movement, as our input reports it).
    void Turn(float from, float step, int frames) {
        input->Press(World(OnSpinner(from)));
        for (int i = 1; i <= frames; ++i) input->MoveTo(World(OnSpinner(from + step * static_cast<float>(i))));
        input->Release();
    }
    float ZAngle() const { return spinner->spinner->localEulerAngles().z; }
    int Plays() const { return AudioMixer::Current()->PlayCount(kSpinClip); }
    int Pulses() const { return Haptics::Current()->count(); }
    // The spinner's relax ticks (the gauge's own drain calls left out).
    int Ticks() const {
        int n = 0;
        for (const auto& call : gauge->relaxCalls)
            if (call.countRate == 1) {
                EXPECT_TRUE(call.isReduced);
                EXPECT_FLOAT_EQ(call.timeSpeed, 0.2f);
                ++n;
            }
        return n;
    }
    std::shared_ptr<Sprite> Picture() const { return spinner->gameObject()->GetComponent<SpriteRenderer>()->sprite; }
    bool Locked(int i) const { return spinner->iconRewards[i]->activeSelf(); }
    Color Frame(int i) const {
        return spinner->iconRewards[i]->transform()->parent()->GetChild(1)->gameObject()->GetComponent<Image>()->color;
    }
    // Steps until the spinner stands still.
    bool RunUntilStill(double maxSeconds = 30) {
        return StepUntil([this] { return spinner->angoloInerzia == 0; }, maxSeconds);
    }

    std::unique_ptr<testsupport::InputHelpers> input;
    GameObject* toy = nullptr;
    Spinner* spinner = nullptr;
    CenterSpinner* hub = nullptr;
    CanvasProcessRelax* gauge = nullptr;
    ModelOfferControl* offer = nullptr;
    int errorsAtOpen = 0;
};

TEST_F(SpinTest, OpensWithTheFreeSpinnerStillAndTheOthersLocked) {
    Open();
    EXPECT_EQ(home()->nameToySelect, "SPIN");
    EXPECT_EQ(Picture(), spinner->sprites[0]);
    EXPECT_EQ(spinner->angoloInerzia, 0);
    EXPECT_EQ(spinner->teleCamera.get(), Camera::main());
    EXPECT_FALSE(Locked(0));
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(Locked(i)) << i;
    EXPECT_EQ(Frame(0), Color(1, 1, 1, 1));
    EXPECT_EQ(Frame(1), Color(1, 0, 0, 1));
    EXPECT_EQ(ToyErrors(), 0);
}

// The main action: a clockwise flick spins it clockwise, the sound follows the speed,
// the gauge ticks every 0.5 s while it sounds, and braking brings it to a clean stop.
TEST_F(SpinTest, AFlickSpinsItClockwiseWithSoundAndRelaxTicksUntilItStops) {
    Open();
    const float startZ = ZAngle();
    Turn(0, 12, 6);  // a quarter turn-ish, clockwise, ending in a 12-degree step
    EXPECT_FALSE(spinner->premuto);
    EXPECT_NEAR(spinner->deltaAngolo, 12, 0.05f);
    EXPECT_TRUE(log.Contains(Cat(spinner->deltaAngolo)));
    EXPECT_EQ(Plays(), 1);
    // The drag turned it with the finger (72 degrees clockwise) and the first free step
    // added a little more.
    EXPECT_NEAR(std::fmod(startZ - ZAngle() + 720.f, 360.f), 72 + 12, 0.5f);
    const float speed = spinner->angoloInerzia;
    EXPECT_NEAR(speed, 12 - 3.f / 60, 0.05f);
    EXPECT_NEAR(spinner->myAudio->volume(), speed / 30, 1e-4f);

    const int ticksBefore = Ticks();
    StepSeconds(1.0);
    EXPECT_EQ(Ticks() - ticksBefore, 2);
    EXPECT_LT(spinner->myAudio->volume(), speed / 30);  // quieter as it slows

    ASSERT_TRUE(RunUntilStill());
    EXPECT_EQ(spinner->angoloInerzia, 0);
    EXPECT_EQ(spinner->myAudio->volume(), 0);
    const float stoppedZ = ZAngle();
    const int ticksAtStop = Ticks();
    const float timerAtStop = spinner->timerRotate;
    StepSeconds(2);
    EXPECT_EQ(ZAngle(), stoppedZ);
    EXPECT_EQ(Ticks(), ticksAtStop);
    EXPECT_EQ(spinner->timerRotate, timerAtStop);  // kept, not reset, while it stands
    EXPECT_EQ(ToyErrors(), 0);
}

struct ReleaseCase {
    const char* name;
    float from;
    float step;     // per frame
    float inertia;  // right after the release, before braking
};

class SpinRelease : public SpinTest, public ::testing::WithParamInterface<ReleaseCase> {};

// The release step becomes the inertia, clamped to 30 degrees per frame; a finger that
// crosses straight up in its last step spins the way it moved.
TEST_P(SpinRelease, TheLastStepBecomesTheClampedInertia) {
    const ReleaseCase& c = GetParam();
    Open();
    spinner->coefficenteFrenata = 0;
    Turn(c.from, c.step, 2);
    EXPECT_NEAR(spinner->angoloInerzia, c.inertia, 0.05f);
    EXPECT_NEAR(spinner->myAudio->volume(), std::fabs(c.inertia) / 30, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpinRelease,
    ::testing::Values(ReleaseCase{"ClockwiseClamped", 0, 50, 30}, ReleaseCase{"AnticlockwiseClamped", 180, -50, -30},
                      ReleaseCase{"Slow", 90, 8, 8}, ReleaseCase{"ClockwiseAcrossTheTop", 340, 10, 10},
                      ReleaseCase{"AnticlockwiseAcrossTheTop", 15, -10, -10}),
    [](const ::testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

// A finger that stops before lifting leaves the spinner standing.
TEST_F(SpinTest, AFingerThatStopsBeforeLiftingDoesNotSpinIt) {
    Open();
    input->Press(World(OnSpinner(0)));
    input->MoveTo(World(OnSpinner(40)));
    input->Frames(3);
    input->Release();
    EXPECT_EQ(spinner->angoloInerzia, 0);
    EXPECT_EQ(spinner->myAudio->volume(), 0);
}

struct BrakeCase {
    const char* name;
    float inertia;
    float braking;
    float next;  // after one frame
};

class SpinBrake : public SpinTest, public ::testing::WithParamInterface<BrakeCase> {};

// Braking moves the spin towards zero and stops there, never past it.
TEST_P(SpinBrake, OneFrameOfBraking) {
    const BrakeCase& c = GetParam();
    Open();
    spinner->coefficenteFrenata = c.braking;
    spinner->angoloInerzia = c.inertia;
    StepFrames(1);
    EXPECT_NEAR(spinner->angoloInerzia, c.next, 1e-5f);
    if (c.next == 0) {
        EXPECT_EQ(spinner->angoloInerzia, 0);
        StepSeconds(1);
        EXPECT_EQ(spinner->angoloInerzia, 0);  // no jitter around zero
        EXPECT_EQ(spinner->myAudio->volume(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SpinBrake,
                         ::testing::Values(BrakeCase{"Slowing", 5, 3, 4.95f}, BrakeCase{"Backwards", -5, 3, -4.95f},
                                           BrakeCase{"AtTheStopSpeed", 0.1f, 3, 0},
                                           BrakeCase{"StrongBrakeStopsAtZero", 0.3f, 30, 0},
                                           BrakeCase{"StrongBrakeBackwards", -0.3f, 30, 0}),
                         [](const ::testing::TestParamInfo<BrakeCase>& info) { return std::string(info.param.name); });

// A grab stops a spinner turning at 10 degrees a frame or less at once; a faster one
// keeps turning until sogliaToccato seconds of single-touch time have added up, which
// may come from separate touches.
TEST_F(SpinTest, AGrabStopsASlowSpinnerAtOnceAndAFastOneOnlyAfterTheRest) {
    Open();
    spinner->coefficenteFrenata = 0;
    spinner->angoloInerzia = 10;
    input->Press(World(OnSpinner(90)));
    EXPECT_TRUE(spinner->premuto);
    EXPECT_EQ(spinner->angoloInerzia, 0);
    input->Release();
    EXPECT_EQ(spinner->angoloInerzia, 0);

    spinner->angoloInerzia = 10.01f;
    const float z = ZAngle();
    input->Press(World(OnSpinner(90)));
    EXPECT_TRUE(spinner->toccato);
    EXPECT_FALSE(spinner->premuto);
    input->Frames(5);  // 6 frames of rest so far
    EXPECT_FLOAT_EQ(spinner->angoloInerzia, 10.01f);
    EXPECT_NE(ZAngle(), z);
    input->Release();  // lifted early: still spinning, still resting, timer kept
    EXPECT_TRUE(spinner->toccato);
    const float rested = spinner->timerToccato;
    EXPECT_NEAR(rested, 7 / 60.f, 1e-4f);
    StepFrames(10);
    EXPECT_EQ(spinner->timerToccato, rested);

    // A touch anywhere adds to the rest (0.3 s in the scene).
    input->Press(World(Vector3(-2, -3, 0)));
    while (spinner->toccato && spinner->timerToccato < 1) input->Frames(1);
    EXPECT_FALSE(spinner->toccato);
    EXPECT_TRUE(spinner->premuto);
    EXPECT_EQ(spinner->angoloInerzia, 0);
    EXPECT_EQ(spinner->timerToccato, 0);
    // The grab starts where the finger is: holding it still doesn't turn the spinner.
    const float held = ZAngle();
    input->Frames(3);
    EXPECT_EQ(ZAngle(), held);
    input->Release();
    EXPECT_EQ(spinner->angoloInerzia, 0);
}

TEST_F(SpinTest, ATouchBesideTheSpinnerGrabsNothing) {
    Open();
    input->Press(World(Vector3(-2.5f, -3.5f, 0)));
    input->MoveTo(World(Vector3(2.5f, -3.5f, 0)));
    input->Release();
    EXPECT_FALSE(spinner->premuto);
    EXPECT_EQ(spinner->angoloInerzia, 0);
    EXPECT_EQ(Plays(), 0);
}

// With two fingers on the screen nothing is grabbed, dragged or released, and a free
// spin goes on.
TEST_F(SpinTest, TwoFingersDoNothingWhileTheSpinGoesOn) {
    Open();
    spinner->coefficenteFrenata = 0;
    spinner->angoloInerzia = 8;
    input->Stroke(
        2, [this](int finger, float t) { return World(OnSpinner((finger == 0 ? 0.f : 180.f) + 90 * t)); }, 0.5);
    EXPECT_FALSE(spinner->premuto);
    EXPECT_FALSE(spinner->toccato);
    EXPECT_FLOAT_EQ(spinner->angoloInerzia, 8);
    EXPECT_EQ(Plays(), 0);
}

// A finger on the hub of a spinner faster than 5 degrees a frame pulses every
// thresholdTimer seconds (every frame at 0). The hub runs on under the pause, which
// freezes the spinner itself.
TEST_F(SpinTest, AFingerOnTheHubOfAFastSpinnerPulses) {
    Open();
    spinner->coefficenteFrenata = 0;
    spinner->sogliaToccato = 100;  // keep resting, never grab
    hub->thresholdTimer = 0;
    spinner->angoloInerzia = 20;
    const int before = Pulses();
    input->Press(World(Center()));
    input->Frames(29);
    input->Release();  // 31 frames with one finger
    EXPECT_EQ(Pulses() - before, 31);

    // At 5 degrees a frame: none.
    spinner->angoloInerzia = 5;
    const int slow = Pulses();
    input->Hold(World(Center()), 0.5);
    EXPECT_EQ(Pulses(), slow);

    // Paced: every 0.16 s of holding (the pulse comes on the frame that passes it).
    spinner->angoloInerzia = 20;
    hub->thresholdTimer = 0.16f;
    const int paced = Pulses();
    input->Press(World(Center()));
    input->Frames(59);
    input->Release();
    EXPECT_EQ(Pulses() - paced, 6);  // frames 10, 20, ... 60 of 61

    // Paused: the spinner freezes, the hub still pulses.
    home()->isGamePause = true;
    hub->thresholdTimer = 0;
    const float z = ZAngle();
    const int paused = Pulses();
    input->Press(World(Center()));
    input->Frames(14);
    input->Release();
    EXPECT_EQ(Pulses() - paused, 16);
    EXPECT_EQ(ZAngle(), z);
    EXPECT_FLOAT_EQ(spinner->angoloInerzia, 20);
    EXPECT_FALSE(spinner->premuto);
}

TEST_F(SpinTest, ThePauseFreezesTheSpinAndIgnoresTheFinger) {
    Open();
    spinner->coefficenteFrenata = 3;
    spinner->angoloInerzia = 6;
    home()->isGamePause = true;
    const float z = ZAngle();
    Turn(0, 20, 3);
    StepSeconds(1);
    EXPECT_EQ(ZAngle(), z);
    EXPECT_FLOAT_EQ(spinner->angoloInerzia, 6);
    EXPECT_FALSE(spinner->premuto);
    EXPECT_EQ(Plays(), 0);
    home()->isGamePause = false;
    StepFrames(1);
    EXPECT_NE(ZAngle(), z);
}

// Spinner 2 costs the video named "SPIN_3"; once earned it shows at once, stops the
// spin and stays unlocked for the next visit.
TEST_F(SpinTest, ChoosingALockedSpinnerPlaysItsVideoAndShowsIt) {
    remote()->configAds.isResetSkinModelNewDay = true;
    Open();
    spinner->coefficenteFrenata = 0;
    spinner->angoloInerzia = 15;
    auto* button = spinner->iconRewards[2]->transform()->parent()->gameObject()->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    StepSeconds(5);
    EXPECT_EQ(CountEvent("model_SPIN", "SPIN_3"), 1);
    EXPECT_EQ(Picture(), spinner->sprites[2]);
    EXPECT_EQ(spinner->angoloInerzia, 0);
    EXPECT_FALSE(Locked(2));
    EXPECT_EQ(Frame(2), Color(1, 1, 1, 1));
    EXPECT_EQ(Frame(0), Color(1, 0, 0, 1));

    // Back to the free one without a video.
    button = spinner->iconRewards[0]->transform()->parent()->gameObject()->GetComponent<Button>();
    button->onClick.Invoke();
    EXPECT_EQ(Picture(), spinner->sprites[0]);

    ASSERT_TRUE(PressBack());
    Open();
    EXPECT_FALSE(Locked(2));
    EXPECT_TRUE(Locked(1));
    spinner->InitItem(2);
    EXPECT_EQ(Picture(), spinner->sprites[2]);
    EXPECT_EQ(CountEvent("model_SPIN", "SPIN_3"), 1);  // no second video
}

// The item offer counts play time (30 s for this toy): when it opens it stops the
// spinner and pauses the toy; watching its video hands over the offered spinner.
TEST_F(SpinTest, TheItemOfferStopsTheSpinnerAndItsRewardShowsTheOfferedOne) {
    Open();
    ASSERT_EQ(offer->modelOfferData.Quota_Model, 30);
    StepSeconds(29);
    EXPECT_FALSE(offer->isQuota);
    spinner->coefficenteFrenata = 0;
    spinner->angoloInerzia = 12;
    ASSERT_TRUE(StepUntil([this] { return offer->isQuota; }, 2));
    EXPECT_EQ(spinner->angoloInerzia, 0);
    EXPECT_TRUE(home()->isGamePause);
    StepSeconds(0.6);
    ASSERT_TRUE(offer->offerPanel->activeSelf());
    const int offered = offer->idItemSelect;
    ASSERT_GE(offered, 1);
    EXPECT_EQ(offer->iconOffer->sprite, spinner->sprites[offered]);

    offer->btnWatch->onClick.Invoke();
    StepSeconds(5);
    EXPECT_FALSE(offer->offerPanel->activeSelf());
    EXPECT_FALSE(home()->isGamePause);
    EXPECT_EQ(Picture(), spinner->sprites[offered]);
    EXPECT_FALSE(Locked(offered));
    EXPECT_EQ(CountEvent("ads_showed", "modelOfferSPIN"), 1);
}

TEST_F(SpinTest, TheOffersCloseButtonHidesItAndLetsTheToyPlay) {
    Open();
    ASSERT_TRUE(StepUntil([this] { return offer->offerPanel->activeSelf(); }, 40));
    auto* close = offer->offerPanel->transform()->Find("PopupPos/Close");
    ASSERT_NE(close, nullptr);
    close->gameObject()->GetComponent<Button>()->onClick.Invoke();
    StepFrames(1);
    EXPECT_FALSE(offer->offerPanel->activeSelf());
    EXPECT_FALSE(home()->isGamePause);
    Turn(0, 10, 2);
    EXPECT_NEAR(spinner->angoloInerzia, 10 - 3.f / 60, 0.05f);
}

// Leaving while it spins and sounds leaves nothing behind; the next visit starts afresh.
TEST_F(SpinTest, LeavingWhileItSpinsLeavesNothingBehind) {
    Open();
    Turn(0, 20, 3);
    ASSERT_GT(spinner->angoloInerzia, 0);
    StepSeconds(0.7);
    ASSERT_TRUE(PressBack());
    EXPECT_TRUE(scene().FindObjectsOfType<Spinner>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<CenterSpinner>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<CanvasProcessRelax>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<ModelOfferControl>(true).empty());
    EXPECT_FALSE(home()->isGamePause);
    EXPECT_EQ(Physics::gravity, Vector3(0, -9.81f, 0));
    const int pulses = Pulses();
    input->Hold(World(Vector3(0, 0.6f, 0)), 0.3);
    EXPECT_EQ(Pulses(), pulses);

    Open();
    EXPECT_EQ(scene().FindObjectsOfType<Spinner>(true).size(), 1u);
    EXPECT_EQ(spinner->angoloInerzia, 0);
    EXPECT_EQ(spinner->timerRotate, 0);
    EXPECT_EQ(spinner->myAudio->volume(), 0);
    EXPECT_EQ(Picture(), spinner->sprites[0]);
    Turn(0, 10, 2);
    EXPECT_GT(spinner->angoloInerzia, 9);
    EXPECT_EQ(ToyErrors(), 0);
}


// ---- On the rendered screen ----

// The spinner's picture turns about the hub: the triangle's middle is where the hub is,
// before and after a flick, and the frame shows it turned.
TEST_F(SpinTest, TheFrameShowsTheSpinnerTurnAboutItsHub) {
    Open();
    if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
    StepFrames(1);
    testsupport::FrameCheck frames;
    const Color32 red(Picture()->color);
    // Wide enough for the picture at any angle.
    const testsupport::FrameRect area = testsupport::Grow(frames.AreaOf(spinner->gameObject()), 120);
    const Vector3 hubAt = Camera::main()->WorldToScreenPoint(hub->transform()->position());
    int hubX = 0, hubRow = 0;
    frames.ToFrame(hubAt.x, hubAt.y, hubX, hubRow);
    auto expectCentredOnHub = [&](const FrameBuffer& f, const char* when) {
        float x = 0, row = 0;
        ASSERT_TRUE(testsupport::CentreOf(f, area, red, 40, x, row)) << when;
        EXPECT_NEAR(x, hubX + 0.5f, 4) << when;
        EXPECT_NEAR(row, hubRow + 0.5f, 4) << when;
    };

    FrameBuffer still = frames.Render("still");
    expectCentredOnHub(still, "still");
    Turn(0, 20, 4);
    StepFrames(5);
    ASSERT_GT(std::fabs(Mathf::DeltaAngle(ZAngle(), 0)), 20);
    FrameBuffer turned = frames.Render("turned");
    expectCentredOnHub(turned, "turned");
    EXPECT_GT(testsupport::CompareRegion(still, turned, area).changedShare, 0.1);
}

}  // namespace
