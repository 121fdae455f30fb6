/*
 * Holds the playback state of one sound source: a main clip with its own clock, and a list of
 * one-shots layered over it. Play and PlayOneShot register the source with the current mixer, when
 * there is one, and take a voice number from it. Advance moves both kinds of sound forward and
 * drops what has ended. One paused flag covers both.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

void AudioSource::SetVolume(float v) {
    volume_ = Mathf::Clamp01(v);
}

bool AudioSource::CanPlay() const {
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning("Can not play a disabled audio source");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay() || !clip) return;
    // Only a source still playing, or paused mid-clip, rewinds. A stopped one keeps time_, so
    // SetTime(2) and then Play starts a longer clip at 2 s.
    if (playing_) time_ = 0;
    playing_ = true;
    paused_ = false;
    if (AudioMixer* m = AudioMixer::Current()) {
        m->Register(this);
        mainVoice_ = m->NewVoice();
        m->Record(*this, clip->name, 1, false);
    }
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogWarning("PlayOneShot was called with a null AudioClip.");
        return;
    }
    if (!CanPlay()) return;
    AudioMixer* m = AudioMixer::Current();
    if (m) m->Register(this);
    oneShots_.push_back({m ? m->NewVoice() : 0, oneShot, volumeScale, 0});
    if (m) m->Record(*this, oneShot->name, volumeScale, true);
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    // An idle source stays unpaused, otherwise a later PlayOneShot would start held.
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !oneShots_.empty());
}

void AudioSource::SetTime(float seconds) {
    float len = clip ? clip->length : 0.f;
    time_ = std::clamp(seconds, 0.f, len);
}

void AudioSource::OnEnable() {
    if (AudioMixer* m = AudioMixer::Current()) m->Register(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Advance(float dt) {
    if (paused_ || AudioListener::pause || dt <= 0) return;
    // The sign of the pitch is dropped: -2 runs forward at double speed, and 0 holds the position.
    float step = dt * std::fabs(pitch);
    // Float frame times: sixty frames of 1/60 s must finish a 1 s clip.
    constexpr float kSlack = 1e-5f;
    if (playing_ && clip) {
        time_ += step;
        if (time_ + kSlack >= clip->length) {
            if (loop && clip->length > 0) {
                // The overshoot carries into the next round: 1.02 s in a 1 s clip becomes about
                // 0.02 s. An end reached within the slack leaves a tiny remainder, which snaps to
                // 0.
                time_ = std::fmod(time_ + kSlack, clip->length);
                if (time_ < kSlack) time_ = 0;
            } else if (!loop) {
                playing_ = false;
                time_ = 0;
            }
        }
    } else if (playing_) {
        playing_ = false;  // the clip was taken away
    }
    for (auto& s : oneShots_) s.time += step;
    std::erase_if(oneShots_, [&](const OneShot& s) { return !s.clip || s.time + kSlack >= s.clip->length; });
}

}  // namespace engine
