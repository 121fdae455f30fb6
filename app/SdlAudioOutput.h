#pragma once
// Plays the mixer's voices as short synthesized tones through SDL audio: each
// placeholder clip sounds at its tone (times the source's pitch) with a quick
// attack and a decay, at the voice's volume. Opened on an already initialised
// SDL audio subsystem; without a device it stays silent.
#include <SDL2/SDL.h>

#include <unordered_map>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace app {

class SdlAudioOutput : public engine::AudioOutput {
public:
    SdlAudioOutput();
    ~SdlAudioOutput() override;
    bool isOpen() const { return device_ != 0; }

    void Mix(const std::vector<engine::AudioVoice>& voices, float deltaSeconds) override;

    // One sample of a tone voice at t seconds into its clip (for the callback and tests).
    static float ToneSample(double phase, double t);

private:
    static void Callback(void* self, Uint8* stream, int bytes);
    void Fill(float* out, int samples);

    struct Voice {
        float hz = 440;
        float volume = 1;
        double t = 0;      // seconds into the clip
        double phase = 0;  // radians
        bool live = true;
    };
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 44100;
    std::unordered_map<int, Voice> voices_;  // guarded by the device lock
};

}  // namespace app
