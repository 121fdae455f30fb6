#pragma once
// A sound clip. Placeholder clips have only a name and a length; toneHz is a
// hint for an output that plays placeholder tones.
#include <memory>
#include <string>

namespace engine {

class AudioClip {
  public:
    std::string name;
    float length = 0;  // seconds at pitch 1
    float toneHz = 440;

    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds, float toneHz = 440) {
        auto c = std::make_shared<AudioClip>();
        c->name = std::move(name);
        c->length = lengthSeconds > 0 ? lengthSeconds : 0;
        c->toneHz = toneHz;
        return c;
    }
};

}  // namespace engine
