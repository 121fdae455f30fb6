/*
 * Checks that SoundManager plays clips on a fixed set of channels with a random pitch spread and a
 * clamped volume. Most tests build a manager with four channel sources, step a frame so it is
 * started, then call Play and read the chosen AudioSource and the mixer's play counts. Play takes
 * the clip, base pitch, spread, volume, channel index and a flag that makes it leave a busy
 * channel alone. The last test lets the Singleton accessor make the manager instead.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace game;

class SoundManagerTest : public testsupport::EngineTest {
protected:
    // Builds the manager as a scene would hold it, with its channels as child objects. The order
    // in canali is the channel number used by Play.
    SoundManager* MakeSceneSoundManager() {
        BuildScope build;
        auto* go = GameObject::Create("SoundManager");
        go->AddComponent<RegisteredSingletonInit>();
        auto* sm = go->AddComponent<SoundManager>();
        for (int i = 0; i < 4; ++i) {
            auto* s = GameObject::Create("Canale" + std::to_string(i), go->transform())->AddComponent<AudioSource>();
            // Keeps the channels idle at the start, so a channel is busy only because a test
            // played on it.
            s->playOnAwake = false;
            sm->canali.emplace_back(s);
        }
        return sm;
    }
    std::shared_ptr<AudioClip> slide = AudioClip::Create("slide", 1);
    std::shared_ptr<AudioClip> hit = AudioClip::Create("hit", 0.2f);
};

TEST_F(SoundManagerTest, ToysFindTheScenesPlayer) {
    auto* sm = MakeSceneSoundManager();
    StepFrames(1);
    EXPECT_EQ(Singleton<SoundManager>::Instance(), sm);
    EXPECT_EQ(sm->canali.size(), 4u);
    EXPECT_EQ(sm->transform()->childCount(), 4);
}

TEST_F(SoundManagerTest, WaitForCompleteSkipsABusyChannelOnly) {
    auto* sm = MakeSceneSoundManager();
    StepFrames(1);
    auto& ch1 = *sm->canali[1];
    sm->Play(slide, 1, 0.2f, 0.5f, 1, true);
    EXPECT_TRUE(ch1.isPlaying());
    EXPECT_FLOAT_EQ(ch1.volume(), 0.5f);
    // Base pitch 1 with a spread of 0.2 may land anywhere from 0.8 to 1.2. The value drawn is kept
    // below to show that a refused call does not draw again.
    EXPECT_GE(ch1.pitch, 0.8f);
    EXPECT_LE(ch1.pitch, 1.2f);
    const float pitch = ch1.pitch;
    // Half of the one-second clip has played, so the channel is still busy for the next call.
    StepSeconds(0.5);
    sm->Play(hit, 2, 0, 1, 1, true);  // busy: nothing changes
    EXPECT_EQ(ch1.clip, slide);
    EXPECT_EQ(ch1.pitch, pitch);
    EXPECT_GT(ch1.time(), 0.4f);
    EXPECT_EQ(AudioMixer::Current()->PlayCount("hit"), 0);

    // Without the wait the channel is cut off and starts over.
    sm->Play(slide, 1, 0, 1, 1, false);
    EXPECT_EQ(ch1.time(), 0);
    EXPECT_EQ(ch1.pitch, 1);
    // The first start and the restart. The refused call between them added no play.
    EXPECT_EQ(AudioMixer::Current()->PlayCount("slide"), 2);
    // Longer than the one-second clip, so it ends by itself and the waiting form is accepted
    // again.
    StepSeconds(1.1);
    EXPECT_FALSE(ch1.isPlaying());
    sm->Play(hit, 1, 0, 1, 1, true);  // idle again
    EXPECT_EQ(ch1.clip, hit);
}

TEST_F(SoundManagerTest, PitchSpreadAndVolumeClamp) {
    auto* sm = MakeSceneSoundManager();
    StepFrames(1);
    float lo = 10, hi = -10;
    // With 200 draws the extremes should come close to both ends of the range: the checks below
    // want values inside 0.72 to 1.28, but also some beyond 0.8 and 1.2, which a spread that is
    // too narrow would miss.
    for (int i = 0; i < 200; ++i) {
        sm->Play(hit, 1, 0.28f, 7.5f, 0, false);  // a hard collision: speed / 5 above 1
        lo = std::min(lo, sm->canali[0]->pitch);
        hi = std::max(hi, sm->canali[0]->pitch);
    }
    EXPECT_GE(lo, 0.72f);
    EXPECT_LE(hi, 1.28f);
    EXPECT_LT(lo, 0.8f);
    EXPECT_GT(hi, 1.2f);
    EXPECT_EQ(sm->canali[0]->volume(), 1);
    // The lower end of the clamp: a negative volume becomes 0.
    sm->Play(hit, 1, 0, -0.3f, 0, false);
    EXPECT_EQ(sm->canali[0]->volume(), 0);
}

TEST_F(SoundManagerTest, ChannelOutOfRangeIsLoggedAndIgnored) {
    auto* sm = MakeSceneSoundManager();
    StepFrames(1);
    // Valid indices are 0 to 3. The values try one below, one just past the end and one far out;
    // each logs one error and plays nothing.
    for (int channel : {-1, 4, 1000}) sm->Play(hit, 1, 0, 1, channel, false);
    EXPECT_EQ(ErrorCount(), 3);
    EXPECT_TRUE(log.Contains("SoundManager: no channel 4 (4 channels)"));
    EXPECT_TRUE(AudioMixer::Current()->played().empty());
}

TEST_F(SoundManagerTest, StopSfxStopsEveryChannel) {
    auto* sm = MakeSceneSoundManager();
    StepFrames(1);
    for (int i = 0; i < 4; ++i) sm->Play(slide, 1, 0, 1, i, false);
    sm->StopSFX();
    for (auto& ch : sm->canali) EXPECT_FALSE(ch->isPlaying());
}

TEST_F(SoundManagerTest, PlayerMadeOnDemandHasItsChannels) {
    auto* sm = Singleton<SoundManager>::Instance();
    ASSERT_NE(sm, nullptr);
    EXPECT_EQ(sm->gameObject()->name, "(singleton) SoundManager");
    // A manager made on demand has no scene children to use and must supply its own channels.
    // ASSERT stops the test here if they are absent, before canali[2] is indexed.
    ASSERT_EQ(sm->canali.size(), static_cast<size_t>(SoundManager::kDefaultChannels));
    sm->Play(hit, 1, 0.1f, 1, 2, false);
    EXPECT_TRUE(sm->canali[2]->isPlaying());
    EXPECT_EQ(ErrorCount(), 0);
}
