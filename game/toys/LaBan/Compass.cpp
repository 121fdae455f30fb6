/*
 * Eases its object's rotation toward the sensor's heading, with the sensor switched on for the
 * component's lifetime.
 */
#include "game/toys/LaBan/Compass.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "game/toolkit/ShellCalls.h"

using namespace engine;

namespace game {

namespace {

Quaternion Target() {
    return Euler(0, 0, Input::compass().magneticHeading);
}

}  // namespace

void Compass::Start() {
    Input::compass().enabled = true;
}

void Compass::OnDestroy() {
    Input::compass().enabled = false;
}

void Compass::LateUpdate() {
    Transform* t = transform();
    // At 60 frames a second the blend is 2 / 60, so a needle 90 degrees off turns 3 this frame.
    // The test below sees the remaining 87.
    t->SetRotation(Slerp(t->rotation(), Target(), 2 * Time::deltaTime));
    if (Angle(t->rotation(), Target()) >= 5) ShellCalls::SetRelax(1, true, 0.2f);
}

}  // namespace game
