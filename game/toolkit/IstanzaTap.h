#pragma once
// A quick tap waiting for a second one. Pending taps belong to the component,
// so one finger's tap can match another finger's.
#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class TouchableV2;

class IstanzaTap {
public:
    IstanzaTap(TouchableV2* scriptManager, const engine::Vector2& posizione);

private:
    engine::Ref<TouchableV2> scriptManager;

public:
    engine::Vector2 posizioneScreen{0, 0};

    float tempoVita() const { return tempoVita_; }

private:
    friend class TouchableV2;
    float tempoVita_ = 0;  // seconds since the tap
};

}  // namespace game
