#pragma once
// The pool table: press on the table, pull back from the cue ball and let go to shoot.
// An arrow behind the ball grows with the pull and a marker points the way it will go;
// 15 pocketed balls bring a new rack and put the cue ball back on its spot. Its three
// touch handlers are bound by the scene to the table's World-mode Touchable.
// Runs on under the shell's popups (no pause test).
#include <memory>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "game/toolkit/Tocco.h"

namespace game {

class Billiard : public engine::Component {
public:
    static constexpr float kMinForce = 5;
    static constexpr float kMaxForce = 10;
    static constexpr float kMaxSpeed = 50;
    static constexpr int kRackSize = 15;
    static constexpr double kRestTimeOut = 7.5;  // a rolling shot is stopped after this long
    static constexpr float kStill = 1e-10f;      // squared speed that counts as resting

    engine::Ref<engine::Rigidbody> ball;
    engine::Ref<engine::TrailRenderer> trailRenderer;
    engine::Ref<engine::Transform> arrow;
    engine::Ref<engine::Transform> trajectory;
    engine::Vector3 dir{0, 0, 0};
    float force = 0;
    bool isOnGameObject = false;
    engine::Ref<engine::GameObject> trigger;
    int countBall = 0;
    engine::Ref<engine::GameObject> ballPrefab;
    engine::Ref<engine::Transform> spawn;
    engine::Ref<engine::Transform> ballCulbe;
    engine::Ref<engine::TextMesh> showPoint;
    std::shared_ptr<engine::AudioClip> clipBall;
    // The table's up, towards the player: the pull and the markers lie in the table's
    // plane (the scene lays the table facing the shell's camera).
    engine::Vector3 tableUp{0, 1, 0};

    // Shot strength of a pull of that length: 5 at rest, 10 from 8.33 on.
    static float ForceOf(float pull);
    // Arrow length for a force: 1 at force 5, 11 at force 10.
    static float ArrowLength(float force);

    void Start() override;
    void FixedUpdate() override;

    void OnPress(const Tocco& tocco);
    void OnKeep(const Tocco& tocco);
    void Lancia(const Tocco& tocco);
    // A ball contact: click, relax tick, log line.
    void PlayAudio();

    // The racks set up so far (the first at start), for the scene and tests.
    int racks() const { return racks_; }

private:
    void SpawnRack();
    engine::Coroutine ClearTrailNextFrame();
    engine::Coroutine TriggerRoutine();
    bool BallResting() const;

    int racks_ = 0;
};

}  // namespace game
