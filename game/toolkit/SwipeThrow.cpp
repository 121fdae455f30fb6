/*
 * Judges a swipe as a chain of early exits: pause, gate, finger count, busy test, touch phase,
 * then direction and length. State lives in the object between frames, since the press and the
 * release arrive in different calls.
 */
#include "game/toolkit/SwipeThrow.h"

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Rigidbody.h"
#include "game/toolkit/ShellCalls.h"

namespace game {

using engine::Input;
using engine::TouchPhase;
using engine::Vector3;

bool SwipeThrow::Step(const Settings& settings, engine::Rigidbody* body, bool busy,
                      const std::function<void()>& atRelease) {
    if (settings.pauseTest && ShellCalls::IsGamePause()) return false;

    // Runs before the touch is read, so the gate's time also builds up in frames without a finger.
    if (settings.timeGate) {
        timeRate += engine::Time::deltaTime;
        if (timeSpawnBall > timeRate) return false;
    }

    if (Input::touchCount() != 1) return false;
    if (settings.thrownTest == ThrownTest::First && busy) return false;

    const engine::Touch touch = Input::GetTouch(0);
    if (touch.phase == TouchPhase::Began) {
        startPos = Vector3(touch.position.x, touch.position.y, 0);
        return false;
    }
    if (touch.phase != TouchPhase::Ended) return false;
    if (atRelease) atRelease();

    direction = Vector3(touch.position.x, touch.position.y, 0);
    if (!(direction.y > startPos.y)) return false;  // sideways or downward never throws

    dis = engine::Distance(startPos, direction);
    // Only the distance is clamped; the horizontal offset used below keeps its full length.
    if (dis > maxForce) dis = maxForce;
    if (!(dis > kMinDistance)) return false;
    if (settings.thrownTest == ThrownTest::AtRelease && busy) return false;

    direction = direction - startPos;
    // With ForceDisDis and force 1, a press at (100, 200) released at (160, 800) travels about
    // 603, clamped to 500, and gives (60, 500, 500).
    const Vector3 throwForce = settings.throwVector(direction.x, dis, force);
    if (body) {
        body->AddForce(throwForce);
        if (settings.hasSpin) body->SetAngularVelocity(settings.spin);
    }

    isMoved = true;
    if (settings.resetGate) timeRate = 0;
    return true;
}

}  // namespace game
