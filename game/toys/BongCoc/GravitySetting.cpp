/*
 * Writes its vector to the engine-wide 3D gravity at Start.
 */
#include "game/toys/BongCoc/GravitySetting.h"

#include "engine/physics3d/Physics.h"

namespace game {

void GravitySetting::Start() {
    engine::Physics::gravity = vector;
}

}  // namespace game
