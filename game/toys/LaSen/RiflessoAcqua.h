#pragma once
// The light on the water: slides from its start to posFinale, then again, for ever.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/tween/TweenHandle.h"

namespace game {

class RiflessoAcqua : public engine::Component {
public:
    engine::Vector3 posIniziale{0, 0, 0};
    engine::Vector3 posFinale{0, 0, 0};
    float velocita = 0;  // seconds per slide

    void Start() override;

private:
    void Slide();

    engine::TweenHandle slide_;
};

}  // namespace game
