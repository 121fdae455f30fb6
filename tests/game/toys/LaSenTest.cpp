#include <gtest/gtest.h>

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
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/LaSen/CreatoreOnde.h"
#include "game/toys/LaSen/Lotus.h"
#include "game/toys/LaSen/Move.h"
#include "game/toys/LaSen/RiflessoAcqua.h"
#include "game/toys/LaSen/Scene.h"
#include "game/toys/LaSen/TrascinaOggetto.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;
using testsupport::At;
using testsupport::World;

namespace {

constexpr const char* kToy = "LASEN";

class LaSenTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "LaSen", &BuildLaSen);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepSeconds(0.6);  // the pads have grown in
        ASSERT_NE(maker(), nullptr);
        Mark();
    }
    CreatoreOnde* maker() const { return FindObjectOfType<CreatoreOnde>(); }
    Transform* fish() const { return maker()->transform(); }
    std::vector<Lotus*> Pads(bool inactiveToo = false) const { return FindObjectsOfType<Lotus>(inactiveToo); }
    Lotus* Pad(const std::string& name) const {
        for (auto* p : Pads(true))
            if (p->gameObject()->name == name) return p;
        return nullptr;
    }
    int ActiveRipples() const {
        int n = 0;
        for (auto& r : maker()->poolOnde) n += r && r->activeSelf();
        return n;
    }

    void Mark() {
        waters_ = Count("LaSen_Water");
        bumps_ = Count("LaSen_Bump");
        pulses_ = Haptics::Current()->count();
        ticks_ = RelaxTicks();
    }
    static int Count(const std::string& prefix) {
        int n = 0;
        for (auto& p : AudioMixer::Current()->played()) n += p.clip.rfind(prefix, 0) == 0;
        return n;
    }
    int WatersSince() const { return Count("LaSen_Water") - waters_; }
    int BumpsSince() const { return Count("LaSen_Bump") - bumps_; }
    int PulsesSince() const { return Haptics::Current()->count() - pulses_; }
    int TicksSince() const { return RelaxTicks() - ticks_; }

    int waters_ = 0, bumps_ = 0, pulses_ = 0, ticks_ = 0;
};

TEST_F(LaSenTest, OpensWithThePadsGrownInAndAPoolOfRipples) {
    Open();
    ASSERT_EQ(Pads().size(), 7u);
    int flowers = 0;
    for (auto* p : Pads()) {
        const float s = p->transform()->localScale.x;
        EXPECT_GE(s, 0.45f);
        EXPECT_LE(s, 0.7f);
        flowers += p->fiore->activeSelf();
    }
    EXPECT_GT(flowers, 0);
    EXPECT_EQ(maker()->poolOnde.size(), 6u);
    EXPECT_EQ(ActiveRipples(), 0);
    for (auto& r : maker()->poolOnde) EXPECT_EQ(r->transform()->parent(), maker()->parent.get());
    StepSeconds(2);
    for (auto* p : Pads()) EXPECT_TRUE(p->gameObject()->activeSelf()) << "pads at rest stay";
}

// The object jumps to the finger. A still finger: no ripple, no pulse, no sound; moving
// it drops a ripple each time the path passes distanzaOnde, with a water sound, and a
// moving frame pulses.
TEST_F(LaSenTest, RipplesAreSpacedAlongTheFingersPath) {
    Open();
    const Vector3 from{-2, -4.3f, 0};
    input->Press(World(from));
    input->Frames(1);  // the fish's body is there by the next physics step
    EXPECT_NEAR(fish()->position().x, from.x, 0.01f);
    EXPECT_NEAR(fish()->position().y, from.y, 0.01f);
    EXPECT_EQ(ActiveRipples(), 1) << "the jump to the finger is path too";
    input->Frames(40);
    Mark();
    input->Frames(20);
    EXPECT_EQ(ActiveRipples(), 0);
    EXPECT_EQ(PulsesSince(), 0);
    EXPECT_EQ(WatersSince(), 0);
    // 3 m along the bottom in 0.1 m steps: a ripple once the path passes 0.6 m.
    int frames = 0;
    std::vector<int> at;
    for (int k = 1; k <= 30; ++k) {
        const int before = ActiveRipples();
        input->MoveTo(World(from + Vector3(0.1f * k, 0, 0)));
        ++frames;
        if (ActiveRipples() > before) at.push_back(k);
    }
    EXPECT_EQ(PulsesSince(), frames);
    ASSERT_GE(at.size(), 3u);
    EXPECT_EQ(at[0], 7);  // 0.7 > 0.6
    EXPECT_EQ(at[1] - at[0], 7);
    input->Release();
}

// A fast stroke covering several spacings in one frame drops one ripple, and the excess
// is dropped; with every pooled ripple busy the next is skipped with its sound.
TEST_F(LaSenTest, OneRipplePerFastStrokeAndNoneWhileThePoolIsBusy) {
    Open();
    input->Press(World({-2, -4.3f, 0}));
    input->Frames(40);  // the landing's ripple has gone
    Mark();
    input->MoveTo(World({2, -4.3f, 0}));
    input->Frames(1);
    EXPECT_EQ(ActiveRipples(), 1);
    EXPECT_EQ(maker()->distanza, 0);
    EXPECT_EQ(WatersSince(), 1);
    for (int k = 0; k < 5; ++k) {
        input->MoveTo(World({k % 2 ? 2.f : -2.f, -4.3f, 0}));
        input->Frames(2);  // a physics step for each stroke
    }
    EXPECT_EQ(ActiveRipples(), 6);
    Mark();
    input->MoveTo(World({2, -4.3f, 0}));
    input->Frames(1);
    EXPECT_EQ(ActiveRipples(), 6);
    EXPECT_EQ(WatersSince(), 0);
    input->Release();
    StepSeconds(0.6);  // six pictures of 0.08 s
    EXPECT_EQ(ActiveRipples(), 0);
}

// A bump harder than 2 clicks, pulses and ticks once; 2 or less is silent.
TEST_F(LaSenTest, ContactsClickOnlyAboveSpeedTwo) {
    Open();
    struct Case {
        float speed;
        bool click;
    };
    for (const Case c : {Case{1.f, false}, Case{2.f, false}, Case{2.1f, true}, Case{5.f, true}}) {
        SCOPED_TRACE(c.speed);
        Mark();
        Collision2D contact;
        contact.relativeVelocity = Vector2(0.6f, 0.8f) * c.speed;
        Pads()[0]->OnCollisionEnter2D(contact);
        EXPECT_EQ(BumpsSince(), c.click ? 1 : 0);
        EXPECT_EQ(PulsesSince(), c.click ? 1 : 0);
        EXPECT_EQ(TicksSince(), c.click ? 1 : 0);
    }
}

// The dragged object rammed into a pad bumps it hard enough to click, once.
TEST_F(LaSenTest, AFastStrokeIntoAPadClicksOnce) {
    Open();
    Lotus* pad = Pad("Lotus3");
    const Vector3 p = pad->transform()->position();
    input->Press(World(p + Vector3(-2.f, 0, 0)));
    input->Frames(10);
    Mark();
    for (int k = 1; k <= 8; ++k) input->MoveTo(World(p + Vector3(-2.f + 0.25f * k, 0, 0)));
    input->Release();
    EXPECT_EQ(BumpsSince(), 1);
    EXPECT_GT(Magnitude(pad->gameObject()->GetComponent<Rigidbody2D>()->velocity()), 0.5f);
}

// Pushed out of view a pad hides, comes back at its start 0.3 s later and grows from
// nothing over 0.5 s; a pad growing in view never respawns again.
TEST_F(LaSenTest, APadOutOfViewComesBackAtItsStartAndGrows) {
    Open();
    Lotus* pad = Pad("Lotus2");
    const Vector3 start = pad->posIniziale;
    pad->gameObject()->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    pad->transform()->SetPosition({9, 0, 0});
    StepFrames(2);
    EXPECT_FALSE(pad->gameObject()->activeSelf());
    StepSeconds(0.25);
    EXPECT_FALSE(pad->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return pad->gameObject()->activeSelf(); }, 0.2));
    EXPECT_NEAR(Magnitude(pad->transform()->position() - start), 0, 0.01f);
    EXPECT_LT(pad->transform()->localScale.x, 0.05f);
    StepSeconds(0.25);
    EXPECT_LT(pad->transform()->localScale.x, 0.4f);  // ease-in: slow at first
    StepSeconds(0.3);
    EXPECT_GE(pad->transform()->localScale.x, 0.45f);
    StepSeconds(2);
    EXPECT_TRUE(pad->gameObject()->activeSelf());
}

// About three pads in ten come back without a flower.
TEST_F(LaSenTest, AboutThreePadsInTenHaveNoFlower) {
    Open();
    Lotus* pad = Pad("Lotus0");
    int without = 0;
    for (int k = 0; k < 400; ++k) {
        pad->Generates();
        without += !pad->fiore->activeSelf();
    }
    EXPECT_NEAR(without / 400.0, 0.3, 0.07);
}

TEST_F(LaSenTest, TheReedsSwayAndTheLightSlides) {
    Open();
    auto* reed = FindObjectOfType<Move>();
    auto* light = FindObjectOfType<RiflessoAcqua>();
    const Vector3 r0 = reed->transform()->position(), l0 = light->transform()->position();
    StepSeconds(1);
    EXPECT_GT(Magnitude(reed->transform()->position() - r0), 0.01f);
    EXPECT_GT(Magnitude(light->transform()->position() - l0), 0.1f);
    EXPECT_LE(Magnitude(reed->transform()->position() - reed->_startPosition), Magnitude(reed->velocita) + 1e-4f);
}

TEST_F(LaSenTest, LeavingMidStrokeAndMidRespawnLeavesNothingBehind) {
    Open();
    Pad("Lotus1")->transform()->SetPosition({9, 0, 0});
    input->Press(World({-2, -4, 0}));
    for (int k = 0; k < 8; ++k) input->MoveTo(World({-2 + 0.3f * k, -4, 0}));
    ASSERT_TRUE(PressBack());
    input->Release();
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
    Open();
    EXPECT_EQ(ActiveRipples(), 0);
    EXPECT_EQ(Pads().size(), 7u);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: a stroke leaves rings on the water behind the object.
TEST_F(LaSenTest, TheFramesShowRipplesBehindTheStroke) {
    Open();
    testsupport::FrameCheck frames;
    input->Press(World({-2, -4.3f, 0}));
    input->Frames(40);
    auto before = frames.Render("before");
    for (int k = 1; k <= 12; ++k) input->MoveTo(World({-2 + 0.1f * k, -4.3f, 0}));
    auto after = frames.Render("ripples");
    GameObject* ripple = nullptr;
    for (auto& r : maker()->poolOnde)
        if (r->activeSelf()) ripple = r.get();
    ASSERT_NE(ripple, nullptr);
    EXPECT_GT(testsupport::CompareRegion(before, after, frames.AreaOf(ripple)).changedShare, 0.05);
    input->Release();
}

}  // namespace
