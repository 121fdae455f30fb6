/*
 * Feeds tilt readings to the GIAVI toy and checks which ones count as a shake. A reading is held
 * for a number of frames, and the toy compares it with a slowly following filtered value: far from
 * it, each frame adds a grain, a sound and shaking time towards a relax tick. Tests therefore
 * return to the still reading when the filter has to settle. The rest covers the pause flag,
 * earning a style, leaving the toy and the rendered grains.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/GIAVI/SaltShaker.h"
#include "game/toys/GIAVI/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;

namespace {

constexpr const char* kToy = "GIAVI";
constexpr Vector3 kStill{0, -1, 0};  // held upright

class GIAVITest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "GIAVI", &BuildGIAVI);
        // The phone is already still when a test opens the toy, so opening it does not count as a
        // shake.
        input->Tilt(kStill);
        // Drops what the boot logged, so that later error counts concern the visit alone.
        log.Clear();
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        ASSERT_NE(shaker(), nullptr);
        StepFrames(2);
    }
    // Searches anew on every call, so no pointer is kept from one visit to the next.
    SaltShaker* shaker() const { return FindObjectOfType<SaltShaker>(); }
    // The live grains: copies under the shaker.
    std::vector<GameObject*> Grains() const {
        std::vector<GameObject*> out;
        // rfind at position 0 is a "starts with" test, so a copy with something added to its name
        // counts too.
        for (Transform* c : shaker()->transform()->children())
            if (c->gameObject()->name.rfind("Grain", 0) == 0) out.push_back(c->gameObject());
        return out;
    }
    int Sounds() const {
        int n = 0;
        for (auto& p : AudioMixer::Current()->played())
            if (p.clip == "GIAVI_Shake") ++n;
        return n;
    }
    // One shaking frame: a reading far from the filtered one, then still again.
    void Jolt() { input->Tilt({3, 2, 0}, 1); }
    // Reads the picker item's first child, whose colour marks the choice: white for the selected
    // style, red for one that is not.
    Color Frame(int i) const {
        return shaker()
            ->items[static_cast<size_t>(i)]
            ->transform()
            ->GetChild(0)
            ->gameObject()
            ->GetComponent<Image>()
            ->color;
    }
};

TEST_F(GIAVITest, StartsWithTheDetectorSetAndTheFirstStyle) {
    Open();
    EXPECT_FLOAT_EQ(shaker()->shakeDetectionThreshold, 4);
    EXPECT_FLOAT_EQ(shaker()->lowPassFilterFactor, 1.f / 60);
    EXPECT_EQ(shaker()->saltid.get(), shaker()->salts[0].get());
    EXPECT_EQ(shaker()->salt->GetComponent<SpriteRenderer>()->sprite, shaker()->sprites[0]);
    EXPECT_EQ(Frame(0), Color(1, 1, 1, 1));
    EXPECT_EQ(Frame(1), Color(1, 0, 0, 1));
    EXPECT_TRUE(shaker()->iconTut->activeSelf());
}

TEST_F(GIAVITest, AStillPhoneSprinklesNothingAndAJoltSprinklesAGrainAndASoundPerShakingFrame) {
    Open();
    input->Tilt(kStill, 120);
    EXPECT_TRUE(Grains().empty());
    EXPECT_EQ(Sounds(), 0);
    EXPECT_TRUE(shaker()->iconTut->activeSelf());

    // The reading differs from the still one by (3, 3, 0), a squared length of 18, far above the
    // threshold of 4.
    Jolt();
    ASSERT_EQ(Grains().size(), 1u);
    EXPECT_EQ(Sounds(), 1);
    EXPECT_FALSE(shaker()->iconTut->activeSelf()) << "the hint goes at the first shake";
    // A new grain may start up to 0.1 to either side of the centre, so x gets a range and not an
    // exact value.
    const Vector3 at = Grains()[0]->transform()->position();
    EXPECT_LE(std::fabs(at.x), 0.1f);
    EXPECT_NEAR(at.y, -0.2f, 0.05f);
    EXPECT_TRUE(Grains()[0]->activeSelf());

    // Held for two more frames, it stays far from the slow filter: one grain and one restart each.
    input->Tilt({3, 2, 0}, 2);
    // The filter moves only a sixtieth of the way each frame, so after three frames the squared
    // distance has dropped from 18 to just above 16.
    EXPECT_EQ(Grains().size(), 3u);
    EXPECT_EQ(Sounds(), 3);
    // Back to still is close to the filter again: no shake.
    input->Tilt(kStill, 30);
    EXPECT_EQ(Grains().size(), 3u);
}

TEST_F(GIAVITest, EachGrainLivesTwoSecondsAndLandsOnThePlate) {
    Open();
    Jolt();
    ASSERT_EQ(Grains().size(), 1u);
    // Unlike a raw pointer, the Ref turns false once the grain is destroyed, so it can be tested
    // after the end of its life.
    Ref<GameObject> first(Grains()[0]);
    input->Tilt(kStill, 1);
    // Two seconds are 120 frames. With the frame before, 117 have passed here and the grain must
    // still exist; four more take it past the end.
    input->Tilt(kStill, 60 * 2 - 4);
    ASSERT_TRUE(first);
    EXPECT_GT(first->transform()->position().y, -3.1f) << "resting on the plate";
    EXPECT_LT(first->transform()->position().y, -2.5f);
    input->Tilt(kStill, 4);
    EXPECT_FALSE(first);
}

// Relax ticks count shaking frames only: the still time between shakes adds nothing.
TEST_F(GIAVITest, ARelaxTickComesAfterThreeTenthsOfASecondOfShakingFrames) {
    Open();
    const int before = RelaxTicks();
    int shakingFrames = 0;
    // The limit ends the loop when shakes register but no tick ever comes.
    while (RelaxTicks() == before && shakingFrames < 100) {
        const int sounds = Sounds();
        // One shaking frame and 40 still ones make a pass of about 0.68 s. If still time counted,
        // the tick would come in the very first pass.
        input->Tilt({shakingFrames % 2 ? -3.f : 3.f, 2, 0}, 1);
        shakingFrames += Sounds() - sounds;
        input->Tilt(kStill, 40);  // the filter settles again; no shaking frames here
    }
    EXPECT_EQ(RelaxTicks(), before + 1);
    // 0.3 s times 60 frames is 18; one frame either way allows for rounding in the summed frame
    // times.
    EXPECT_NEAR(shakingFrames, 18, 1);  // 0.3 s of 1/60-s frames
}

TEST_F(GIAVITest, UnderThePauseFlagNothingHappensAndTheFilterWaits) {
    Open();
    home()->isGamePause = true;
    // Compared exactly further down: under the pause the filter must not move at all.
    const Vector3 filtered = shaker()->lowPassValue;
    for (int i = 0; i < 10; ++i) input->Tilt({i % 2 ? -3.f : 3.f, 2, 0}, 1);
    EXPECT_TRUE(Grains().empty());
    EXPECT_EQ(Sounds(), 0);
    EXPECT_EQ(shaker()->lowPassValue, filtered);
    // The phone lies flat when the pause ends: the stale filter makes that frame a shake.
    input->Tilt({0, 0, -2.5f}, 1);
    home()->isGamePause = false;
    // Against a filter near (0, -1, 0) this reading differs by (0, 1, -2.5). The squared length is
    // 7.25, above 4, though the plain length of about 2.7 is not, so the threshold applies to the
    // square.
    input->Tilt({0, 0, -2.5f}, 1);
    EXPECT_EQ(Grains().size(), 1u);
}

TEST_F(GIAVITest, ALockedStyleIsEarnedByItsVideoAndChangesShakerAndGrain) {
    remote()->configAds.isResetSkinModelNewDay = true;
    Open();
    ASSERT_TRUE(shaker()->iconRewards[1]->activeSelf());
    auto* button = shaker()->items[1]->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    StepFrames(2);
    EXPECT_EQ(log.Count("Watch"), 1);
    EXPECT_EQ(shaker()->saltid.get(), shaker()->salts[0].get()) << "nothing before the reward";
    // Long enough for the rewarded video to finish and pay out.
    StepSeconds(5);
    // The event counts styles from one, so index 1 is reported as GIAVI_2.
    EXPECT_EQ(CountEvent("model_GIAVI", "GIAVI_2"), 1);
    EXPECT_FALSE(shaker()->iconRewards[1]->activeSelf());
    EXPECT_EQ(shaker()->saltid.get(), shaker()->salts[1].get());
    EXPECT_EQ(shaker()->salt->GetComponent<SpriteRenderer>()->sprite, shaker()->sprites[1]);
    EXPECT_EQ(Frame(1), Color(1, 1, 1, 1));
    EXPECT_EQ(Frame(0), Color(1, 0, 0, 1));
    EXPECT_TRUE(home()->GetItemSkinReward(1, ""));
    Jolt();
    ASSERT_EQ(Grains().size(), 1u);
    // The grain's look must come from the newly chosen salt, not from the one the toy opened with.
    EXPECT_EQ(Grains()[0]->GetComponent<SpriteRenderer>()->sprite,
              shaker()->salts[1]->GetComponent<SpriteRenderer>()->sprite);
}

TEST_F(GIAVITest, LeavingMidShakeStopsTheSoundAndLeavesNothingBehind) {
    Open();
    // Swinging x between 3 and -3 keeps every reading far from the filter, so the toy is still
    // pouring when it is left.
    for (int i = 0; i < 6; ++i) input->Tilt({i % 2 ? -3.f : 3.f, 2, 0}, 1);
    ASSERT_FALSE(Grains().empty());
    ASSERT_TRUE(PressBack());
    input->Tilt(kStill, 1);
    EXPECT_EQ(LeftBehind(2), "");
    EXPECT_EQ(FindObjectsOfType<SaltShaker>(true).size(), 0u);

    Open();
    EXPECT_TRUE(Grains().empty());
    EXPECT_TRUE(shaker()->iconTut->activeSelf());
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(2), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: shaking pours grains below the shaker's mouth where there was only sky.
TEST_F(GIAVITest, TheFrameShowsGrainsPouringFromTheShaker) {
    Open();
    testsupport::FrameCheck frames;
    auto before = frames.Render("still");
    // Thirty frames are half a second, well inside a grain's two seconds, so all the grains poured
    // are still there for the picture.
    for (int i = 0; i < 30; ++i) input->Tilt({i % 2 ? -3.f : 3.f, 2, 0}, 1);
    auto after = frames.Render("shaken");
    // Under the mouth down to the plate.
    testsupport::FrameRect fall{};
    // Joins the grains' rectangles into one. Empty ones are skipped, since their corners would
    // stretch the result.
    for (GameObject* g : Grains()) {
        const testsupport::FrameRect a = frames.AreaOf(g);
        if (a.empty()) continue;
        fall = fall.empty() ? a
                            : testsupport::FrameRect{std::min(fall.x0, a.x0), std::min(fall.y0, a.y0),
                                                     std::max(fall.x1, a.x1), std::max(fall.y1, a.y1)};
    }
    ASSERT_FALSE(fall.empty());
    EXPECT_GT(testsupport::CompareRegion(before, after, fall).changedShare, 0.05) << "the grains show";
}

}  // namespace
