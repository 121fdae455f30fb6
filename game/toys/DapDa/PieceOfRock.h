#pragma once
// A loose piece of a rock: it hangs on the rock without gravity as a trigger until a
// tap knocks it off; once it falls onto a "Wall" surface it turns solid and comes to rest.
#include "engine/Component.h"

namespace game {

class PieceOfRock : public engine::Component {
public:
    static constexpr const char* kWallTag = "Wall";

    bool isDrop = false;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
