#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/physics2d/CapsuleCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/sdk/AndroidSimulator.h"
#include "engine/sdk/Permission.h"
#include "engine/sdk/TorchPluginSimulator.h"
#include "engine/tween/Tween.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/TorchPermission.h"
#include "game/toys/ToyRegistry.h"
#include "game/toys/votdien/ElectricRacket.h"
#include "game/toys/votdien/ElectricRacketController.h"
#include "game/toys/votdien/Mosquito.h"
#include "game/toys/votdien/Scene.h"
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
using testsupport::World;

namespace {

constexpr const char* kToy = "VOTDIEN";

class VotdienTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "votdien", &Buildvotdien);
        CanvasProcessRelax::recordCalls = true;
        log.Clear();
    }
    void TearDown() override {
        CanvasProcessRelax::recordCalls = false;
        input.reset();
        MainSceneTest::TearDown();
    }

    void GrantCamera(bool granted) {
        auto s = AndroidSimulator::Settings();
        s.grantedPermissions = granted ? std::vector<std::string>{Permission::Camera} : std::vector<std::string>{};
        s.grantOnRequest = false;
        AndroidSimulator::Configure(s);
    }
    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepFrames(1);
        ASSERT_NE(ctrl(), nullptr);
        AudioMixer::Current()->ClearRecord();
    }

    ElectricRacketController* ctrl() const { return FindObjectOfType<ElectricRacketController>(); }
    ElectricRacket* racket() const { return FindObjectOfType<ElectricRacket>(); }
    // The flying mosquitoes (the template stays inactive).
    std::vector<Mosquito*> Flying() const {
        std::vector<Mosquito*> out;
        for (auto* m : FindObjectsOfType<Mosquito>(false))
            if (m->gameObject()->activeInHierarchy()) out.push_back(m);
        return out;
    }
    std::vector<GameObject*> Sparks() const {
        std::vector<GameObject*> out;
        for (int i = 0; i < ctrl()->transform()->childCount(); ++i) {
            GameObject* go = ctrl()->transform()->GetChild(i)->gameObject();
            if (go->name.rfind("FxBoom", 0) == 0 && go->activeSelf()) out.push_back(go);
        }
        return out;
    }
    int Zaps() const {
        int n = 0;
        for (const auto& clip : racket()->audioClips) n += AudioMixer::Current()->PlayCount(clip->name);
        return n;
    }
    int Pulses() const { return Haptics::Current()->count(); }
    int RelaxTicks() const {
        int n = 0;
        for (auto& c : FindObjectOfType<CanvasProcessRelax>()->relaxCalls)
            n += c.countRate == 1 && c.isReduced && c.timeSpeed == 0.2f;
        return n;
    }
    // One mosquito held still where the test puts it.
    Mosquito* Parked(Vector3 at) {
        // Once started: its first hop is on its way.
        StepUntil([&] { return !Flying().empty() && glm::length(Flying().front()->posMove) > 0; }, 2);
        Mosquito* m = Flying().front();
        Tween::KillTweensOf(m->transform());
        m->transform()->SetPosition(at);
        return m;
    }
    void PressSwitch() { input->Tap(Pixels(880, 200)); }

};

// One mosquito a second, from a side edge at a height on the screen, under the controller;
// one from the left is mirrored and only ever hops right, one from the right the other way,
// 0 to 1 unit a hop with up to 1 unit of drift, and each leaves through a wall.
TEST_F(VotdienTest, MosquitoesEnterBySidesAndHopAcross) {
    Open();
    const Vector3 corner = ctrl()->posCam;
    EXPECT_NEAR(corner.x, 5 * 1080.f / 1920.f, 1e-3f);
    EXPECT_NEAR(corner.y, 5, 1e-3f);
    // By id: a dead mosquito's memory may hold the next one.
    std::set<int> seen;
    std::set<bool> sides;
    struct Track {
        Ref<Mosquito> m;
        float lastX;
        Vector3 lastTarget;
    };
    std::vector<Track> tracks;
    int spawned = 0;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        StepFrames(1);
        for (Mosquito* m : Flying()) {
            if (glm::length(m->posMove) == 0) continue;  // not started yet
            if (seen.insert(m->GetInstanceID()).second) {
                ++spawned;
                const Vector3 p = m->transform()->position();
                EXPECT_EQ(m->transform()->parent(), ctrl()->transform());
                EXPECT_NEAR(std::fabs(p.x), corner.x, 0.5f);  // within its first hop
                EXPECT_LE(std::fabs(p.y), corner.y + 1);
                EXPECT_EQ(m->isMoveRight, m->maxX < 0);
                EXPECT_EQ(m->isMoveRight, m->sprite->transform()->localScale.x < 0);
                sides.insert(m->isMoveRight);
                tracks.push_back({Ref<Mosquito>(m), p.x, m->posMove});
            }
        }
        for (auto& t : tracks) {
            if (!t.m) continue;
            const float x = t.m->transform()->position().x;
            EXPECT_TRUE(t.m->isMoveRight ? x >= t.lastX - 1e-4f : x <= t.lastX + 1e-4f);
            const Vector3 step = t.m->posMove - t.lastTarget;
            if (glm::length(step) > 1e-5f) {
                EXPECT_LE(std::fabs(step.x), 1 + 1e-3f);
                EXPECT_LE(std::fabs(step.y), 1 + 1e-3f);
            }
            t.lastX = x;
            t.lastTarget = t.m->posMove;
        }
    }
    EXPECT_GE(spawned, 10);
    EXPECT_LE(spawned, 12);
    EXPECT_EQ(sides.size(), 2u);
    // About 6 s to cross: the first ones are gone through the walls.
    EXPECT_LT(static_cast<int>(Flying().size()), spawned);
    EXPECT_EQ(ErrorCount(), 0);
}

// A mosquito meeting the switched-on racket dies: the spark under the toy where it was
// (gone 2 s later), the score, one zap, a relax tick, a pulse and the torch blinking
// off, on, off.
TEST_F(VotdienTest, TheRacketKillsAMosquitoWithSparkScoreAndBlink) {
    GrantCamera(true);
    Open();
    EXPECT_TRUE(racket()->isKill);
    EXPECT_EQ(racket()->onOffState->color, (Color{1, 0, 0, 1}));
    const int pulses = Pulses();
    Journal().Clear();
    const Vector3 at = racket()->transform()->position() + Vector3{0.3f, 0.4f, 0};
    Ref<Mosquito> m(Parked(at));
    StepFrames(3);
    EXPECT_FALSE(m);
    EXPECT_EQ(ctrl()->score, 1);
    EXPECT_EQ(ctrl()->txtScore->text, "1");
    EXPECT_EQ(Zaps(), 1);
    EXPECT_EQ(RelaxTicks(), 1);
    EXPECT_EQ(Pulses(), pulses + 1);
    ASSERT_EQ(Sparks().size(), 1u);
    EXPECT_NEAR(glm::distance(Sparks()[0]->transform()->position(), at), 0, 1e-3f);
    StepSeconds(0.2);
    EXPECT_EQ(Journal().Texts("Android.Flashlight.turn"),
              (std::vector<std::string>{"Android.Flashlight.turn20Off(<PlayerActivity>)",
                                        "Android.Flashlight.turn20On(<PlayerActivity>)",
                                        "Android.Flashlight.turn20Off(<PlayerActivity>)"}));
    EXPECT_FALSE(TorchPluginSimulator::TorchOn());
    StepSeconds(1.5);
    EXPECT_EQ(Sparks().size(), 1u);
    StepSeconds(0.4);
    EXPECT_TRUE(Sparks().empty());
    EXPECT_EQ(ErrorCount(), 0);
}

// Switched off (the lamp black, its area off) the racket lets mosquitoes fly on; so does
// an on racket for anything not tagged "Point". Switched on again it kills.
TEST_F(VotdienTest, NoKillWhileOffOrForOtherTags) {
    Open();
    PressSwitch();
    StepFrames(1);
    EXPECT_FALSE(racket()->isKill);
    EXPECT_FALSE(racket()->gameObject()->GetComponent<CapsuleCollider2D>()->enabled());
    EXPECT_EQ(racket()->onOffState->color, (Color{0, 0, 0, 1}));
    const Vector3 at = racket()->transform()->position();
    Ref<Mosquito> m(Parked(at));
    StepFrames(5);
    ASSERT_TRUE(m);
    EXPECT_EQ(ctrl()->score, 0);

    m->gameObject()->tag = "Untagged";
    PressSwitch();
    StepFrames(5);
    ASSERT_TRUE(m);
    EXPECT_EQ(ctrl()->score, 0);
    EXPECT_EQ(Zaps(), 0);
    m->transform()->SetPosition(at + Vector3{0, 5, 0});  // out of the area, to enter anew
    m->gameObject()->tag = ElectricRacket::kMosquitoTag;
    StepFrames(3);
    m->transform()->SetPosition(at);
    StepFrames(3);
    EXPECT_FALSE(m);
    EXPECT_EQ(ctrl()->score, 1);
}

// The racket follows a finger that lands off the interface, keeping its offset; a finger
// on the switch leaves it where it is. Swept over a mosquito, it kills.
TEST_F(VotdienTest, TheRacketFollowsAFingerOffTheInterface) {
    Open();
    const Vector3 start = racket()->transform()->position();
    input->Press(World(start + Vector3{0, -2, 0}));  // on the handle
    input->MoveTo(World(start + Vector3{1, -1, 0}));
    input->Frames(3);
    EXPECT_NEAR(glm::distance(racket()->transform()->position(), start + Vector3{1, 1, 0}), 0, 1e-3f);
    input->Release();
    input->Frames(3);
    const Vector3 moved = racket()->transform()->position();

    input->Press(Pixels(880, 200));
    input->MoveTo(Pixels(600, 600));
    input->Release();
    input->Tap(Pixels(880, 200));
    input->Frames(3);
    EXPECT_NEAR(glm::distance(racket()->transform()->position(), moved), 0, 1e-3f);
    EXPECT_FALSE(racket()->isKill);  // the switch took the tap

    racket()->OnSet();
    Ref<Mosquito> m(Parked(moved + Vector3{-2, 2.5f, 0}));
    input->Drag({World(moved), World(moved + Vector3{-2, 2.5f, 0})}, 0.2);
    input->Frames(3);
    EXPECT_FALSE(m);
    EXPECT_EQ(ctrl()->score, 1);
}

// Without the camera permission: the toast when the toy starts and the request 1 s later;
// a kill still gives its spark, zap, tick, pulse and score, with the torch dark.
TEST_F(VotdienTest, AMissingPermissionLeavesOnlyTheTorchDark) {
    GrantCamera(false);
    Open();
    EXPECT_EQ(AndroidSimulator::Toasts(), (std::vector<std::string>{TorchPermission::kToast}));
    StepSeconds(1.1);
    EXPECT_EQ(AndroidSimulator::PermissionRequests(Permission::Camera), 1);
    const int pulses = Pulses();
    Ref<Mosquito> m(Parked(racket()->transform()->position()));
    StepFrames(3);
    EXPECT_FALSE(m);
    EXPECT_EQ(ctrl()->score, 1);
    EXPECT_EQ(Sparks().size(), 1u);
    EXPECT_EQ(Zaps(), 1);
    EXPECT_EQ(RelaxTicks(), 1);
    EXPECT_EQ(Pulses(), pulses + 1);
    StepSeconds(0.2);
    EXPECT_FALSE(TorchPluginSimulator::TorchOn());
    EXPECT_EQ(ErrorCount(), 0);
}

// Leaving mid-blink with mosquitoes and a spark about: nothing is left or runs later, the
// torch is off; reopened, the score starts at 0.
TEST_F(VotdienTest, LeavingMidKillLeavesNothingBehind) {
    GrantCamera(true);
    Open();
    StepSeconds(2.5);
    Ref<Mosquito> m(Parked(racket()->transform()->position()));
    input->Frames(2);
    ASSERT_FALSE(m);
    ASSERT_TRUE(PressBack());
    EXPECT_FALSE(TorchPluginSimulator::TorchOn());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(FindObjectsOfType<Mosquito>(true).size(), 0u);
    EXPECT_EQ(ErrorCount(), 0);

    Open();
    EXPECT_EQ(ctrl()->score, 0);
    EXPECT_EQ(ctrl()->txtScore->text, "0");
    EXPECT_TRUE(racket()->isKill);
    StepSeconds(1.5);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: the kill puts the spark where the mosquito was.
TEST_F(VotdienTest, TheFrameShowsTheSpark) {
    Open();
    const Vector3 at = racket()->transform()->position() + Vector3{0, 0.5f, 0};
    Ref<Mosquito> m(Parked(at + Vector3{0, 4, 0}));
    testsupport::FrameCheck frames;
    auto before = frames.Render("before");
    m->transform()->SetPosition(at);
    StepFrames(3);
    ASSERT_FALSE(m);
    ASSERT_EQ(Sparks().size(), 1u);
    const auto area = frames.AreaOfTree(Sparks()[0]);
    ASSERT_FALSE(area.empty());
    auto after = frames.Render("spark");
    EXPECT_GT(testsupport::CompareRegion(before, after, testsupport::Grow(area, -10)).changedShare, 0.3);
}

}  // namespace
