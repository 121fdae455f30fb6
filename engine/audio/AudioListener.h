#pragma once
// The listener: one global volume (0..1) over every source, and a global pause.
#include "engine/Component.h"

namespace engine {

class AudioListener : public Component {
  public:
    static inline float volume = 1;
    static inline bool pause = false;  // stops every source from advancing
};

}  // namespace engine
