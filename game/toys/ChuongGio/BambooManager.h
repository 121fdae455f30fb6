#pragma once
// The wind chime's tilt: the global 2D gravity follows the phone's tilt; a phone lying
// nearly flat keeps the last tilt's gravity. The return home puts the gravity back.
#include "engine/Component.h"

namespace game {

class BambooManager : public engine::Component {
public:
    float severity = 20;  // gravity per unit of acceleration

    void Update() override;
};

}  // namespace game
