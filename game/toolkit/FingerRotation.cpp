/*
 * Turns two transforms around the world origin by a drag's movement, scaled by speed and frame
 * time.
 */
#include "game/toolkit/FingerRotation.h"

#include "engine/Screen.h"

namespace game {

float FingerRotation::ScreenRatio(int width, int height) {
    // The division is done on integers before the cast: 2400 by 1080 gives 2, not 2.22.
    return width == 0 ? 0.f : static_cast<float>(height / width);
}

void FingerRotation::SetRatio() {
    ratio = ScreenRatio(engine::Screen::width, engine::Screen::height);
}

void FingerRotation::Ruota(const Tocco& t, float deltaTime) const {
    const engine::Vector3 origin{0, 0, 0};
    if (asseX) asseX->RotateAround(origin, {0, 1, 0}, t.delta.x * ratio * velocitaRotazioneY * deltaTime);
    if (asseY) asseY->RotateAround(origin, {1, 0, 0}, t.delta.y * velocitaRotazioneX * deltaTime);
}

}  // namespace game
