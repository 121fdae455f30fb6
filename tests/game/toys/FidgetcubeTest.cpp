/*
 * Plays the Fidgetcube toy through simulated touches in a booted shell and checks how its gadgets
 * answer in motion, sound, haptics and relax ticks. The fixture registers the toy. Open() then
 * enters it from its cell and looks up the toy, its orbit and the gauge, which stay null until
 * then. ShowFace() turns one face to the camera, and On() gives the touch points for the taps and
 * drags. Sounds, pulses and ticks are running totals, so tests either start from zero or compare
 * with a count taken before the touch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/Controller.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/Touchable.h"
#include "game/toys/Fidgetcube/CameraOrbit.h"
#include "game/toys/Fidgetcube/FidgetCube.h"
#include "game/toys/Fidgetcube/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/EngineFixture.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"

using namespace engine;
using namespace game;
using testsupport::World;

namespace {

// The normals are in the cube's own space. The camera looks at the face whose normal points along
// -z, so kFront needs no turn at all.
const Vector3 kFront{0, 0, -1};
const Vector3 kTop{0, 1, 0};
const Vector3 kRight{1, 0, 0};
const Vector3 kLeft{-1, 0, 0};
const Vector3 kBottom{0, -1, 0};
const Vector3 kBack{0, 0, 1};

class FidgetcubeTest : public testsupport::ToyTest {
protected:
    // Only boots to the point where the toy can be opened, so a test can still change remote
    // settings before it calls Open().
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy("FIDGETCUBE", "Fidgetcube", &BuildFidgetcube);
    }

    // Returns void because the ASSERT macros need that. It can be called again after leaving, and
    // then replaces the pointers to the earlier visit's objects.
    void Open() {
        ASSERT_TRUE(OpenToyFromCell("FIDGETCUBE")) << "the toy never opened";
        toy = controller()->scenaAttiva->GetComponent<FidgetCube>();
        orbit = controller()->scenaAttiva->GetComponent<CameraOrbit>();
        ASSERT_NE(toy, nullptr);
        ASSERT_NE(orbit, nullptr);
        gauge = CanvasProcessRelax::Instance();
        ASSERT_NE(gauge, nullptr);
        // The popup is hidden when present, so that the touches go to the cube.
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        StepFrames(2);
        // Taken after the two settling frames, so errors logged while booting or opening are not
        // charged to the toy.
        errorsAtOpen = ErrorCount();
    }
    int ToyErrors() const { return ErrorCount() - errorsAtOpen; }
    // Turns the cube so the face of this (cube-local) normal looks at the camera.
    void ShowFace(const Vector3& normal) {
        // Sets the rotation outright instead of adding to it, so earlier drags do not matter. For
        // kTop this is a quarter turn about x that brings (0, 1, 0) to (0, 0, -1).
        orbit->asseX->localRotation = FromToRotation(normal, {0, 0, -1});
        StepFrames(1);
    }
    // A point on a part, nudged towards the camera so the ray meets the part first.
    static testsupport::At On(const Transform* t, const Vector3& offset = {0, 0, 0}) {
        // The offset is added in world axes, not the part's own, so a negative z leads to the
        // camera whichever face is shown.
        return World(t->position() + offset);
    }
    int Pulses() const { return Haptics::Current()->count(); }
    // Adds one for each recorded gauge call with a count rate of 1; calls with another rate are
    // left out.
    int Ticks() const {
        int n = 0;
        for (const auto& call : gauge->relaxCalls) n += call.countRate == 1;
        return n;
    }
    static int Played(const std::string& clip) { return AudioMixer::Current()->PlayCount(clip); }

    FidgetCube* toy = nullptr;
    CameraOrbit* orbit = nullptr;
    CanvasProcessRelax* gauge = nullptr;
    int errorsAtOpen = 0;
};

TEST_F(FidgetcubeTest, OpensWithTheFirstTextureAndTheSwitchOn) {
    Open();
    EXPECT_EQ(toy->materialeFid->mainTexture(), toy->texture2Ds[0]);
    // The toy must hold the very material that the body's renderer shares, or a new texture set
    // through the toy would not show on the cube.
    EXPECT_EQ(toy->materialeFid, scene().FindByName("Body")->GetComponent<MeshRenderer>()->sharedMaterial());
    EXPECT_TRUE(toy->interruttoreAcceso);
    // Just one of the two touch areas is live at a time: Giu while the switch is on, Su while it
    // is off.
    EXPECT_TRUE(toy->boxColliderInterruttoreGiu->enabled());
    EXPECT_FALSE(toy->boxColliderInterruttoreSu->enabled());
    // Both fields refer to one transform, which is why turning or reading asseX alone is enough in
    // the other tests.
    EXPECT_EQ(orbit->asseX.get(), orbit->asseY.get());
    EXPECT_EQ(orbit->ratio, 1);  // the test screen is 1080 x 1920
    // The loops are silent before any touch; a gadget makes its loop heard through the volume.
    for (const auto& source : {toy->audioSourceJoystick, toy->audioSourceGirello, toy->audioSourceBreathe})
        EXPECT_EQ(source->volume(), 0);
    EXPECT_EQ(ToyErrors(), 0);
}

// A press sinks the button for four frames and brings it back in four more; a second
// press while it moves does nothing, another button answers on its own.
TEST_F(FidgetcubeTest, AButtonAnswersOncePerTravelAndButtonsAreIndependent) {
    Open();
    ShowFace(kFront);
    Transform* b0 = toy->buttons[0].get();
    // The rest height, needed twice: to see the button sink and to see it come back.
    const float y0 = b0->localPosition.y;
    const int pulses = Pulses();
    const int ticks = Ticks();
    input->Tap(On(b0, {0, 0, -0.2f}));
    // Comes while the first travel still runs, so the sound, pulse and tick counts below rise by
    // one and not by two.
    input->Tap(On(b0, {0, 0, -0.2f}));
    EXPECT_TRUE(toy->isBottoneAnimating[0]);
    EXPECT_LT(b0->localPosition.y, y0 - 0.05f);
    EXPECT_EQ(Played("Fidgetcube_Button"), 1);
    EXPECT_EQ(Pulses(), pulses + 1);
    EXPECT_EQ(Ticks(), ticks + 1);

    // Button 0 is still moving here, which shows that the animating flag is kept per button.
    input->Tap(On(toy->buttons[3].get(), {0, 0, -0.2f}));
    EXPECT_TRUE(toy->isBottoneAnimating[3]);
    EXPECT_EQ(Played("Fidgetcube_Button"), 2);
    EXPECT_EQ(Pulses(), pulses + 2);

    // A full travel takes 4 + 4 = 8 frames, so 12 end both, even though button 3 started later.
    StepFrames(12);
    EXPECT_FALSE(toy->isBottoneAnimating[0]);
    EXPECT_FALSE(toy->isBottoneAnimating[3]);
    EXPECT_NEAR(b0->localPosition.y, y0, 1e-4);
    // With the travel over, the same button answers again, and the total reaches three.
    input->Tap(On(b0, {0, 0, -0.2f}));
    EXPECT_EQ(Played("Fidgetcube_Button"), 3);
    EXPECT_EQ(ToyErrors(), 0);
}

// Each flip swaps the touch areas and sends the lever to its end angle.
TEST_F(FidgetcubeTest, TheSwitchFlipsWithItsTouchAreaSwapped) {
    Open();
    ShowFace(kTop);
    // The state expected after a flip, with the lever's z angle in degrees.
    struct Flip {
        bool on;
        float lever;
    };
    // The switch opens in the on state, so the first flip turns it off. The third repeats the
    // first to show that the way back restored everything.
    const Flip flips[] = {{false, -40}, {true, 0}, {false, -40}};
    int n = 0;
    for (const Flip& f : flips) {
        ++n;
        // Chosen again on every pass from the current state, because only the enabled area can
        // take the tap.
        const BoxCollider* area =
            toy->interruttoreAcceso ? toy->boxColliderInterruttoreGiu.get() : toy->boxColliderInterruttoreSu.get();
        const Transform* sw = area->transform();
        // The collider's centre is local to its transform, so it is turned into a world point
        // first and only then moved towards the camera.
        input->Tap(World(sw->TransformPoint(area->center) + Vector3(0, 0, -0.5f)));
        // Gives the lever time to reach its end angle before it is measured.
        StepSeconds(0.5);
        EXPECT_EQ(toy->interruttoreAcceso, f.on) << n;
        EXPECT_EQ(toy->boxColliderInterruttoreGiu->enabled(), f.on) << n;
        EXPECT_EQ(toy->boxColliderInterruttoreSu->enabled(), !f.on) << n;
        // DeltaAngle folds the 0 to 360 reading into -180 to 180, so a lever at 320 degrees counts
        // as -40.
        EXPECT_NEAR(Mathf::DeltaAngle(0, toy->battat->localEulerAngles().z), f.lever, 0.5f) << n;
        // The loop count doubles as the expected total: one sound and one tick per flip, from
        // zero.
        EXPECT_EQ(Played("Fidgetcube_Switch"), n);
        EXPECT_EQ(Ticks(), n);
    }
    EXPECT_EQ(ToyErrors(), 0);
}

// Needs no fixture, since the angle function is called on the class itself with plain vectors.
TEST(FidgetCubeDial, SignedAnglesAboutTheFrameAxis) {
    struct Case {
        Vector3 to;
        float angle;
    };
    const Vector3 up{0, 1, 0};
    const Vector3 axis{0, 0, 1};
    // Angles grow counter-clockwise about +z, so left of up is 90 and right is -90. The edge
    // cases: straight down gives 180 and not -180, a zero vector gives 0, and (1, 1, 0) shows that
    // the length of the vector does not matter.
    const Case cases[] = {{{0, 1, 0}, 0},    {{1, 0, 0}, -90}, {{-1, 0, 0}, 90},
                          {{0, -1, 0}, 180}, {{0, 0, 0}, 0},   {{1, 1, 0}, -45}};
    for (const Case& c : cases) EXPECT_NEAR(FidgetCube::AngoloFirmato(up, c.to, axis), c.angle, 1e-3) << c.angle;
}

// In play the dial turns at once to point at the finger.
TEST_F(FidgetcubeTest, TheDialPointsAtTheFinger) {
    Open();
    ShowFace(kLeft);
    // The frame stays put while the dial turns, so its up direction can serve as angle zero.
    const Transform* frame = toy->centroGirello.get();
    const Vector3 c = frame->position();
    // Perpendicular to both forward and up, so it lies in the dial's plane a quarter turn from up.
    // Dragging from up to side must therefore turn the dial by 90 degrees.
    const Vector3 side = Cross(frame->forward(), frame->up());
    const int pulses = Pulses();
    input->Drag({World(c + frame->up() * 0.45f), World(c + side * 0.45f)}, 0.3);
    // Only the size is checked here; the dot product below settles the direction.
    EXPECT_NEAR(std::fabs(toy->angoloGirello), 90, 3);
    EXPECT_NEAR(Mathf::DeltaAngle(0, toy->girello->localEulerAngles().z), toy->angoloGirello, 0.5f);
    // A dot product above 0.95 puts the dial's up within about 18 degrees of the finger's
    // direction.
    EXPECT_GT(Dot(toy->girello->up(), side), 0.95f);
    EXPECT_GT(Pulses(), pulses);
    EXPECT_FALSE(toy->girelloToccato);
    EXPECT_EQ(toy->audioSourceGirello->volume(), 0);
    EXPECT_EQ(ToyErrors(), 0);
}

// A still finger keeps the loop silent but ticks every frame; sliding off silences it
// and stops the ticks while the touched flag waits for the release.
TEST_F(FidgetcubeTest, TheJoystickLoopFollowsTheFingerOnThePart) {
    Open();
    ShowFace(kRight);
    const Vector3 knob = toy->joystick->TransformPoint({0, 0, -0.6f});
    input->Press(World(knob));
    ASSERT_TRUE(toy->joystickToccato);
    // Read after the press, so that only the ticks of the five still frames are counted.
    int ticks = Ticks();
    input->Frames(5);
    EXPECT_EQ(Ticks(), ticks + 5);
    EXPECT_EQ(toy->audioSourceJoystick->volume(), 0);

    // The pose before the finger moves is the reference twice: the stick must tilt away from it
    // and return to it after the release.
    const Quaternion upright = toy->joystick->rotation();
    input->MoveTo(World(knob + Vector3(0.12f, 0.1f, 0)));
    input->Frames(1);
    EXPECT_GT(toy->audioSourceJoystick->volume(), 0);
    EXPECT_GT(Angle(toy->joystick->rotation(), upright), 1);

    input->MoveTo(World({-2.5f, 2.5f, 0}));  // off the stick, on empty space
    // Read again after the move, so the frames before the finger slid off do not count.
    ticks = Ticks();
    input->Frames(3);
    EXPECT_EQ(Ticks(), ticks);
    EXPECT_EQ(toy->audioSourceJoystick->volume(), 0);
    EXPECT_TRUE(toy->joystickToccato);
    input->Release();
    EXPECT_FALSE(toy->joystickToccato);
    EXPECT_LT(Angle(toy->joystick->rotation(), upright), 0.5f);
    EXPECT_EQ(ToyErrors(), 0);
}

// The ball and the gears play on channel 1 only when it is idle: a long drag replays the
// clip back to back instead of every frame. A press picks the gear that turns.
TEST_F(FidgetcubeTest, BallAndGearsTurnWithTheirClipWaitingForTheChannel) {
    Open();
    ShowFace(kBottom);
    const Quaternion ball = toy->sferaY->rotation();
    input->Drag({On(toy->sfera.get(), {0, 0, -0.3f}), On(toy->sfera.get(), {0.3f, 0.3f, -0.3f})}, 0.6);
    EXPECT_GT(Angle(toy->sferaY->rotation(), ball), 5);
    const int rolls = Played("Fidgetcube_Ball");
    EXPECT_GE(rolls, 2);
    // About five clips fit in the drag (0.6 / 0.12), while one a frame would give about 36.
    EXPECT_LE(rolls, 8);  // 0.12 s clips over 0.6 s, not one a frame

    // Gear 0 is never touched and serves as the control for gear 2.
    const Quaternion g0 = toy->ingranaggi[0]->rotation();
    const Quaternion g2 = toy->ingranaggi[2]->rotation();
    const Transform* gear = toy->ingranaggi[2].get();
    input->Drag({On(gear, {0, 0, -0.4f}), On(gear, {0, 0.4f, -0.4f})}, 0.4);
    EXPECT_EQ(toy->ingranaggioAttivo, 2);
    EXPECT_GT(Angle(toy->ingranaggi[2]->rotation(), g2), 5);
    EXPECT_LT(Angle(toy->ingranaggi[0]->rotation(), g0), 1e-3);
    EXPECT_GE(Played("Fidgetcube_Gear"), 2);
    EXPECT_EQ(ToyErrors(), 0);
}

// A drag on empty space turns the cube; a drag that starts on a gadget does not.
TEST_F(FidgetcubeTest, EmptySpaceTurnsTheCubeAndGadgetsDoNot) {
    Open();
    ShowFace(kFront);
    Transform* c = orbit->asseX.get();
    Quaternion before = c->rotation();
    // The drag leaves the button on its way, yet the cube must stay still: where the drag starts
    // decides.
    input->Drag({On(toy->buttons[1].get(), {0, 0, -0.2f}), testsupport::Viewport(0.9f, 0.5f)}, 0.3);
    EXPECT_LT(Angle(c->rotation(), before), 1e-3);
    // Starts near the left edge, clear of the cube. The earlier rotation still serves for
    // comparison because the first drag changed nothing.
    input->Drag({testsupport::Viewport(0.1f, 0.75f), testsupport::Viewport(0.6f, 0.75f)}, 0.3);
    EXPECT_GT(Angle(c->rotation(), before), 10);
    EXPECT_EQ(ToyErrors(), 0);
}

// The breathing pad pulses under a moving finger and ticks while it stays on.
TEST_F(FidgetcubeTest, ThePadPulsesUnderAMovingFinger) {
    Open();
    ShowFace(kBack);
    const Vector3 pad = scene().FindByName("Pad")->transform()->position() + Vector3(0, 0, -0.3f);
    const int pulses = Pulses();
    const int ticks = Ticks();
    input->Drag({World(pad), World(pad + Vector3(0.4f, 0.2f, 0))}, 0.3);
    // The drag lasts about 18 frames, so more than five pulses means repeated pulses and not just
    // one for the press.
    EXPECT_GT(Pulses(), pulses + 5);
    EXPECT_GT(Ticks(), ticks + 5);
    EXPECT_FALSE(toy->breatheToccato);
    EXPECT_EQ(toy->audioSourceBreathe->volume(), 0);
}

// An earned cube texture goes on the shared material and stays there.
TEST_F(FidgetcubeTest, AnEarnedTextureChangesTheSharedMaterial) {
    // Set before Open(), so it already holds when the visit starts.
    remote()->configAds.isResetSkinModelNewDay = true;
    Open();
    // Calls the reward handler directly, so no video has to play.
    toy->OnEarned(2);
    StepFrames(2);
    EXPECT_EQ(toy->materialeFid->mainTexture(), toy->texture2Ds[2]);
    EXPECT_FALSE(toy->iconRewards[2]->activeSelf());
    EXPECT_TRUE(home()->GetItemSkinReward(2, ""));
    ShowFace(kFront);
    // A button press and its travel must not bring the first texture back.
    input->Tap(On(toy->buttons[0].get(), {0, 0, -0.2f}));
    StepSeconds(0.5);
    EXPECT_EQ(toy->materialeFid->mainTexture(), toy->texture2Ds[2]);
    EXPECT_EQ(ToyErrors(), 0);
}

// Leaves twice in the middle of a press and compares the second return with the first. What the
// shell keeps after one visit is part of the baseline, so only what another visit adds would show.
TEST_F(FidgetcubeTest, LeavingMidPressLeavesNothingBehind) {
    Open();
    ShowFace(kFront);
    input->Tap(On(toy->buttons[0].get(), {0, 0, -0.2f}));
    // Goes back right after the tap, while the button's eight-frame travel is under way.
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_TRUE(scene().FindObjectsOfType<FidgetCube>(true).empty());
    EXPECT_EQ(scene().FindByName("FIDGETCUBE"), nullptr);
    const int objectsAtHome = scene().ObjectCount();
    const int coroutinesAtHome = scene().CoroutineCount();
    const int tweensAtHome = Tween::TotalActiveTweens();
    // Timers get five more seconds to run out before they are counted, and the second visit waits
    // just as long so that the totals compare.
    StepSeconds(5);
    const int timersAtHome = scene().TimerCount();

    Open();
    EXPECT_TRUE(toy->interruttoreAcceso);
    ShowFace(kFront);
    input->Tap(On(toy->buttons[0].get(), {0, 0, -0.2f}));
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_EQ(scene().CoroutineCount(), coroutinesAtHome);
    EXPECT_EQ(Tween::TotalActiveTweens(), tweensAtHome);
    StepSeconds(5);
    EXPECT_EQ(scene().TimerCount(), timersAtHome);
}

// On the rendered frames: a drag on empty space turns the cube and the flip moves the lever.
TEST_F(FidgetcubeTest, TheRenderedFrameShowsTheCubeTurnAndTheLeverFlip) {
    Open();
    testsupport::FrameCheck frames;
    const auto still = frames.Render("still");
    // Measured once on the still frame; both pictures are then compared inside this same
    // rectangle.
    const testsupport::FrameRect area = frames.AreaOfTree(orbit->asseX->gameObject());
    ASSERT_FALSE(area.empty());
    input->Drag({testsupport::Viewport(0.1f, 0.75f), testsupport::Viewport(0.5f, 0.7f)}, 0.3);
    StepFrames(2);
    const auto turned = frames.Render("turned");
    EXPECT_GT(testsupport::CompareRegion(still, turned, area).changedShare, 0.2);

    ShowFace(kTop);
    const auto on = frames.Render("on");
    const testsupport::FrameRect lever = frames.AreaOfTree(toy->battat->gameObject());
    ASSERT_FALSE(lever.empty());
    // Flips the switch by a direct call, since its touch areas have their own test.
    toy->AzionaInterruttore();
    StepSeconds(0.5);
    const auto off = frames.Render("off");
    // The rectangle fits the lever in its on position, so it is grown by 20 to take in some of the
    // space it swings into.
    EXPECT_GT(testsupport::CompareRegion(on, off, testsupport::Grow(lever, 20)).changedShare, 0.1);
}

}  // namespace
