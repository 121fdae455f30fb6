// stub: the sound services complete this class
#include "game/toolkit/SoundManager.h"

namespace game {

void SoundManager::Play(std::shared_ptr<engine::AudioClip> clip, float pitch, float randomPitch, float volume,
                        int channel, bool waitForComplete) {
    playCalls.push_back({std::move(clip), pitch, randomPitch, volume, channel, waitForComplete});
}

}  // namespace game
