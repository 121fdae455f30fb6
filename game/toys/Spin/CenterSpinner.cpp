/*
 * Each frame takes the single touch and the spinner's free-spin speed, and casts a ray from the
 * touch against layerMask. Only a hit at speed adds to the time that sets off a vibration.
 */
#include "game/toys/Spin/CenterSpinner.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Physics.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toys/Spin/Spinner.h"

namespace game {

using namespace engine;

void CenterSpinner::Start() {
    cam = Camera::main();
}

void CenterSpinner::Update() {
    input = Input::touchCount() == 1;
    if (input) {
        const Touch touch = Input::GetTouch(0);
        posX = {touch.position.x, touch.position.y, 0};
    }
    velocity = spinner ? spinner->angoloInerzia : 0;
    if (!input || std::fabs(velocity) <= kPulseSpeed || !cam) return;
    if (!Physics::Raycast(cam->ScreenPointToRay(posX), kRayLength, layerMask)) return;
    // The early returns above leave the count standing, not cleared, so broken touches add up
    // towards one pulse.
    time += Time::deltaTime;
    if (time > thresholdTimer) {
        ShellCalls::Vibrate();
        time = 0;
    }
}

}  // namespace game
