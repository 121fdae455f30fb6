#pragma once
// The channel sound player: a fixed set of sources ("channels") on which toys play a
// clip with a pitch, a random pitch spread and a volume, optionally only when the
// channel is idle. Toys reach it through Singleton<SoundManager>::Instance().
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class SoundManager : public RegisteredSingleton<SoundManager> {
public:
    static constexpr int kDefaultChannels = 3;  // toys use channels 0 to 2

    std::vector<engine::Ref<engine::AudioSource>> canali;

    // A player without channels (one the find-or-create accessor made) makes its own.
    void Awake() override;

    // Plays clip from its start on the channel, cutting off what plays there, unless
    // waitForComplete and the channel is busy. Pitch is pitch +- randomPitch; the volume
    // is clamped to 0..1. A channel outside the set is logged and ignored.
    void Play(const std::shared_ptr<engine::AudioClip>& clip, float pitch, float randomPitch, float volume, int channel,
              bool waitForComplete);
    void StopSFX();
};

}  // namespace game
