/*
 * Runs audio sources through counted frames of 1/60 s and compares them with what the mixer
 * recorded. A test makes a source, starts a clip or a one-shot, steps frames, then reads the
 * source's state. The mixer's played() keeps an entry for a start with the volume it had then,
 * while Voices() shows what sounds at the moment. Expected times follow from clip length, pitch
 * and the number of frames stepped.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AudioTest : public testsupport::EngineTest {
  protected:
    // Play on awake is switched off so that a clip given later sounds only when the test starts
    // it.
    AudioSource* Source(const char* name = "sfx") {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->playOnAwake = false;
        return s;
    }
    AudioMixer& mixer() { return *AudioMixer::Current(); }
    // Lengths are in seconds: at pitch 1, pop lasts 30 frames and music 120.
    std::shared_ptr<AudioClip> pop = AudioClip::Create("pop", 0.5f);
    std::shared_ptr<AudioClip> music = AudioClip::Create("music", 2);
};

TEST_F(AudioTest, OneShotsEndAfterTheirLengthOverPitchAndOverlap) {
    AudioSource* s = Source();
    // At double pitch the 0.5 s clip lasts 0.25 s, or 15 frames. The first shot runs from frame 0
    // to 15 and the second from 5 to 20, so one is left after 15 frames and none after 20.
    s->pitch = 2;
    s->PlayOneShot(pop);
    StepFrames(5);
    s->PlayOneShot(pop, 0.5f);
    EXPECT_EQ(s->oneShotCount(), 2);
    EXPECT_TRUE(s->isPlaying());
    StepFrames(10);  // the first has played 0.25 s at double speed
    EXPECT_EQ(s->oneShotCount(), 1);
    StepFrames(5);
    EXPECT_FALSE(s->isPlaying());
    ASSERT_EQ(mixer().played().size(), 2u);
    EXPECT_EQ(mixer().played()[1].clip, "pop");
    EXPECT_TRUE(mixer().played()[1].oneShot);
    EXPECT_FLOAT_EQ(mixer().played()[1].volume, 0.5f);
    EXPECT_FLOAT_EQ(mixer().played()[1].pitch, 2);
    EXPECT_NEAR(mixer().played()[1].time - mixer().played()[0].time, 5.0 / 60, 1e-6);
}

TEST_F(AudioTest, PlayEndsLoopKeepsGoingAndTimeScaleDoesNotMatter) {
    AudioSource* once = Source("once");
    AudioSource* looped = Source("looped");
    once->clip = looped->clip = music;
    looped->loop = true;
    once->Play();
    looped->Play();
    // With game time stopped, the clips must still advance: 60 frames give 1 s.
    Time::timeScale = 0;
    StepFrames(60);
    EXPECT_NEAR(once->time(), 1, 1e-3f);
    StepFrames(60);
    EXPECT_FALSE(once->isPlaying());
    // The 2 s clip has run out after 120 frames, and its position goes back to 0 instead of
    // staying at the end.
    EXPECT_EQ(once->time(), 0);
    StepFrames(30);
    EXPECT_TRUE(looped->isPlaying());
    // 150 frames are 2.5 s, which is 0.5 s into the second round. Starting a new round isn't a new
    // play, so the count below stays at one per source.
    EXPECT_NEAR(looped->time(), 0.5f, 1e-3f);
    EXPECT_EQ(mixer().PlayCount("music"), 2);
}

TEST_F(AudioTest, PauseHoldsTimeStopEndsEverything) {
    AudioSource* s = Source();
    s->clip = music;
    s->Play();
    s->PlayOneShot(AudioClip::Create("long", 3));
    StepFrames(30);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    StepFrames(60);
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    // A paused source reports that it isn't playing, yet it keeps its one-shot, so a count above
    // zero doesn't mean sound.
    EXPECT_EQ(s->oneShotCount(), 1);
    s->UnPause();
    StepFrames(30);
    EXPECT_NEAR(s->time(), 1, 1e-3f);
    EXPECT_TRUE(s->isPlaying());
    s->PlayOneShot(pop);
    // Stop ends the clip and both one-shots together and rewinds, where Pause kept the position.
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_EQ(s->time(), 0);
}

TEST_F(AudioTest, VolumeClampedMuteAndListenerScaleWhatPlays) {
    AudioSource* s = Source();
    s->SetVolume(3);
    EXPECT_EQ(s->volume(), 1);
    s->SetVolume(-1);
    EXPECT_EQ(s->volume(), 0);
    s->SetVolume(0.8f);
    AudioListener::volume = 0.5f;
    s->PlayOneShot(pop);
    s->mute = true;
    s->PlayOneShot(pop);
    // The recorded volume is the source's times the listener's: 0.8 x 0.5 = 0.4. The entry keeps
    // this value even after the mute.
    EXPECT_FLOAT_EQ(mixer().played()[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(mixer().played()[1].volume, 0);
    ASSERT_EQ(mixer().Voices().size(), 2u);
    EXPECT_FLOAT_EQ(mixer().Voices()[0].volume, 0);  // mute now covers both
}

TEST_F(AudioTest, PlayOnAwakePlaysOnEnableAndDisabledSourcesStaySilent) {
    GameObject* go = GameObject::Create("music");
    AudioSource* s;
    {
        // Clip and loop are set inside the scope so they are in place when the source is enabled
        // at its end; it plays at once, with no frame stepped.
        BuildScope build;
        s = go->AddComponent<AudioSource>();
        s->clip = music;
        s->loop = true;
    }
    EXPECT_TRUE(s->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains("Can not play a disabled audio source"));
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // One start at the end of the build scope and one on reactivation. The refused Play in between
    // isn't counted.
    EXPECT_EQ(mixer().PlayCount("music"), 2);

    // A copy takes the settings but not the playback; it plays on its own enable.
    s->SetVolume(0.3f);
    StepFrames(30);
    GameObject* copy = Instantiate(go);
    auto* cs = copy->GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(cs->volume(), 0.3f);
    EXPECT_NEAR(cs->time(), 0, 1e-6f);
    EXPECT_EQ(mixer().PlayCount("music"), 3);
    // Destroying the original must not stop the copy, which has its own playback. The frames give
    // the destruction time to go through.
    Destroy(go);
    StepFrames(2);
    EXPECT_TRUE(cs->isPlaying());
}

}  // namespace
