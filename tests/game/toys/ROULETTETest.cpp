#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/render/Animator.h"
#include "engine/render/Light.h"
#include "engine/sdk/AndroidSimulator.h"
#include "engine/sdk/Permission.h"
#include "engine/sdk/TorchPluginSimulator.h"
#include "engine/ui/Button.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ToyItem.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/TorchPermission.h"
#include "game/toys/ROULETTE/RouletteController.h"
#include "game/toys/ROULETTE/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;
using engine::sdk::AndroidSimulator;
using engine::sdk::Permission;
using engine::sdk::TorchPluginSimulator;
using testsupport::Pixels;

namespace {

constexpr const char* kToy = "ROULETTE";

class RouletteTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "ROULETTE", &BuildROULETTE);
    }

    void GrantCamera() {
        auto s = AndroidSimulator::Settings();
        s.grantedPermissions = {Permission::Camera};
        AndroidSimulator::Configure(s);
    }
    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepFrames(1);
        ASSERT_NE(ctrl(), nullptr);
        AudioMixer::Current()->ClearRecord();
    }
    // Until the gun is loaded and the shoot button shows.
    void Loaded() {
        ASSERT_TRUE(StepUntil([&] { return Shown(ctrl()->btnShoot); }, 3));
    }

    RouletteController* ctrl() const { return FindObjectOfType<RouletteController>(); }
    bool Shown(const Ref<GameObject>& go) const { return go && go->activeSelf(); }
    int Played(const std::string& clip) const { return AudioMixer::Current()->PlayCount(clip); }
    int Pulses() const { return Haptics::Current()->count(); }
    std::string GunState() const { return ctrl()->gunAnim->GetCurrentAnimatorStateInfo(0).name; }
    std::vector<std::string> Torch() const { return Journal().Texts("Android.Flashlight.turn"); }
    void PressButton() { input->Tap(Pixels(540, 330)); }  // shoot and replay share the place

};

// For each fatal chamber 1 to 6, the shots click until the press 7 - indexDie fires;
// each empty one swings the gun to the other side half a second later. A replay counts
// one quota game (the first load none) and loads again: the cylinder spins and the button
// hides for the length of the loading sound.
TEST_F(RouletteTest, TheFatalChamberDecidesWhichPressFires) {
    GrantCamera();
    const int quota = home()->countIntQuota;
    Open();
    EXPECT_EQ(ctrl()->ammoStart, 6);
    EXPECT_FLOAT_EQ(ctrl()->lightBG->intensity, 1.5f);
    EXPECT_GE(ctrl()->indexDie, 1);
    EXPECT_LE(ctrl()->indexDie, 6);
    // The targets stand at their markers.
    for (size_t i = 0; i < ctrl()->Boxs.size(); ++i)
        EXPECT_NEAR(
            glm::distance(ctrl()->Boxs[i]->transform()->position(), ctrl()->PosBoxs[i]->transform()->position()), 0,
            1e-4f);
    Loaded();
    EXPECT_FALSE(Shown(ctrl()->dauXoay));
    EXPECT_TRUE(Shown(ctrl()->dauXoayOneFrame));
    EXPECT_EQ(home()->countIntQuota, quota);

    for (int die = 1; die <= 6; ++die) {
        SCOPED_TRACE("indexDie " + std::to_string(die));
        ctrl()->indexDie = die;
        const int pulses = Pulses();
        AudioMixer::Current()->ClearRecord();
        int presses = 0;
        while (!ctrl()->isDie && presses < 6) {
            const bool left = ctrl()->isLeft;
            PressButton();
            ++presses;
            EXPECT_FALSE(Shown(ctrl()->btnShoot));
            StepSeconds(0.3);
            if (ctrl()->isDie) break;
            EXPECT_NE(ctrl()->isLeft, left);
            log.Clear();
            ASSERT_TRUE(StepUntil([&] { return Shown(ctrl()->btnShoot) && !ctrl()->isShoot; }, 1));
            EXPECT_EQ(GunState(), ctrl()->isLeft ? RouletteController::kStateRight : RouletteController::kStateLeft);
            EXPECT_TRUE(log.Contains(ctrl()->isLeft ? "True" : "False"));
        }
        EXPECT_EQ(presses, 7 - die);
        EXPECT_EQ(Played("Roulette_Click"), presses);
        EXPECT_EQ(Played("Roulette_Bang"), 1);
        EXPECT_EQ(Pulses(), pulses + 1);
        ASSERT_TRUE(StepUntil([&] { return Shown(ctrl()->btnReplay); }, 1));
        EXPECT_FALSE(Shown(ctrl()->btnShoot));
        PressButton();
        EXPECT_EQ(home()->countIntQuota, quota + die);
        EXPECT_FALSE(ctrl()->isDie);
        EXPECT_EQ(ctrl()->ammoAmouth, 6);
        EXPECT_FALSE(Shown(ctrl()->btnReplay));
        EXPECT_TRUE(Shown(ctrl()->dauXoay));
        EXPECT_EQ(Played("Roulette_Reload"), 1);
        StepSeconds(1.1);
        EXPECT_FALSE(Shown(ctrl()->btnShoot));
        Loaded();
        EXPECT_FALSE(Shown(ctrl()->dauXoay));
    }
    EXPECT_EQ(ErrorCount(), 0);
}

// The fatal shot: the bang when the hammer is cocked (0.2 s), then the flame, the bright
// light, the torch and a pulse (0.25 s); after the shot clip all goes back and only the
// replay button shows; the gun stays where it is.
TEST_F(RouletteTest, TheFatalShotsTimeline) {
    GrantCamera();
    Open();
    Loaded();
    ctrl()->indexDie = ctrl()->ammoAmouth;
    const std::string state = GunState();
    const bool left = ctrl()->isLeft;
    const int pulses = Pulses();
    Journal().Clear();
    PressButton();
    StepSeconds(0.15);
    EXPECT_EQ(Played("Roulette_Bang"), 0);
    StepSeconds(0.07);
    EXPECT_EQ(Played("Roulette_Bang"), 1);
    EXPECT_FALSE(Shown(ctrl()->fire));
    EXPECT_TRUE(Torch().empty());
    StepSeconds(0.07);
    EXPECT_TRUE(Shown(ctrl()->fire));
    EXPECT_FLOAT_EQ(ctrl()->lightBG->intensity, 3);
    EXPECT_TRUE(TorchPluginSimulator::TorchOn());
    EXPECT_EQ(Pulses(), pulses + 1);
    EXPECT_TRUE(ctrl()->isDie);
    const float pause = ctrl()->clipGunShoot->length;
    EXPECT_GE(pause, 0.5f);
    StepSeconds(pause - 0.1);
    EXPECT_TRUE(Shown(ctrl()->fire));
    StepSeconds(0.15);
    EXPECT_FALSE(Shown(ctrl()->fire));
    EXPECT_FLOAT_EQ(ctrl()->lightBG->intensity, 1.5f);
    EXPECT_FALSE(TorchPluginSimulator::TorchOn());
    EXPECT_EQ(Torch(), (std::vector<std::string>{"Android.Flashlight.turn20On(<PlayerActivity>)",
                                                 "Android.Flashlight.turn20Off(<PlayerActivity>)"}));
    EXPECT_TRUE(Shown(ctrl()->btnReplay));
    EXPECT_FALSE(Shown(ctrl()->btnShoot));
    StepSeconds(0.5);
    EXPECT_EQ(GunState(), state);
    EXPECT_EQ(ctrl()->isLeft, left);
    EXPECT_FALSE(ctrl()->isShoot);
    ctrl()->Shoot();  // dead: nothing
    EXPECT_EQ(Played("Roulette_Click"), 1);
}

// A press under the shell's pause flag, and a second press mid-shot, do nothing.
TEST_F(RouletteTest, PressesUnderPauseOrMidShotAreIgnored) {
    Open();
    Loaded();
    home()->isGamePause = true;
    ctrl()->OnClickShoot();
    EXPECT_FALSE(ctrl()->isShoot);
    EXPECT_EQ(Played("Roulette_Click"), 0);
    home()->isGamePause = false;
    ctrl()->indexDie = 1;
    ctrl()->OnClickShoot();
    StepSeconds(0.1);
    ctrl()->OnClickShoot();
    EXPECT_EQ(Played("Roulette_Click"), 1);
    StepSeconds(1);
    EXPECT_EQ(ctrl()->ammoAmouth, 5);
}

// Without the camera permission: one toast per toy start, the request 1 s later; the fatal
// shot still shows the flame and light and gives the pulse, with the torch dark. With it:
// neither toast nor request.
TEST_F(RouletteTest, TheTorchPermissionStep) {
    struct Case {
        bool granted;
        int toasts, requests;
    };
    for (const Case& c : {Case{false, 1, 1}, Case{true, 0, 0}}) {
        SCOPED_TRACE(c.granted ? "granted" : "missing");
        auto s = AndroidSimulator::Settings();
        s.grantedPermissions = c.granted ? std::vector<std::string>{Permission::Camera} : std::vector<std::string>{};
        s.grantOnRequest = false;
        AndroidSimulator::Configure(s);
        // The toy starts under the fake loading screen: time from its first frame.
        Cell(kToy)->gameObject()->GetComponent<Button>()->onClick.Invoke();
        ASSERT_TRUE(StepUntil([&] { return ctrl() && ctrl()->ammoStart == 6; }, 10));
        EXPECT_EQ(static_cast<int>(AndroidSimulator::Toasts().size()), c.toasts);
        if (c.toasts) {
            EXPECT_EQ(AndroidSimulator::Toasts().back(), TorchPermission::kToast);
        }
        StepSeconds(0.95);
        EXPECT_EQ(AndroidSimulator::PermissionRequests(Permission::Camera), 0);
        StepSeconds(0.1);
        EXPECT_EQ(AndroidSimulator::PermissionRequests(Permission::Camera), c.requests);
        ASSERT_TRUE(StepUntil([&] { return !FakeLoadingShown(); }, 10));
        EXPECT_EQ(static_cast<int>(AndroidSimulator::Toasts().size()), c.toasts);
        Loaded();
        ctrl()->indexDie = ctrl()->ammoAmouth;
        const int pulses = Pulses();
        PressButton();
        StepSeconds(0.3);
        EXPECT_TRUE(Shown(ctrl()->fire));
        EXPECT_FLOAT_EQ(ctrl()->lightBG->intensity, 3);
        EXPECT_EQ(Pulses(), pulses + 1);
        EXPECT_EQ(TorchPluginSimulator::TorchOn(), c.granted);
        ASSERT_TRUE(PressBack());
    }
    EXPECT_EQ(ErrorCount(), 0);
}

// Leaving with the flame and torch on: nothing runs later, the torch is off; reopening
// starts a fresh load.
TEST_F(RouletteTest, LeavingMidShotLeavesNothingBehind) {
    GrantCamera();
    Open();
    Loaded();
    ctrl()->indexDie = ctrl()->ammoAmouth;
    PressButton();
    StepSeconds(0.3);
    ASSERT_TRUE(TorchPluginSimulator::TorchOn());
    ASSERT_TRUE(PressBack());
    EXPECT_FALSE(TorchPluginSimulator::TorchOn());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(FindObjectsOfType<RouletteController>(true).size(), 0u);

    Open();
    EXPECT_FALSE(ctrl()->isDie);
    EXPECT_FALSE(Shown(ctrl()->fire));
    EXPECT_FALSE(Shown(ctrl()->btnReplay));
    Loaded();
    ctrl()->indexDie = 1;
    PressButton();
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: the fatal shot puts the flame at the muzzle.
TEST_F(RouletteTest, TheFrameShowsTheMuzzleFlame) {
    Open();
    Loaded();
    testsupport::FrameCheck frames;
    ctrl()->fire->SetActive(true);
    const auto area = frames.AreaOf(ctrl()->fire.get());
    ctrl()->fire->SetActive(false);
    ASSERT_FALSE(area.empty());
    auto before = frames.Render("before");
    ctrl()->indexDie = ctrl()->ammoAmouth;
    PressButton();
    StepSeconds(0.4);
    auto after = frames.Render("flame");
    EXPECT_GT(testsupport::CompareRegion(before, after, testsupport::Grow(area, -20)).changedShare, 0.3);
}

}  // namespace
