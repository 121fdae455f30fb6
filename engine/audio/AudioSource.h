#pragma once
// A sound source. Play() starts the clip from the start (or from a time set
// while stopped); PlayOneShot layers a clip over whatever plays, on its own,
// ending after its length (divided by the pitch). isPlaying counts one-shots.
// Pause/UnPause hold and resume everything; Stop ends everything. Playback
// advances on the unscaled clock (the time scale doesn't touch sound), at the
// start of each frame. A disabled or inactive source doesn't play; disabling
// stops it; with playOnAwake it plays each time it is enabled.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource : public Component {
  public:
    AudioSource() = default;
    // A copy takes the settings, not the playback.
    AudioSource(const AudioSource& o)
        : Component(o),
          clip(o.clip),
          pitch(o.pitch),
          loop(o.loop),
          mute(o.mute),
          playOnAwake(o.playOnAwake),
          volume_(o.volume_) {}

    std::shared_ptr<AudioClip> clip;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1

    void Play();
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    float time() const { return time_; }
    void SetTime(float seconds);
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    void OnEnable() override;
    void OnDisable() override;

    // Mixer use: advance by dt seconds of unscaled time.
    void Advance(float dt);
    struct OneShot {
        int voice;
        std::shared_ptr<AudioClip> clip;
        float volumeScale;
        float time;
    };
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    int mainVoice() const { return mainVoice_; }
    bool mainPlaying() const { return playing_; }

  private:
    bool CanPlay() const;
    float volume_ = 1;
    float time_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    int mainVoice_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
