/*
 * Synthesizes a tone for each of the mixer's voices on SDL's audio thread. Mix, called with the
 * current voices, updates a table under the device lock; SDL's callback reads it through Fill and
 * advances each voice's phase and time between updates. Without a device, Mix does nothing.
 */
#include "app/SdlAudioOutput.h"

#include <cmath>

#include "engine/Log.h"

namespace app {

SdlAudioOutput::SdlAudioOutput() {
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        engine::Debug::LogWarning(engine::Cat("No sound: ", SDL_GetError()));
        return;
    }
    // Set before the device is unpaused, because the callback divides by it as soon as it runs.
    rate_ = have.freq > 0 ? have.freq : 44100;
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    // Closing stops the callback before the voice table it reads is destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
}

float SdlAudioOutput::ToneSample(double phase, double t) {
    // A soft square-ish tone: the fundamental and a little of the third harmonic.
    double wave = std::sin(phase) + 0.25 * std::sin(3 * phase);
    // The 8 ms rise avoids a click at the start. The decay then falls from 1 towards 0.3, and is
    // about 0.68 at 0.1 s.
    double attack = t < 0.008 ? t / 0.008 : 1.0;
    double decay = 0.3 + 0.7 * std::exp(-6.0 * t);
    return static_cast<float>(wave * attack * decay);
}

void SdlAudioOutput::Mix(const std::vector<engine::AudioVoice>& voices, float) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    // Marks all voices dead, revives those in the list, then erases the rest, so a voice the mixer
    // no longer sends stops sounding.
    for (auto& [id, v] : voices_) v.live = false;
    for (const auto& in : voices) {
        auto it = voices_.find(in.id);
        if (it == voices_.end()) {
            Voice v;
            v.t = in.time;
            it = voices_.emplace(in.id, v).first;
        }
        // The voice keeps its own clock so the tone runs smoothly between calls, and jumps to the
        // mixer's time only when more than 0.15 s ahead or 0.25 s behind.
        Voice& v = it->second;
        v.hz = std::max(20.f, in.toneHz * (in.pitch > 0 ? in.pitch : 1.f));
        v.volume = std::max(0.f, in.volume);
        v.live = true;
        // A loop restarting (or a seek) restarts the envelope.
        if (in.time + 0.05 < v.t - 0.1 || in.time > v.t + 0.25) v.t = in.time;
    }
    std::erase_if(voices_, [](const auto& kv) { return !kv.second.live; });
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::Callback(void* self, Uint8* stream, int bytes) {
    static_cast<SdlAudioOutput*>(self)->Fill(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void SdlAudioOutput::Fill(float* out, int samples) {
    const double dt = 1.0 / rate_;
    for (int i = 0; i < samples; ++i) out[i] = 0;
    for (auto& [id, v] : voices_) {
        const double step = 2.0 * M_PI * v.hz * dt;
        const float gain = 0.18f * v.volume;
        for (int i = 0; i < samples; ++i) {
            out[i] += gain * ToneSample(v.phase, v.t);
            v.phase += step;
            v.t += dt;
        }
        // Whole turns change neither sine, so dropping them keeps the phase small and precise
        // without a click.
        v.phase = std::fmod(v.phase, 2.0 * M_PI);
    }
    for (int i = 0; i < samples; ++i) out[i] = std::tanh(out[i]);  // many voices stay in range
}

}  // namespace app
