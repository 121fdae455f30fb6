// stub: the sound services complete this class
#pragma once
// The channel sound player that toys reach through Singleton<SoundManager>.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"

namespace game {

class SoundManager : public engine::Component {
  public:
    std::vector<engine::Ref<engine::AudioSource>> canali;  // the channels; toys use 0 to 2
};

}  // namespace game
