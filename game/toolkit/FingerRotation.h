#pragma once
// Turning a 3D model with the finger: a horizontal drag turns asseX about the world up
// axis, a vertical drag turns asseY about the world right axis, both around the world
// origin (toys sit there). The horizontal speed is also scaled by the screen's integer
// height / width ratio. A component carries these fields by deriving from this struct,
// sets ratio when it starts and passes its Touchable's records to Ruota.
#include "engine/Object.h"
#include "engine/Transform.h"
#include "game/toolkit/Tocco.h"

namespace game {

struct FingerRotation {
    engine::Ref<engine::Transform> asseX;  // turned about the world up axis
    engine::Ref<engine::Transform> asseY;  // turned about the world right axis
    float velocitaRotazioneY = 0;          // degrees per viewport unit per second, horizontal drags
    float velocitaRotazioneX = 0;          // degrees per viewport unit per second, vertical drags
    float ratio = 0;

    // Integer quotient of height by width (0 for a width of 0), as a float.
    static float ScreenRatio(int width, int height);
    // ratio from the current screen.
    void SetRatio();
    // One drag frame: the horizontal turn on asseX, then the vertical one on asseY.
    void Ruota(const Tocco& t, float deltaTime) const;
};

}  // namespace game
