#pragma once
// A popup's entrance, each time it is enabled: an optional sound, a grow from valueStart
// to valueScale and a fade-in of its canvas group, over timeDelay seconds.
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/audio/AudioClip.h"

namespace game {

class PopupShow : public engine::Component {
public:
    float timeDelay = 0.2f;
    std::shared_ptr<engine::AudioClip> showClip;
    engine::Vector3 valueStart{0.8f, 0.8f, 0.8f};
    engine::Vector3 valueScale{1, 1, 1};

    void OnEnable() override;
};

}  // namespace game
