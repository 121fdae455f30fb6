#pragma once
// One cube of the soap: kinematic in the bar until the knife cuts it; a loose cube
// that hits a "Wall" is kicked back off it.
#include "engine/Component.h"

namespace game {

class SurfaceSoap : public engine::Component {
public:
    static constexpr const char* kWallTag = "Wall";

    bool isCut = false;
    float force = 10;

    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
