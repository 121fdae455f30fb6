#pragma once
// One tooth: a press sinks it (once), with its click and a relax tick; the biting
// tooth then makes its model bite.
#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"

namespace game {

class ModelCrocodile;

class ToothCrocodile : public engine::Component {
public:
    float yDeep = 0;        // local y the tooth sinks by
    float timeDeep = 0.2f;  // seconds of the sinking
    bool isOver = false;    // this is the biting tooth
    engine::Ref<ModelCrocodile> modelCrocodile;
    std::shared_ptr<engine::AudioClip> clickClip;
    bool isDown = false;

    void OnMouseDown() override;
};

}  // namespace game
