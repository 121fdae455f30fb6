/*
 * Turns the handle under a finger and drives the water's volume from its angle. The mouse
 * callbacks set isMove, and Update then reads the angle, lets Turn change it while the single
 * touch moves, derives the volume, and writes back the clamped angle.
 */
#include "game/toys/OngNuoc/ValveRotation.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "game/toolkit/ShellCalls.h"

namespace game {

using namespace engine;

void ValveRotation::Start() {
    if (tut) tut->SetActive(true);
}

void ValveRotation::OnMouseDown() {
    isMove = true;
}

void ValveRotation::OnMouseUp() {
    isMove = false;
}

void ValveRotation::Update() {
    float a = transform()->eulerAngles().z;
    // Without this, a read-back of 4.9999 at the closed stop would count as past it and pulse in
    // each idle frame.
    if (std::fabs(a - held_) < 1e-3f) a = held_;  // the angle set last frame, not its rounded read-back
    if (Input::touchCount() == 1 && isMove) {
        const Touch touch = Input::GetTouch(0);
        const Vector3 at{touch.position.x, touch.position.y, 0};
        if (touch.phase == TouchPhase::Began)
            startPos = at;
        else if (touch.phase == TouchPhase::Moved)
            Turn(a, at);
    }
    // Past either stop before the clamp: the handle is pushed against it.
    if (a < kClosed || a > kOpen) ShellCalls::Vibrate();
    // Half a turn, 180 degrees, gives 0.5. The stops are set by hand because 5 / 360 would leave a
    // faint 0.014 and 350 / 360 just 0.97.
    val = a / 360;
    if (a <= kClosed) val = 0;
    if (a >= kOpen) val = 1;
    if (audios)
        if (auto* water = audios->GetComponent<AudioSource>()) water->SetVolume(val);
    held_ = Mathf::Clamp(a, kClosed, kOpen);
    transform()->SetEulerAngles({0, 0, held_});
}

void ValveRotation::Turn(float& a, const Vector3& at) {
    if (a >= kClosed + 1 && a <= kOpen - 1) {
        if (++countAngles > kFramesPerTick) {
            ShellCalls::SetRelax(1, true, 0.2f);
            countAngles = 0;
        }
        Debug::Log(Cat(a));
    }
    direction = at;
    if (tut) tut->SetActive(false);
    if (startPos.y > direction.y)
        a += kDegreesPerSecond * Time::deltaTime;
    else if (startPos.y < direction.y)
        a -= kDegreesPerSecond * Time::deltaTime;
}

}  // namespace game
