#pragma once
// An animation event: at `time` in its clip, the component methods named
// functionName on the animated object are called by name (Component::Methods).
// A handler that takes the parameter reads it from AnimationEvent::current().
#include <string>

namespace engine {

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;

    // The event being delivered; null outside a delivery.
    static const AnimationEvent* current() { return current_; }
    static inline const AnimationEvent* current_ = nullptr;
};

}  // namespace engine
