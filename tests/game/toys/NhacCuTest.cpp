#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/render/ParticleSystem.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/NhacCu/MusicalInstrumentButton.h"
#include "game/toys/NhacCu/Scene.h"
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

constexpr const char* kToy = "NHACCU";

class NhacCuTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "NhacCu", &BuildNhacCu);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepFrames(1);
        ASSERT_EQ(Bars().size(), 8u);
        Mark();
    }
    std::vector<MusicalInstrumentButton*> Bars() const {
        auto bars = FindObjectsOfType<MusicalInstrumentButton>();
        std::sort(bars.begin(), bars.end(),
                  [](auto* a, auto* b) { return a->transform()->position().x < b->transform()->position().x; });
        return bars;
    }
    At Bar(int i, float dy = 0) const { return World(Bars()[i]->transform()->position() + Vector3(0, dy, 0)); }

    void Mark() {
        notes_ = static_cast<int>(AudioMixer::Current()->played().size());
        pulses_ = Haptics::Current()->count();
        ticks_ = RelaxTicks();
    }
    // The notes played since the mark, by clip name.
    std::vector<PlayRecord> Notes() const {
        std::vector<PlayRecord> out;
        const auto& all = AudioMixer::Current()->played();
        for (size_t i = static_cast<size_t>(notes_); i < all.size(); ++i)
            if (all[i].clip.rfind("NhacCu_Bar", 0) == 0) out.push_back(all[i]);
        return out;
    }
    std::vector<std::string> NoteNames() const {
        std::vector<std::string> out;
        for (auto& n : Notes()) out.push_back(n.clip);
        return out;
    }
    int Pulses() const { return Haptics::Current()->count() - pulses_; }
    int TicksSince() const { return RelaxTicks() - ticks_; }

    int notes_ = 0, pulses_ = 0, ticks_ = 0;
};

// One tap: the note at the bar's pitch and 0.7 volume, a burst under the finger, a pulse
// and a relax tick; lifting and tapping again plays it again.
TEST_F(NhacCuTest, ATapPlaysTheBarOnceWithBurstPulseAndTick) {
    Open();
    input->Tap(Bar(2));
    ASSERT_EQ(NoteNames(), std::vector<std::string>{"NhacCu_Bar2"});
    EXPECT_NEAR(Notes()[0].pitch, Bars()[2]->pitch, 1e-4f);
    EXPECT_NEAR(Notes()[0].volume, 0.7f, 0.05f);
    EXPECT_EQ(Pulses(), 1);
    EXPECT_EQ(TicksSince(), 1);
    GameObject* burst = Bars()[2]->particle.get();
    EXPECT_TRUE(burst->activeSelf());
    EXPECT_TRUE(burst->GetComponent<ParticleSystem>()->isPlaying());
    const Vector3 at = burst->transform()->position();
    EXPECT_NEAR(at.x, Bars()[2]->transform()->position().x, 0.05f);
    EXPECT_FLOAT_EQ(at.z, -2);
    input->Tap(Bar(2));
    EXPECT_EQ(Notes().size(), 2u);
    EXPECT_EQ(TicksSince(), 2);
}

// A finger resting on a bar plays it once; sliding along the row plays each bar as it
// enters it, and back onto a bar it has left plays that one again.
TEST_F(NhacCuTest, ASlideOverTheRowPlaysEachBarOnEntry) {
    Open();
    input->Hold(Bar(0), 0.5);
    EXPECT_EQ(Notes().size(), 1u);
    Mark();
    input->Drag({Bar(0), Bar(4), Bar(3)}, 0.8);
    EXPECT_EQ(NoteNames(), (std::vector<std::string>{"NhacCu_Bar0", "NhacCu_Bar1", "NhacCu_Bar2", "NhacCu_Bar3",
                                                     "NhacCu_Bar4", "NhacCu_Bar3"}));
    EXPECT_EQ(Pulses(), 6);
    EXPECT_EQ(TicksSince(), 6);
}

// A second finger silences the instrument; the remaining finger plays its bar again only
// after it leaves it.
TEST_F(NhacCuTest, ASecondFingerSilencesUntilTheFingerLeavesItsBar) {
    Open();
    input->Press(Bar(1), 0);
    input->Frames(2);
    EXPECT_EQ(Notes().size(), 1u);
    input->Press(Bar(5), 1);
    input->MoveTo(Bar(6), 1);
    input->MoveTo(Bar(2), 0);
    input->Frames(2);
    EXPECT_EQ(Notes().size(), 1u) << "two fingers play nothing";
    input->Release(1);
    input->Frames(2);
    EXPECT_EQ(Notes().size(), 2u);  // bar 2's flag was never set
    input->MoveTo(Bar(2, 0.3f), 0);
    input->Frames(2);
    EXPECT_EQ(Notes().size(), 2u) << "a finger resting on its bar plays it once";
    input->Release(0);
}

// Quick notes overlap: the second takes channel 1 while channel 0 still sounds, a third
// restarts channel 1.
TEST_F(NhacCuTest, QuickNotesTakeTheSecondChannelAndAThirdRestartsIt) {
    Open();
    input->Tap(Bar(0));
    input->Tap(Bar(1));
    input->Tap(Bar(2));
    const auto notes = Notes();
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_NE(notes[0].source, notes[1].source);
    EXPECT_EQ(notes[1].source, notes[2].source);
    StepSeconds(1);  // all quiet
    Mark();
    input->Tap(Bar(3));
    ASSERT_EQ(Notes().size(), 1u);
    EXPECT_EQ(Notes()[0].source, notes[0].source);
}

TEST_F(NhacCuTest, LeavingAndReopeningLeavesNothingBehind) {
    Open();
    input->Press(Bar(3));
    input->Frames(3);
    ASSERT_TRUE(PressBack());
    input->Release();
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
    Open();
    for (auto* bar : Bars()) EXPECT_FALSE(bar->vibr);
    input->Tap(Bar(3));
    EXPECT_EQ(Notes().size(), 1u);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: the burst shows over the bar that was played.
TEST_F(NhacCuTest, TheFrameShowsTheBurstOverThePlayedBar) {
    Open();
    testsupport::FrameCheck frames;
    auto area = testsupport::Grow(frames.AreaOf(Bars()[4]->gameObject()), 0);
    ASSERT_FALSE(area.empty());
    auto before = frames.Render("before");
    input->Press(Bar(4));
    StepSeconds(0.1);
    auto after = frames.Render("burst");
    input->Release();
    EXPECT_GT(testsupport::CompareRegion(before, after, area).meanAbs, 1.0);
}

}  // namespace
