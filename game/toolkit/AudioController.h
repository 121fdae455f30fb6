// stub: the sound services complete this class
#pragma once
// Background music and sound effects.
#include <memory>

#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class AudioController : public RegisteredSingleton<AudioController> {
  public:
    // Both source references can be empty, so the methods test them before use.
    engine::Ref<engine::AudioSource> sfxSource;
    engine::Ref<engine::AudioSource> asMusic;
    std::shared_ptr<engine::AudioClip> GameMusic;

    void PlaySfx(std::shared_ptr<engine::AudioClip> clip, bool isLoop, float duration, bool isNoCheckInternet) {
        (void)isLoop;
        (void)duration;
        (void)isNoCheckInternet;
        // A null clip or an empty source makes the call do nothing, with no log.
        if (clip && sfxSource) sfxSource->PlayOneShot(clip);
    }
    // Pauses and resumes only; Play is not called here, so true does not start music that was
    // never played.
    void StopAndStartMusic(bool start) {
        if (!asMusic) return;
        if (start)
            asMusic->UnPause();
        else
            asMusic->Pause();
    }
    // Unlike the music switch, false calls Stop here rather than Pause.
    void StopAndStartSFX(bool start) {
        if (!sfxSource) return;
        if (start)
            sfxSource->UnPause();
        else
            sfxSource->Stop();
    }
};

}  // namespace game
