#pragma once
// The music and sound-effect service of the main scene. The music starts 0.05 s after
// start-up and loops for the app's life (paused while a toy runs). Effects play on one
// source: once, layered over what plays, or looped for the whole clip lengths that fit
// in a duration, on a copy of the effect source. Every effect request also lets the home
// controller re-check the connection, at most once every 5 s of game time and only while
// the app believes it is online.
#include <memory>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class AudioController : public RegisteredSingleton<AudioController> {
public:
    static constexpr double kMusicDelaySeconds = 0.05;
    static constexpr double kRecheckSeconds = 5;

    engine::Ref<engine::AudioSource> sfxSource;
    engine::Ref<engine::AudioSource> asMusic;
    std::shared_ptr<engine::AudioClip> GameMusic;
    bool isSFXPlaying = false;  // mirrors sfxSource while isSoundRelax is set
    bool isSoundRelax = false;

    // Without a clip nothing plays, but the connection re-check still happens (the shell
    // sends such a request on the way home).
    void PlaySfx(const std::shared_ptr<engine::AudioClip>& clip, bool isLoop, float duration, bool isNoCheckInternet);
    // true resumes the paused music; false pauses it.
    void StopAndStartMusic(bool start);
    // true resumes the effect source; false stops it. Looped effects are not touched.
    void StopAndStartSFX(bool start);

    // Whole clip lengths that fit in duration, in seconds; 0 for a zero-length clip.
    static float LoopDuration(float clipLength, float duration);

    void Start() override;
    void Update() override;

    // The sources of the looped effects still running (by real time).
    const std::vector<engine::Ref<engine::AudioSource>>& LoopedEffects() const { return sfxList; }
    bool IsCheckConnect() const { return isCheckConnect; }

private:
    engine::Coroutine StartMusic();
    void CheckConnection(bool isNoCheckInternet);
    void PlayLooped(const std::shared_ptr<engine::AudioClip>& clip, float duration);

    std::vector<engine::Ref<engine::AudioSource>> sfxList;
    bool isCheckConnect = false;
};

}  // namespace game
