#pragma once
// One food plate: it slides in from the side, a tap flies its food to the girl's mouth
// (once), and it slides out when another plate is served.
#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"

namespace game {

class FoodMukbang : public engine::Component {
public:
    static constexpr float kMoveSeconds = 1;

    int idFood = 0;
    engine::Ref<engine::Transform> posStartPlate;
    engine::Ref<engine::Transform> posEndPlate;
    engine::Ref<engine::Transform> posDestroyPlate;
    engine::Ref<engine::Transform> posMoveEat;  // the girl's mouth
    engine::Ref<engine::Transform> food;        // the food piece on the plate
    bool isEat = false;                         // the plate or its food is moving
    float timeEat = 0;
    std::shared_ptr<engine::AudioClip> clipEat;

    void Start() override;
    void MovePlate();
    void OnMouseDown() override;
    void MoveFood();
    void MoveDestroyPlate();
};

}  // namespace game
