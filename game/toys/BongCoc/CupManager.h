#pragma once
// The ball in the cup: shaking the phone kicks the ball about its box; when the ball
// drops into the cup (this trigger zone) the score goes up, the victory sound plays and
// half a second later the cup moves on to its next place and the ball restarts. Does
// not honour the shell's pause: shakes and scores count under a popup too.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/TextMesh.h"
#include "game/toolkit/ShakeDetector.h"

namespace game {

class CupManager : public engine::Component {
public:
    static constexpr const char* kBallTag = "Player";
    static constexpr double kRestartDelay = 0.5;  // seconds from a score to the cup's move

    engine::Ref<engine::TextMesh> scritta;
    int buche = 0;
    std::shared_ptr<engine::AudioClip> suonoVittoria;
    int posCasuale = 0;
    std::vector<engine::Ref<engine::Transform>> posizioni;
    engine::Ref<engine::Transform> bicchiere;
    engine::Ref<engine::Transform> pallina;
    engine::Ref<engine::Transform> posPallinaIniziale;
    float potenzaShake = 0;
    bool canScore = true;
    float accelerometerUpdateInterval = ShakeDetector::kUpdateInterval;
    float lowPassKernelWidthInSeconds = ShakeDetector::kKernelWidth;
    float shakeDetectionThreshold = ShakeDetector::kThreshold;  // squared when the toy starts
    float lowPassFilterFactor = 0;
    engine::Vector3 deltaAcceleration{0, 0, 0};
    engine::Vector3 acceleration{0, 0, 0};
    engine::Vector3 lowPassValue{0, 0, 0};

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // A shaking frame: a kick of potenzaShake in a random direction of the box's plane.
    void Kick();

private:
    engine::Coroutine Score();
    void NextPlace();

    ShakeDetector detector_;
};

}  // namespace game
