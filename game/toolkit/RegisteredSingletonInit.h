#pragma once
// Put it on the object of a RegisteredSingleton: when the object is created it
// registers every RegisteredSingleton component of that object.
#include "engine/Component.h"

namespace game {

class RegisteredSingletonInit : public engine::Component {
public:
    void Awake() override;
};

}  // namespace game
