#pragma once
// A virus: chases the character at 4 or 5 units a second, drawn anew every physics
// step, and stands still once the game is over.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/physics3d/Rigidbody.h"

namespace game {

class PlayerVirusController;

class VirussMove : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> enemyRb;
    engine::Ref<engine::Transform> player;
    engine::Ref<PlayerVirusController> playerController;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace game
