#pragma once
// A die's rattle trigger: when it runs into something while the die moves faster than
// sogliaSuono (its movement per frame, scaled), the die rattles.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class Dice;

class ColliderDado : public engine::Component {
public:
    engine::Ref<Dice> dado;
    float sogliaSuono = 0;
    engine::Vector3 oldPosition{0, 0, 0};  // from the origin at first, so an early entry can rattle
    float velocita = 0;

    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
