#pragma once
// Sets the global 3D gravity when it starts; the return home puts it back.
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class GravitySetting : public engine::Component {
public:
    engine::Vector3 vector{0, -20, 0};

    void Start() override;
};

}  // namespace game
