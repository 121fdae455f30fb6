#pragma once
// A real sound output (desktop tones ...). The mixer hands it the voices that
// sound this frame; the headless build has none.
#include <string>
#include <vector>

namespace engine {

struct AudioVoice {
    int id = 0;  // stable while the voice plays
    std::string clip;
    float toneHz = 440;
    float time = 0;    // seconds into the clip
    float volume = 1;  // after the source's volume, mute, one-shot scale and the listener volume
    float pitch = 1;
};

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual void Mix(const std::vector<AudioVoice>& voices, float deltaSeconds) = 0;
};

}  // namespace engine
