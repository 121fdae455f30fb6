#include "game/toolkit/SoundManager.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace game {

void SoundManager::Awake() {
    if (!canali.empty()) return;
    for (int i = 0; i < kDefaultChannels; ++i) {
        auto* channel = engine::GameObject::Create("Channel " + std::to_string(i), transform());
        auto* source = channel->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        canali.emplace_back(source);
    }
}

void SoundManager::Play(const std::shared_ptr<engine::AudioClip>& clip, float pitch, float randomPitch, float volume,
                        int channel, bool waitForComplete) {
    if (channel < 0 || channel >= static_cast<int>(canali.size()) || !canali[channel]) {
        engine::Debug::LogErrorf("SoundManager: no channel ", channel, " (", canali.size(), " channels)");
        return;
    }
    engine::AudioSource* source = canali[channel].get();
    if (waitForComplete && source->isPlaying()) return;
    source->pitch = pitch + engine::Random::Range(-randomPitch, randomPitch);
    source->SetVolume(volume);
    source->clip = clip;
    source->Play();  // from the start, cutting off what played
}

void SoundManager::StopSFX() {
    for (auto& channel : canali)
        if (channel) channel->Stop();
}

}  // namespace game
