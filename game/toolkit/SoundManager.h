// stub: the sound services complete this class
#pragma once
// The channel sound player that toys reach through Singleton<SoundManager>. Until
// the sound services' version lands, Play only records what it was asked.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace game {

class SoundManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::AudioSource>> canali;  // the channels; toys use 0 to 2

    void Play(std::shared_ptr<engine::AudioClip> clip, float pitch, float randomPitch, float volume, int channel,
              bool waitForComplete);

    struct PlayCall {
        std::shared_ptr<engine::AudioClip> clip;
        float pitch, randomPitch, volume;
        int channel;
        bool waitForComplete;
    };
    std::vector<PlayCall> playCalls;
};

}  // namespace game
