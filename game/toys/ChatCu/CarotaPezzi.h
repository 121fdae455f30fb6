#pragma once
// The slices of one vegetable model, in cutting order; kinematic until cut.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/physics3d/Rigidbody.h"

namespace game {

class CarotaPezzi : public engine::Component {
public:
    std::vector<engine::Ref<engine::Rigidbody>> pezziCarota;
};

}  // namespace game
