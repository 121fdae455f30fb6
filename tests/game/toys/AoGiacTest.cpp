/*
 * Runs the picture toy inside the booted shell: it is opened from its cell, driven by taps, tilt
 * and the back button, and inspected through its public fields. Two sprite layers take turns on
 * top, and forwardAttivo tells which one, so the helpers find the visible picture through that
 * flag. A change runs from a touch through the fade and a second of rest, with isFading set
 * throughout. Other tests follow the fold's values into its material, the spin, the interface
 * camera, what remains after leaving, and finally the rendered frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/renderer/ShaderEffects.h"
#include "engine/ui/Canvas.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/FindCamCanvas.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/AoGiac/AoGiac.h"
#include "game/toys/AoGiac/Mirror.h"
#include "game/toys/AoGiac/RotationAoGiac.h"
#include "game/toys/AoGiac/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;
using testsupport::Pixels;

namespace {

constexpr const char* kToy = "AOGIAC";

// Boots the shell with this toy's builder registered but leaves it closed, so a test can put
// things in place before calling Open.
class AoGiacTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "AoGiac", &BuildAoGiac);
    }

    // Returns void because the ASSERT macros need that. The extra frame lets the toy run once
    // before a test reads its fields.
    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepFrames(1);
        ASSERT_NE(toy(), nullptr);
    }

    // Looked up on each call and not stored, since leaving the toy and opening it again gives a
    // different object.
    AoGiac* toy() const { return FindObjectOfType<AoGiac>(); }
    Mirror* mirror() const { return FindObjectOfType<Mirror>(); }
    // The picture on top: the active layer that is fully shown.
    std::shared_ptr<Sprite> Shown() const {
        SpriteRenderer* top = toy()->forwardAttivo ? toy()->forward.get() : toy()->backward.get();
        return top->sprite;
    }
    // Compares sprite pointers, not image content, and gives the place in the toy's list, or -1 if
    // the top layer shows a sprite that is not in it.
    int ShownIndex() const {
        for (size_t i = 0; i < toy()->sprite.size(); ++i)
            if (toy()->sprite[i] == Shown()) return static_cast<int>(i);
        return -1;
    }
    void Touch() { input->Tap(Pixels(540, 960)); }
    // Touches and waits until the change and its second of rest are over.
    void Change() {
        // The tap's own frames must already have set isFading, otherwise the wait below would end
        // at once with nothing changed.
        Touch();
        ASSERT_TRUE(StepUntil([&] { return !toy()->isFading; }, 5));
    }
    // Euler angles wrap at 360, so moving values are compared through DeltaAngle instead of by
    // subtraction.
    float SpinZ() const { return toy()->rotazioneScript->transform()->localEulerAngles().z; }

};

TEST_F(AoGiacTest, OpensOnTheFirstPictureWithOneBackgroundSoundPlaying) {
    Open();
    EXPECT_EQ(ShownIndex(), 0);
    EXPECT_TRUE(toy()->forward->gameObject()->activeSelf());
    EXPECT_FALSE(toy()->backward->gameObject()->activeSelf());
    auto* music = toy()->gameObject()->GetComponent<AudioSource>();
    EXPECT_TRUE(music->isPlaying());
    bool listed = false;
    // Any clip from the toy's list will do; which of them plays is left open.
    for (auto& clip : toy()->audioClips) listed = listed || clip == music->clip;
    EXPECT_TRUE(listed);
    EXPECT_GT(toy()->velocitaTransizione, 0);
}

// Three pictures: 1, 2, 0, 1, each change ending with the other layer on top and the
// outgoing one put away.
TEST_F(AoGiacTest, EachTouchCrossFadesToTheNextPictureInListOrder) {
    Open();
    // The toy opens on picture 0, so the third change passes the end of the list and returns to 0,
    // and the fourth shows that it carries on normally from there.
    const int expected[] = {1, 2, 0, 1};
    bool forward = true;
    for (int picture : expected) {
        Change();
        // The layers swap roles with each change, so the expected top one alternates, starting
        // with backward after the first change.
        forward = !forward;
        EXPECT_EQ(toy()->forwardAttivo, forward);
        EXPECT_EQ(ShownIndex(), picture);
        SpriteRenderer* top = forward ? toy()->forward.get() : toy()->backward.get();
        SpriteRenderer* under = forward ? toy()->backward.get() : toy()->forward.get();
        EXPECT_GT(top->color.a, 0.9f);
        EXPECT_TRUE(top->gameObject()->activeSelf());
        EXPECT_FALSE(under->gameObject()->activeSelf());
    }
    // indiceSprite names the picture now shown and indiceSpriteSuccessivo the one the next touch
    // will bring; four changes from 0 over three pictures leave 1 and 2.
    EXPECT_EQ(toy()->indiceSprite, 1);
    EXPECT_EQ(toy()->indiceSpriteSuccessivo, 2);
}

// A touch during the fade or in the second after it starts nothing; the first one after
// that second starts the next change.
TEST_F(AoGiacTest, TouchesDuringAChangeAndItsSecondOfRestAreIgnored) {
    Open();
    Touch();
    // Ten frames in, both layers are active. That matters for the wait below, which takes one
    // inactive layer as the end of the fade.
    StepFrames(10);
    Touch();  // mid-fade
    ASSERT_TRUE(StepUntil(
        [&] { return !toy()->backward->gameObject()->activeSelf() || !toy()->forward->gameObject()->activeSelf(); },
        5));
    EXPECT_EQ(ShownIndex(), 1);
    // The rest began when the layer was put away. The touch comes 0.8 s into it, and another 0.3 s
    // carry the clock past the full second.
    StepSeconds(0.8);
    Touch();  // inside the second of rest
    StepSeconds(0.3);
    EXPECT_FALSE(toy()->isFading);
    // Still 1, so neither extra touch was stored and played later. The Change that follows then
    // goes to 2 and not further.
    EXPECT_EQ(toy()->indiceSprite, 1);
    Change();
    EXPECT_EQ(ShownIndex(), 2);
}

TEST_F(AoGiacTest, TheFoldGetsItsSegmentAngleRollAndSymmetry) {
    Open();
    struct Case {
        int repeat;
        float divisor;
    };
    // The segment is the full circle divided by the repeat count: 6 gives PI / 3. A count of 0
    // gives the whole circle, as 1 does, and so never divides by zero.
    for (Case c : {Case{0, 2 * Mathf::PI}, Case{1, 2 * Mathf::PI}, Case{6, Mathf::PI / 3}}) {
        mirror()->_repeat = c.repeat;
        StepFrames(1);
        EXPECT_NEAR(mirror()->_material->GetFloat("_Divisor"), c.divisor, 1e-5f) << c.repeat;
    }
    auto* cam = mirror()->gameObject()->GetComponent<Camera>();
    // The camera must draw with the very material the mirror writes to; with a copy, later changes
    // of the values would not reach the screen.
    EXPECT_EQ(cam->imageEffectMaterial, mirror()->_material);
    EXPECT_EQ(mirror()->_material->shaderName, std::string(kShaderKaleidoscope));
    EXPECT_TRUE(mirror()->_material->IsKeywordEnabled("SYMMETRY_ON"));
    mirror()->_symmetry = false;
    StepFrames(1);
    EXPECT_FALSE(mirror()->_material->IsKeywordEnabled("SYMMETRY_ON"));

    // Past 360 a value goes back to 0, not to what is left over.
    mirror()->_roll = 359.9f;
    mirror()->velocitaRoll = 30;  // 0.5 in one frame
    mirror()->_offset = 90;
    StepFrames(1);
    // 359.9 + 30 / 60 = 360.4, and the result is 0, not 0.4.
    EXPECT_EQ(mirror()->_roll, 0);
    EXPECT_NEAR(mirror()->_material->GetFloat("_Roll"), 0, 1e-6f);
    // The material receives radians while the field holds degrees. The frame first moves the
    // offset on by a sixtieth of velocitaOffset, so 90 itself is not what arrives.
    EXPECT_NEAR(mirror()->_material->GetFloat("_Offset"), (90 + mirror()->velocitaOffset / 60) * Mathf::Deg2Rad, 1e-4f);
}

// Level, the picture turns by startVelocity x (frame time) squared per frame; tilted it
// turns faster; under the pause flag it stands, but a touch still changes the picture.
TEST_F(AoGiacTest, TheSpinFollowsTheTiltAndStopsUnderThePauseFlag) {
    Open();
    input->Tilt({0, -1, 0});
    float before = SpinZ();
    StepFrames(1);
    const float level = Mathf::DeltaAngle(before, SpinZ());
    // The speed grows with the square of the frame time, and at 60 frames a second that is 1/3600.
    EXPECT_NEAR(level, toy()->startVelocity / 3600, 1e-3f);

    // Of this tilt just the x part, 0.5, enters the expected turn, multiplied by velocitaLerp and
    // added to startVelocity.
    input->Tilt({0.5f, -0.8f, 0});
    before = SpinZ();
    StepFrames(1);
    EXPECT_NEAR(Mathf::DeltaAngle(before, SpinZ()), (0.5f * toy()->velocitaLerp + toy()->startVelocity) / 3600, 1e-3f);

    home()->isGamePause = true;
    before = SpinZ();
    StepFrames(30);
    // Compared exactly: under the flag the angle must not move at all in 30 frames, not merely
    // turn slowly.
    EXPECT_EQ(SpinZ(), before);
    Change();
    EXPECT_EQ(ShownIndex(), 1);
    // The flag belongs to the shell and not to the toy, so it is put back before the test ends.
    home()->isGamePause = false;
}

TEST_F(AoGiacTest, FollowingCanvasesDrawThroughTheInterfaceCameraWhileItRuns) {
    // The canvas exists before the toy does, as one of the shell's own would. Opening the toy has
    // to hand it the interface camera and switch its follower off; leaving has to switch the
    // follower on again.
    auto* canvas = Canvas::Create("FollowingCanvas", RenderMode::ScreenSpaceCamera);
    auto* follow = canvas->gameObject()->AddComponent<FindCamCanvas>();
    Open();
    EXPECT_EQ(canvas->worldCamera.get(), toy()->camUI.get());
    EXPECT_FALSE(follow->enabled());
    const float quota = home()->countFQuota;
    StepSeconds(2);
    EXPECT_NEAR(home()->countFQuota - quota, 2, 0.3f);  // the quota counts the toy's time
    ASSERT_TRUE(PressBack());
    EXPECT_TRUE(follow->enabled());
    // The test made this canvas itself, so closing the toy does not remove it.
    Destroy(canvas->gameObject());
}

TEST_F(AoGiacTest, LeavingMidChangeLeavesNothingBehind) {
    Open();
    Touch();
    StepFrames(20);
    // Makes sure the back button really comes in the middle of a change; without this the checks
    // below would prove nothing about an unfinished fade.
    ASSERT_TRUE(toy()->isFading);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);

    // A second opening must start from the beginning: first picture, forward layer on top and no
    // fade carried over from the change that was cut off.
    Open();
    EXPECT_EQ(ShownIndex(), 0);
    EXPECT_FALSE(toy()->isFading);
    EXPECT_TRUE(toy()->forwardAttivo);
    Change();
    EXPECT_EQ(ShownIndex(), 1);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: the folded picture turns by itself, and a touch brings another picture.
TEST_F(AoGiacTest, TheFrameShowsTheFoldTurningAndTheNewPicture) {
    Open();
    testsupport::FrameCheck frames;
    auto first = frames.Render("first");
    // Growing by a negative amount shrinks the region by a fifth of the width, which keeps the
    // comparisons to the middle of the picture and away from its borders.
    const auto centre = testsupport::Grow(testsupport::Whole(first), -first.width() / 5);
    StepSeconds(0.5);
    auto turned = frames.Render("turned");
    // Half a second without input: the spin alone has to alter more than a fifth of the middle.
    EXPECT_GT(testsupport::CompareRegion(first, turned, centre).changedShare, 0.2);
    Change();
    auto next = frames.Render("next");
    EXPECT_GT(testsupport::CompareRegion(turned, next, centre).changedShare, 0.5);
    // The fold: with the mirror off the same frame reads differently.
    auto* cam = mirror()->gameObject()->GetComponent<Camera>();
    // Taking the fold off needs both steps, the component switched off and the camera's effect
    // material removed. No time is stepped between the two renders, so the difference comes from
    // the fold and not from the spin.
    mirror()->SetEnabled(false);
    cam->imageEffectMaterial = nullptr;
    auto plain = frames.Render("plain");
    EXPECT_GT(testsupport::CompareRegion(next, plain, centre).changedShare, 0.3);
}

}  // namespace
