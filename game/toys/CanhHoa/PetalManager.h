#pragma once
// One petal: a finger landing on it while it sits on the flower tears it off, and it
// falls; a finger lifting gives a torn petal back its fall after a drag.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace game {

class FlowerManager;

class PetalManager : public engine::Component {
public:
    static constexpr int kTornOrder = -1;  // behind the flower

    int indice = 0;
    engine::Ref<FlowerManager> flowerManager;
    float gravita = 0;  // gravity scale once torn
    engine::Ref<engine::Collider2D> col;
    engine::Ref<engine::Rigidbody2D> rigid;

    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    void Tear();
};

}  // namespace game
