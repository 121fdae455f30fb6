#pragma once
// The flower petals' controller: once 16 petals of the flower on show are torn, the
// other flower comes, its petals grown back in, and the continue quota ticks once.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "game/toolkit/MultiDragRigidbody2D.h"

namespace game {

class FlowerManager;

class Flower : public engine::Component {
public:
    static constexpr int kPetalsPerFlower = 16;

    std::vector<engine::Ref<engine::GameObject>> flowers;  // the two flowers
    engine::Ref<engine::GameObject> flower;                // the one on show
    engine::Ref<MultiDragRigidbody2D> multiDragRigidbody;
    int index = 0;
    int countQuota = 0;  // not used
    engine::Ref<FlowerManager> flowerManager;

    void Start() override;
    void Update() override;

private:
    void ChangeFlower();
};

}  // namespace game
