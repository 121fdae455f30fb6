#pragma once
// The one-finger upward swipe that launches a throwing toy's projectile. Each toy
// keeps a SwipeThrow (the swipe state, named as the controllers name it), passes
// its row of Settings and calls Step once per frame from its Update; Step returns
// true in the frame of a throw and the toy then runs its own after-throw actions.
//
// Works on raw screen pixels: the same finger movement throws harder on a screen
// with more pixels. The throw goes through the default force mode (one physics
// step of force), never as an impulse.
#include <functional>

#include "engine/Math.h"

namespace engine {
class Rigidbody;
}

namespace game {

class SwipeThrow {
public:
    static constexpr float kMinDistance = 100;  // a swipe must travel more than this (pixels)

    // When the toy's "throw under way" test is made: before the touch is read (a
    // press during a flight is not even recorded) or only at the release.
    enum class ThrownTest { First, AtRelease };

    // The throw vector from the swipe: dx the horizontal pixel offset, dis the
    // clamped distance, force the toy's multiplier.
    using ThrowVector = std::function<engine::Vector3(float dx, float dis, float force)>;

    struct Settings {
        bool pauseTest = false;  // honours HovantaController.isGamePause (the gate stops too)
        bool timeGate = true;    // throws wait until timeSpawnBall <= timeRate
        bool resetGate = true;   // a throw shuts the gate again for timeSpawnBall seconds
        ThrownTest thrownTest = ThrownTest::AtRelease;
        ThrowVector throwVector = ForceDisDis;
        bool hasSpin = false;  // the body's angular velocity is set outright after the force
        engine::Vector3 spin{0, 0, 0};
    };

    // force x (dx, dis, dis): the row most throwing toys share.
    static engine::Vector3 ForceDisDis(float dx, float dis, float force) {
        return force * engine::Vector3(dx, dis, dis);
    }

    engine::Vector3 startPos{0, 0, 0};   // pixels of the last recorded press, z 0
    engine::Vector3 direction{0, 0, 0};  // the release, then release minus press
    float dis = 0;                       // press-to-release distance, clamped to maxForce
    bool isMoved = true;                 // a throw is under way (the projectile is not back yet)
    float force = 1;
    float maxForce = 500;
    float timeSpawnBall = 0.5f;
    float timeRate = 0;

    // One frame of the rule. busy: the toy's thrown test (its own flag and anything
    // else that blocks a throw), made First or AtRelease as the settings say. A throw
    // sets isMoved (and resets the gate when the row says so) and returns true.
    // atRelease, when set, runs at every lone release that gets past the gate, before
    // the release is judged (the cup flip hides its hint there).
    bool Step(const Settings& settings, engine::Rigidbody* body, bool busy,
              const std::function<void()>& atRelease = {});
};

}  // namespace game
