#pragma once
// Layout filler: makes toyCountSpawn copies of toyPf under itself when it starts.
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace game {

class ToySort : public engine::Component {
  public:
    engine::Ref<engine::GameObject> toyPf;
    int toyCountSpawn = 5;

    void Start() override;
};

}  // namespace game
