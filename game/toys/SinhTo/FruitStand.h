#pragma once
// Where the fruit waits over the blender: a random fruit pops in, and once the knife has
// cut it (the fruit is gone) the next one comes after a short pause.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace game {

class FruitStand : public engine::Component {
public:
    static constexpr float kNextDelay = 0.6f;
    static constexpr float kPopSeconds = 0.25f;

    std::vector<engine::Ref<engine::GameObject>> fruits;  // templates, inactive
    engine::Ref<engine::GameObject> current;              // the fruit on the stand
    int served = 0;                                       // fruits cut so far

    void Start() override;
    void Update() override;
    void NextFruit();

private:
    bool waiting_ = false;
};

}  // namespace game
