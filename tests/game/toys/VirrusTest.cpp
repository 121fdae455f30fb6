#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ToyItem.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/ToyRegistry.h"
#include "game/toys/Virrus/AvoidVirus.h"
#include "game/toys/Virrus/PlayerVirusController.h"
#include "game/toys/Virrus/Scene.h"
#include "game/toys/Virrus/VirussMove.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;
using testsupport::Pixels;

namespace {

constexpr const char* kToy = "VIRRUS";

class VirrusTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "Virrus", &BuildVirrus);
    }

    // Opens the toy and returns once its controller has started (the spawn clock's zero).
    void Open() {
        ToyItem* cell = Cell(kToy);
        ASSERT_NE(cell, nullptr);
        cell->gameObject()->GetComponent<Button>()->onClick.Invoke();
        ASSERT_TRUE(StepUntil([&] { return game() && game()->started(); }, 20));
        opened_ = Time::time;
        ASSERT_TRUE(StepUntil([&] { return !FakeLoadingShown(); }, 20));
        AudioMixer::Current()->ClearRecord();
        pulses_ = Haptics::Current()->count();
    }

    AvoidVirus* game() const { return FindObjectOfType<AvoidVirus>(); }
    PlayerVirusController* player() const { return FindObjectOfType<PlayerVirusController>(); }
    std::vector<VirussMove*> Viruses() const { return FindObjectsOfType<VirussMove>(); }
    Camera* cam() const { return player()->cam.get(); }
    double Since() const { return Time::time - opened_; }
    void StepTo(double seconds) { StepSeconds(seconds - Since()); }
    testsupport::At OnPlayer() const {
        const Vector3 s = cam()->WorldToScreenPoint(player()->transform()->position());
        return Pixels(s.x, s.y);
    }
    // Drags the first finger by (dx, dy) pixels a frame for that many frames.
    void DragBy(float dx, float dy, int frames) {
        testsupport::At at = OnPlayer();
        input->Press(at);
        for (int f = 0; f < frames; ++f) {
            at = at.Offset(dx, dy);
            input->MoveTo(at);
        }
        input->Release();
    }
    // Lets a virus reach the character.
    bool WaitForContact() {
        return StepUntil([&] { return player()->gameOver(); }, 30);
    }

    double opened_ = 0;
    int pulses_ = 0;
};

// The first virus comes at 2 s, then one every 1.5 s: score 1 at 2 s and 3 at 5 s, each
// at the field's height inside the spawn area, under the controller.
TEST_F(VirrusTest, VirusesAppearOnTheirClockAndTheScoreCountsThem) {
    Open();
    EXPECT_FALSE(game()->buttonRestart->activeSelf());
    EXPECT_FALSE(game()->text->activeSelf());
    StepTo(1.95);
    EXPECT_EQ(game()->score, 0);
    StepTo(2.05);
    EXPECT_EQ(game()->score, 1);
    EXPECT_EQ(game()->showScore->text, "1");
    StepTo(5.05);
    EXPECT_EQ(game()->score, 3);
    EXPECT_EQ(game()->showScore->text, "3");
    ASSERT_EQ(game()->viruss.size(), 3u);
    for (auto& v : game()->viruss) {
        ASSERT_TRUE(v);
        EXPECT_EQ(v->transform()->parent(), game()->transform());
        EXPECT_NEAR(v->transform()->position().y, AvoidVirus::kSpawnY, 1e-3f);
    }
}

// Each step a virus heads for the character at a whole speed of 4 or 5, never 6.
TEST_F(VirrusTest, VirusesChaseTheCharacterAtFourOrFive) {
    Open();
    StepTo(2.1);
    ASSERT_EQ(Viruses().size(), 1u);
    auto* body = Viruses()[0]->enemyRb.get();
    std::set<int> speeds;
    for (int f = 0; f < 30 && !player()->gameOver(); ++f) {
        StepFrames(1);
        const Vector3 v = body->velocity();
        const float speed = Magnitude(v);
        speeds.insert(static_cast<int>(std::lround(speed)));
        EXPECT_NEAR(speed, std::round(speed), 1e-3f);
        const Vector3 to = Normalized(player()->transform()->position() - body->transform()->position());
        EXPECT_GT(Dot(Normalized(v), to), 0.98f);
    }
    EXPECT_EQ(speeds, (std::set<int>{4, 5}));
    EXPECT_NEAR(body->transform()->position().y, AvoidVirus::kSpawnY, 1e-3f);
}

// The first contact: the sound and a pulse, every virus stops, nothing new spawns and
// the character is frozen; the button and text show at the next spawn step only. The
// restart clears the field and the clock keeps its pace.
TEST_F(VirrusTest, AContactEndsTheGameAndTheRestartClearsTheField) {
    Open();
    ASSERT_TRUE(WaitForContact());
    EXPECT_EQ(AudioMixer::Current()->PlayCount("Virrus_Hit"), 1);
    EXPECT_EQ(Haptics::Current()->count() - pulses_, 1);
    EXPECT_FALSE(game()->buttonRestart->activeSelf());
    const int score = game()->score;
    const double over = Since();
    std::vector<Vector3> still;
    for (auto* v : Viruses()) still.push_back(v->transform()->position());
    StepSeconds(1);
    for (size_t i = 0; i < still.size(); ++i)
        EXPECT_LT(Distance(Viruses()[i]->transform()->position(), still[i]), 0.2f) << "virus " << i;

    const Vector3 at = player()->transform()->position();
    DragBy(20, 0, 10);
    EXPECT_EQ(player()->transform()->position(), at);

    ASSERT_TRUE(StepUntil([&] { return game()->buttonRestart->activeSelf(); }, 1.6));
    EXPECT_LE(Since() - over, 1.55);
    EXPECT_NEAR(std::fmod(Since() - 2, 1.5), 0, 0.05);  // on a spawn beat
    EXPECT_TRUE(game()->text->activeSelf());
    EXPECT_EQ(game()->score, score);

    // The restart button, as the player taps it.
    testsupport::FrameCheck frames;
    const testsupport::FrameRect button = frames.AreaOf(game()->buttonRestart->GetComponent<RectTransform>());
    const float sx = (button.x0 + button.x1) / 2.f * 1080 / frames.renderer().width();
    const float sy = 1920 - (button.y0 + button.y1) / 2.f * 1920 / frames.renderer().height();
    input->Tap(Pixels(sx, sy));
    EXPECT_EQ(game()->score, 0);
    EXPECT_TRUE(game()->viruss.empty());
    EXPECT_FALSE(player()->gameOver());
    EXPECT_FALSE(game()->buttonRestart->activeSelf());
    EXPECT_FALSE(game()->text->activeSelf());
    StepFrames(1);
    EXPECT_TRUE(Viruses().empty());
    const double restart = Since();
    ASSERT_TRUE(StepUntil([&] { return game()->score == 1; }, 1.6));
    // The next spawn falls on the old 1.5 s beat from 2 s.
    const double beat = std::fmod(Since() - 2, 1.5);
    EXPECT_TRUE(beat < 0.05 || beat > 1.45) << Since() << " after " << restart;
}

// The finger's movement moves the character along x and z; a still finger or a second
// finger moves nothing; past the screen's edge it stops at the edge.
TEST_F(VirrusTest, TheFingerDragsTheCharacterAndTheScreenEdgeStopsIt) {
    Open();
    const Vector3 start = player()->transform()->position();
    DragBy(10, -6, 60);  // 60 frames of movement, 50 physics steps
    Vector3 moved = player()->transform()->position() - start;
    EXPECT_NEAR(moved.x, 50 * 10 * player()->speedModifier, 0.5f);
    EXPECT_NEAR(moved.z, -50 * 6 * player()->speedModifier, 0.3f);
    EXPECT_NEAR(moved.y, 0, 1e-3f);

    Vector3 at = player()->transform()->position();
    input->Hold(OnPlayer(), 0.5);
    EXPECT_EQ(player()->transform()->position(), at);
    input->Press(Pixels(100, 100));
    input->Press(Pixels(500, 500), 1);
    for (int f = 0; f < 20; ++f) {
        input->source().FingerMove(1, {500.f + 10 * f, 500});
        input->Frames(1);
    }
    EXPECT_EQ(player()->transform()->position(), at);
    input->Release(1);
    input->Release();

    DragBy(60, 0, 60);
    EXPECT_NEAR(cam()->WorldToViewportPoint(player()->transform()->position()).x, 1, 1e-3f);
    DragBy(0, -80, 60);
    EXPECT_NEAR(cam()->WorldToViewportPoint(player()->transform()->position()).y, 0, 1e-3f);
    EXPECT_NEAR(player()->transform()->position().y, AvoidVirus::kSpawnY, 1e-3f);
}

TEST_F(VirrusTest, LeavingMidGameLeavesNothingBehind) {
    Open();
    StepTo(4);
    ASSERT_FALSE(Viruses().empty());
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);

    Open();
    EXPECT_EQ(game()->score, 0);
    EXPECT_TRUE(Viruses().empty());
    EXPECT_FALSE(player()->gameOver());
    StepTo(2.05);
    EXPECT_EQ(game()->score, 1);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: the viruses show up around the character, and the game-over text reads.
TEST_F(VirrusTest, TheFrameShowsTheVirusesAndTheGameOver) {
    Open();
    testsupport::FrameCheck frames;
    auto empty = frames.Render("empty");
    StepTo(2.1);
    auto one = frames.Render("one");
    const auto virus = frames.AreaOfMeshes(Viruses()[0]->gameObject(), cam());
    ASSERT_FALSE(virus.empty());
    EXPECT_GT(testsupport::CompareRegion(empty, one, virus).changedShare, 0.4);
    ASSERT_TRUE(WaitForContact());
    ASSERT_TRUE(StepUntil([&] { return game()->text->activeSelf(); }, 1.6));
    auto over = frames.Render("over");
    EXPECT_GT(testsupport::CompareRegion(one, over, frames.AreaOf(game()->text.get())).changedShare, 0.05);
}

}  // namespace
