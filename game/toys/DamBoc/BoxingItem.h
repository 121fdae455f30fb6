#pragma once
// Names the two swinging bodies of one bag model: astaX swings back and forth about
// x from the hook, asta swings sideways about z below it.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/physics3d/Rigidbody.h"

namespace game {

class BoxingItem : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> asta;
    engine::Ref<engine::Rigidbody> astaX;
};

}  // namespace game
