#pragma once
// The maze builder: one random upper half and one random lower half shown, the
// ball back at its start and at rest. Runs at start and after each solve.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace game {

class MazeMap : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> pezziSopra;  // upper halves
    std::vector<engine::Ref<engine::GameObject>> pezziSotto;  // lower halves
    engine::Ref<engine::GameObject> pallina;                  // the ball (2D rigid body)
    engine::Ref<engine::Transform> partenzaPallina;           // the ball's start point

    void Start() override;
    void GeneraPuzzle();
};

}  // namespace game
