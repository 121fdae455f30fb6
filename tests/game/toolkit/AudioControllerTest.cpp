/*
 * Checks the sound controller: delayed looping music, one-shot effects that share a source, timed
 * loops that play on copies of it, and the connection checks that effects set off. The fixture
 * puts the controller beside a disabled HovantaController, whose isConnected flag decides whether
 * an effect may ask for a check. Results are read from the mixer's play records, the sources, the
 * log and the scene's object count. Stepping frames drives the music's start, the end of loops and
 * the answers to checks, so the order of steps and calls is part of each test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/sdk/ApplicationSimulator.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace game;

class AudioControllerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        {
            // Sources and music clip are wired up before the scope closes, so they are in place
            // when the controller starts.
            BuildScope build;
            auto* go = GameObject::Create("Audio");
            go->AddComponent<RegisteredSingletonInit>();
            home = go->AddComponent<HovantaController>();
            home->SetEnabled(false);  // its start-up sequence isn't under test
            audio = go->AddComponent<AudioController>();
            auto* sfx = GameObject::Create("SFX", go->transform())->AddComponent<AudioSource>();
            // Without this the source could play by itself and disturb the checks on what is
            // playing.
            sfx->playOnAwake = false;
            audio->sfxSource = sfx;
            auto* music = GameObject::Create("Music", go->transform())->AddComponent<AudioSource>();
            music->playOnAwake = false;
            audio->asMusic = music;
            audio->GameMusic = AudioClip::Create("GameMusic", 30);
        }
        home->isConnected = true;  // as after a passed start-up check (Awake clears it)
    }
    AudioMixer& mixer() { return *AudioMixer::Current(); }
    // Checks started; each answers a frame later.
    int Rechecks() const { return log.Count("CheckConnectInternet"); }

    HovantaController* home = nullptr;
    AudioController* audio = nullptr;
    // At 0.3 seconds it is short enough to end within the longer steps, which several counts below
    // depend on.
    std::shared_ptr<AudioClip> pop = AudioClip::Create("pop", 0.3f);
};

TEST_F(AudioControllerTest, MusicStartsLoopedAfterAShortDelayAndPausesForToys) {
    // The two steps bracket the delay: still silent after 0.03 seconds, playing by 0.07.
    StepSeconds(0.03);
    EXPECT_FALSE(audio->asMusic->isPlaying());
    StepSeconds(0.04);
    EXPECT_TRUE(audio->asMusic->isPlaying());
    EXPECT_TRUE(audio->asMusic->loop);
    EXPECT_EQ(audio->asMusic->clip, audio->GameMusic);
    EXPECT_EQ(mixer().PlayCount("GameMusic"), 1);

    audio->StopAndStartMusic(false);
    // Read after the stop and compared again a second later; an equal value shows that the music
    // is held in place.
    const float at = audio->asMusic->time();
    StepSeconds(1);
    EXPECT_FALSE(audio->asMusic->isPlaying());
    EXPECT_EQ(audio->asMusic->time(), at);
    audio->StopAndStartMusic(true);
    StepSeconds(0.5);
    EXPECT_TRUE(audio->asMusic->isPlaying());
    // The held position is well under a tenth of a second, so a restarted track would pass it too.
    // The play count below is what tells resuming from restarting.
    EXPECT_GT(audio->asMusic->time(), at);
    EXPECT_EQ(mixer().PlayCount("GameMusic"), 1);  // resumed, not restarted
}

TEST_F(AudioControllerTest, OneShotsLayerOnTheEffectSource) {
    StepFrames(1);
    // The arguments are the clip, whether to loop, the loop's duration, and whether to skip the
    // connection check.
    audio->PlaySfx(pop, false, 0, false);
    audio->PlaySfx(pop, false, 0, false);
    EXPECT_EQ(audio->sfxSource->oneShotCount(), 2);
    EXPECT_EQ(mixer().PlayCount("pop"), 2);
    audio->PlaySfx(nullptr, false, 0, false);  // nothing to play, no complaint
    EXPECT_EQ(audio->sfxSource->oneShotCount(), 2);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(AudioControllerTest, ConnectionRecheckAtMostEveryFiveSecondsOfGameTime) {
    StepFrames(1);
    audio->PlaySfx(pop, false, 0, false);
    StepSeconds(2);
    audio->PlaySfx(nullptr, false, 0, false);  // the way home
    EXPECT_EQ(Rechecks(), 1);
    // The first effect asked at once. This step brings the time since then to 2 + 3.05 = 5.05
    // seconds, just past the wait.
    StepSeconds(3.05);
    audio->PlaySfx(pop, false, 0, false);
    EXPECT_EQ(Rechecks(), 2);

    // The wait counts game time.
    Time::timeScale = 0.5f;
    // At half speed 6 seconds count as 3, too few for another check; the next 4.1 add 2.05 and
    // make 5.05.
    StepSeconds(6);
    audio->PlaySfx(pop, false, 0, false);
    EXPECT_EQ(Rechecks(), 2);
    StepSeconds(4.1);
    audio->PlaySfx(pop, false, 0, false);
    EXPECT_EQ(Rechecks(), 3);
}

TEST_F(AudioControllerTest, NoRecheckWhenSkippedOrOffline) {
    StepFrames(1);
    audio->PlaySfx(pop, false, 0, true);
    EXPECT_EQ(Rechecks(), 0);
    EXPECT_FALSE(audio->IsCheckConnect());

    // A failed check leaves the app offline: effects stop asking.
    sdk::ApplicationSimulator::Settings().reachability = sdk::NetworkReachability::NotReachable;
    // This effect still asks, because the app counts as connected until the answer arrives a frame
    // later and clears the flag.
    audio->PlaySfx(pop, false, 0, false);
    StepFrames(1);
    EXPECT_EQ(log.Count("Khong Internet"), 1);
    EXPECT_FALSE(home->isConnected);
    // Longer than the five-second wait, so the offline flag alone holds back the next three
    // requests. The two earlier effects also end in this time, which leaves three in the count of
    // one-shots below.
    StepSeconds(6);
    for (int i = 0; i < 3; ++i) audio->PlaySfx(pop, false, 0, false);
    StepFrames(1);
    EXPECT_EQ(Rechecks(), 1);
    EXPECT_EQ(log.Count("Khong Internet"), 1);
    EXPECT_EQ(audio->sfxSource->oneShotCount(), 3);  // the effects themselves still play
}

// One row of the loop table. The life is the number of whole clip lengths that fit into the
// duration, times the clip length: 2.5 over 1 gives two plays and 2 seconds, 1.5 over 0.5 gives
// three plays and 1.5 seconds, and 2.5 over 3 gives none.
struct LoopCase {
    const char* name;
    float clipLength;  // < 0: no clip
    float duration;
    float life;  // seconds the copy plays; < 0: no copy at all
};

class AudioLoopTest : public AudioControllerTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(AudioLoopTest, LoopPlaysWholeClipLengthsOnACopy) {
    const auto c = GetParam();
    StepFrames(1);
    auto clip = c.clipLength < 0 ? nullptr : AudioClip::Create("hum", c.clipLength);
    // Taken before the call, so the final comparison shows that the copy has left nothing behind
    // in the scene.
    const int before = scene().ObjectCount();
    audio->PlaySfx(clip, true, c.duration, false);
    EXPECT_EQ(audio->sfxSource->oneShotCount(), 0);
    if (c.life < 0) {
        EXPECT_EQ(scene().ObjectCount(), before);
        EXPECT_TRUE(audio->LoopedEffects().empty());
        return;
    }
    // Holds for a life of zero too: the copy is made and its play recorded before it ends.
    ASSERT_EQ(audio->LoopedEffects().size(), 1u);
    // The Ref turns false once its source is destroyed, which lets the test ask about the copy
    // after its end.
    Ref<AudioSource> copy = audio->LoopedEffects()[0];
    ASSERT_EQ(mixer().played().size(), 1u);
    EXPECT_EQ(mixer().played()[0].clip, "hum");
    EXPECT_TRUE(mixer().played()[0].loop);
    EXPECT_FALSE(audio->sfxSource->isPlaying());
    if (c.life > 0) {
        EXPECT_EQ(copy->transform()->parent(), audio->transform());
        EXPECT_EQ(copy->clip, clip);
        EXPECT_TRUE(copy->isPlaying());
        // Looks just before and just after the end: for a life of 2 seconds, at 1.95 and at 2.05.
        StepSeconds(c.life - 0.05);
        ASSERT_TRUE(copy);
        EXPECT_TRUE(copy->isPlaying());
        StepSeconds(0.1);
    } else {
        EXPECT_FALSE(copy);  // destroyed with the frame it started in
        // The copy already reads as gone, but the list and the object count are compared only
        // after this frame.
        StepFrames(1);
    }
    EXPECT_FALSE(copy);
    EXPECT_TRUE(audio->LoopedEffects().empty());
    EXPECT_EQ(scene().ObjectCount(), before);
}

// The row's name becomes part of the test's name, and GoogleTest accepts only letters, digits and
// underscores there, without repeats.
INSTANTIATE_TEST_SUITE_P(Cases, AudioLoopTest,
                         ::testing::Values(LoopCase{"TwoOfOneSecond", 1, 2.5f, 2},
                                           LoopCase{"ExactFit", 0.5f, 1.5f, 1.5f},
                                           LoopCase{"ClipLongerThanDuration", 3, 2.5f, 0},
                                           LoopCase{"ZeroLengthClip", 0, 2, 0}, LoopCase{"NegativeDuration", 1, -2, 0},
                                           LoopCase{"NoClip", -1, 2, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioControllerTest, LoopDurationIsSafeForOddInputs) {
    // Clip length comes first, then the duration asked for. A zero or negative length, or a NaN on
    // either side, gives 0, so no bad number reaches the loop's timer.
    EXPECT_EQ(AudioController::LoopDuration(1, 2.5f), 2);
    EXPECT_EQ(AudioController::LoopDuration(0, 2), 0);
    EXPECT_EQ(AudioController::LoopDuration(-1, 2), 0);
    EXPECT_EQ(AudioController::LoopDuration(1, std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(AudioController::LoopDuration(std::numeric_limits<float>::quiet_NaN(), 2), 0);
}

TEST_F(AudioControllerTest, StoppingEffectsSparesRunningLoops) {
    StepFrames(1);
    audio->PlaySfx(pop, false, 0, false);
    audio->PlaySfx(AudioClip::Create("hum", 1), true, 3, false);
    Ref<AudioSource> loop = audio->LoopedEffects()[0];
    // Stopping acts on the shared effect source alone; the loop plays on its own copy and runs on.
    audio->StopAndStartSFX(false);
    EXPECT_FALSE(audio->sfxSource->isPlaying());
    EXPECT_TRUE(loop->isPlaying());
    audio->StopAndStartSFX(true);
    audio->PlaySfx(pop, false, 0, false);
    EXPECT_TRUE(audio->sfxSource->isPlaying());
}

TEST_F(AudioControllerTest, EffectStateMirrorOnlyWhenAsked) {
    StepFrames(1);
    audio->PlaySfx(pop, false, 0, false);
    StepFrames(1);
    EXPECT_FALSE(audio->isSFXPlaying);
    // The effect started above is still sounding, yet isSFXPlaying stayed false until this flag
    // asked for it to be kept up to date.
    audio->isSoundRelax = true;
    StepFrames(1);
    EXPECT_TRUE(audio->isSFXPlaying);
    // Outlasts the 0.3-second clip, so the mirrored state falls back to false.
    StepSeconds(0.4);
    EXPECT_FALSE(audio->isSFXPlaying);
}
