/*
 * Passes each drag, with the frame time, to the FingerRotation rule.
 */
#include "game/toys/Fidgetcube/CameraOrbit.h"

#include "engine/Time.h"

namespace game {

void CameraOrbit::Start() {
    SetRatio();
}

void CameraOrbit::Gira(const Tocco& t) {
    Ruota(t, engine::Time::deltaTime);
}

}  // namespace game
